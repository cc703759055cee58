#pragma once
// Switches what the game shows to another language: the catalogue ("locale/<code>.mo" among
// the resources) and the face the text is set in. Chinese is written in WenQuanYi Micro Hei;
// English in Lato (a clean sans with the same open shapes), with WenQuanYi for any Chinese
// left in an English text (survivors' names).

#include "platform/base/locale.h"

namespace plat {

// False (and a warning) when the language's catalogue cannot be read: the texts then stay
// Chinese, in the language's face.
bool useLanguage(Language l);

}  // namespace plat
