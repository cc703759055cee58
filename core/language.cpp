/*
 * Chooses the starting language and applies or stores a choice; the first source that yields a
 * language wins.
 */
#include "core/language.h"

#include "platform/base/page.h"
#include "platform/base/settings.h"
#include "platform/device/language.h"

plat::Language 起始语言(std::optional<plat::Language> 命令行语言) {
  if (命令行语言) return *命令行语言;
  // A stored text that parseLanguage does not accept falls through to the system's preference.
  if (auto stored = plat::parseLanguage(plat::Settings::getString(语言设置))) return *stored;
  if (plat::page::inBrowser()) return plat::languageFromList(plat::page::preferredLanguages());
  return plat::languageFromEnvironment();
}

void 启动语言(std::optional<plat::Language> 命令行语言) { plat::useLanguage(起始语言(命令行语言)); }

void 选择语言(plat::Language 语言) {
  plat::Settings::setString(语言设置, plat::languageCode(语言));
  plat::useLanguage(语言);
}
