#pragma once
// What the world asks of the layers above it. The save store and the battle-outcome screens
// fill these hooks at start-up; every request is also counted, so a run without those layers
// (tests, the simulator) can see what was asked and when.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/plain_singleton.h"

class 世界请求 : public 普通单例<世界请求> {
 public:
  // The save store's 保存存档 (it drops a second request within one frame by itself).
  std::function<void()> 保存存档;
  // Loads the defeat panel "预制体/战斗/战斗失败" full-size under UI.战斗父级 and starts it in
  // its survival-death form.
  std::function<void()> 打开失败面板;

  // The save file out of the game and back in (the browser build's settings: a game moves
  // between browsers and to the desktop game, whose file it is). Filled by the save store;
  // without it both refuse.
  struct 转移结果 {
    bool 成功 = false;
    std::string 提示;           // for the player
    std::vector<uint8_t> 字节;  // the exported file
  };
  std::function<转移结果()> 导出存档;
  std::function<转移结果(std::span<const uint8_t>)> 导入存档;

  int64_t 保存请求数 = 0;
  int64_t 失败面板请求数 = 0;

  void 请求保存();
  void 请求失败面板();
  转移结果 请求导出存档();
  转移结果 请求导入存档(std::span<const uint8_t> 字节);
  // Counters back to 0; the hooks stay.
  void 清零();
};
