#pragma once
// The item keys and the timers that the rules name by number. They live here once: the rules
// use these names, and the content check walks 固定道具表 so a table without one of them is
// refused at start-up instead of failing in the middle of a game.

#include <cstdint>

namespace 固定道具 {
inline constexpr int32_t 保底 = 0;       // what any random item draw falls back to
inline constexpr int32_t 雨水 = 0;       // the rain collector's yield
inline constexpr int32_t 酒 = 30;        // the brewing vat's yield
inline constexpr int32_t 默认武器 = 301;
inline constexpr int32_t 默认防具 = 501;
inline constexpr int32_t 种植产出 = 602;  // the plot's yield, also a kitchen ingredient
inline constexpr int32_t 载具零件 = 701;
inline constexpr int32_t 武器零件 = 702;
inline constexpr int32_t 防具零件 = 703;
inline constexpr int32_t 燃油 = 704;
inline constexpr int32_t 建材 = 705;
inline constexpr int32_t 药品材料 = 706;
inline constexpr int32_t 厨房食材[] = {601, 602, 603, 604};
inline constexpr int32_t 菜肴[] = {3, 15, 16, 17, 18};
inline constexpr int32_t 礼物载具 = 820;  // the vehicle a gift code hands out
// A zombie of level L drops item 200 + L.
constexpr int32_t 僵尸掉落(int32_t 等级) { return 200 + 等级; }
}  // namespace 固定道具

namespace 固定计时 {
inline constexpr int32_t 好感衰减间隔 = 24;     // hours between two affection losses of every survivor
inline constexpr int32_t npc背包刷新间隔 = 240;  // hours between two restocks of the survivors' goods
inline constexpr int32_t 参战时长 = 100;        // hours a recruited friend stays in the party
inline constexpr int32_t 厨房制作时间[] = {1, 2, 3, 5};  // hours per dish, by kitchen tier
}  // namespace 固定计时

struct 固定道具项 {
  int32_t 索引;
  const char* 用途;
};

// Every item key the rules or the shipped gifts name, with what it is for (the content check
// prints the use when a key is missing).
inline constexpr 固定道具项 固定道具表[] = {
    {固定道具::保底, "随机道具的保底、雨水"},
    {3, "菜肴"},
    {15, "菜肴"},
    {16, "菜肴"},
    {17, "菜肴"},
    {18, "菜肴"},
    {固定道具::酒, "酒"},
    {固定道具::默认武器, "默认武器"},
    {固定道具::默认防具, "默认防具"},
    {601, "厨房食材"},
    {固定道具::种植产出, "厨房食材、种植产出"},
    {603, "厨房食材"},
    {604, "厨房食材"},
    {固定道具::载具零件, "载具零件"},
    {固定道具::武器零件, "武器零件"},
    {固定道具::防具零件, "防具零件"},
    {固定道具::燃油, "燃油"},
    {固定道具::建材, "建材"},
    {固定道具::药品材料, "药品材料"},
    {4, "礼物"},
    {35, "礼物"},
    {36, "礼物"},
    {38, "礼物"},
    {50, "礼物"},
    {51, "礼物"},
    {60, "礼物"},
    {61, "礼物"},
    {102, "礼物"},
    {105, "礼物"},
    {206, "礼物"},
    {316, "礼物"},
    {407, "礼物"},
    {509, "礼物"},
    {固定道具::礼物载具, "礼物载具"},
};
