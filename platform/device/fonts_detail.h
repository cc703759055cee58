#pragma once
// Text helpers shared by the font code; not part of the platform interface.

#include <string>
#include <string_view>
#include <vector>

namespace plat::text {

bool isSpace(char32_t c);
bool isCjk(char32_t c);
// A line may break between a and b (b directly follows a).
bool canBreakBetween(char32_t a, char32_t b);

}  // namespace plat::text
