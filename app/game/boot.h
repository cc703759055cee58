#pragma once
// The game's start, shared by the executable and the screen tests so both boot the same game.

// Every screen library's panels in the panel registry. Safe to call more than once.
void 注册全部界面();

// Registers the screens, hooks the save store up, builds core's part of the scene and opens
// the first screen on the bottom layer. The platform (plat::App) must be initialised. Screen
// tests boot without the first screen and open what they test themselves.
void 启动游戏(bool 打开首屏 = true);

// The game's end, however it comes (the quit button, the window's close box, the end of a
// script): the save data is written now and on disk before the process goes.
void 结束游戏();

// The template the game opens first.
inline constexpr const char* 首屏模板 = "预制体/首页";
