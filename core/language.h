#pragma once
// Which language the game speaks: the player's choice on the settings page (stored as "语言",
// "zh" or "en"); before any choice, the system's (the environment's locale, the browser's
// preferred languages); `--lang` overrides both for one run without storing anything.

#include <optional>

#include "platform/base/locale.h"

inline constexpr const char* 语言设置 = "语言";

// The language a run starts in, by the rule above.
plat::Language 起始语言(std::optional<plat::Language> 命令行语言);
// Speaks 起始语言 from now on; call once the resources are found.
void 启动语言(std::optional<plat::Language> 命令行语言);
// The player's choice: stored at once and shown from the next frame (labels lay out their
// texts again; nothing needs reopening).
void 选择语言(plat::Language 语言);
