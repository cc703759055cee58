#pragma once
// How the battle's labels look: the fighters by side and kind, the shots by side. A fighter's
// label is sized to its name so that its hit box is exactly what the player sees.

#include <cstdint>
#include <string>

#include "platform/device/graphics.h"
#include "platform/scene/node.h"

namespace 战斗标签 {

enum class 种类 { 僵尸, 领主, 敌方幸存者, 队友, 玩家 };

// Sets the fighter's name (child "名字"), its plate's colour, and sizes the label and its hit
// box to the name.
void 设单位(plat::Node& 标签, const std::string& 名字, 种类 k);
// Sets a shot's text and colour by the shooter's side and sizes it to the text.
void 设射击(plat::Node& 标签, const std::string& 文字, int32_t 阵营);
// Sets a damage number: warm white over a hurt enemy, red over one of ours (both with a dark
// outline, on the dark field above the label, never on a plate). Returns its width.
float 设伤害(plat::Node& 标签, int32_t 伤害, int32_t 受伤阵营);

}  // namespace 战斗标签
