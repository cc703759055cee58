/*
 * Switches text and type together: useLanguage() loads a catalogue if one is needed, sets the
 * language, then picks the font family and its fallbacks.
 */
#include "platform/device/language.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/base/resources.h"
#include "platform/device/fonts.h"

namespace plat {

namespace {

bool loadCatalogue(Language l) {
  const std::string name = std::string("locale/") + languageCode(l) + ".mo";
  const auto text = Resources::readText(name);
  if (!text) {
    Log::warn("no " + name + " among the resources: the texts stay Chinese");
    return false;
  }
  try {
    Locale::setCatalogue(Catalogue::fromMo(*text));
    return true;
  } catch (const std::exception& e) {
    Log::warn(name + ": " + e.what() + "; the texts stay Chinese");
    return false;
  }
}

}  // namespace

bool useLanguage(Language l) {
  bool ok = true;
  // Chinese needs no catalogue. Repeating the current language reads nothing again, unless no
  // catalogue is set, as after a failed first load.
  if (l != Language::Chinese && (Locale::language() != l || !Locale::catalogue())) ok = loadCatalogue(l);
  // Done even when loading failed; `ok` reports only on the catalogue.
  Locale::setLanguage(l);
  Fonts& f = Fonts::instance();
  if (l == Language::English) {
    f.setFamily("Lato");
    f.setFallbacks({"WenQuanYi Micro Hei", "Noto Color Emoji", "DejaVu Sans", "WenQuanYi Micro Hei Typed"});
  } else {
    f.setFamily("WenQuanYi Micro Hei");
#ifdef __EMSCRIPTEN__
    f.setFallbacks({"WenQuanYi Micro Hei Typed"});
#else
    f.setFallbacks({"Noto Color Emoji", "DejaVu Sans"});
#endif
  }
  return ok;
}

}  // namespace plat
