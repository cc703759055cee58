#pragma once
// What each of the ten skills does, as the new-game screen and the character sheet explain it.

#include <string>
#include <string_view>

// The explanation of a skill ("探索", ...); empty for any other name (the four maxima).
std::string 技能介绍(std::string_view 技能);
