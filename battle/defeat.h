#pragma once
// 战斗失败: the defeat panel. Two forms:
// - game over (初始化2, or 初始化1(0)): life ran out. "满血复活" revives after a rewarded advert;
//   the main button "删档重开" deletes the slot and returns to the front page, and stays locked
//   for the first 锁定秒数 seconds so a stray tap cannot throw a life away.
// - escape (初始化1(1)): the player fled a battle; the same main button reads "确定" and closes.
// 对局.失败 is true while a game-over panel is up, so a second death opens no second panel.

#include <cstdint>
#include <string>

#include "core/panel.h"
#include "platform/scene/task.h"

class 战斗失败 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/战斗/战斗失败";
  static constexpr 界面名 界面名称表[] = {
      {"标题", 名类::文本, "游戏失败 after a death, 战斗失败 after an escape"},
      {"说明", 名类::文本, "a line on what happened and what the buttons do"},
      {"满血复活", 名类::按钮, "revive at full life after a rewarded advert (game over only)"},
      {"删档重开", 名类::按钮, "the main button: delete the slot and start over, or 确定 after an escape"},
      {"失败按钮文本", 名类::文本, "the main button's label"},
      {"倒计时", 名类::文本, "seconds left before the main button unlocks"},
  };
  static constexpr int 锁定秒数 = 5;
  static constexpr const char* 背景音乐 = "游戏配乐/主页面城市据点内";

  int32_t 失败类型 = 0;  // 0 game over, 1 escape

  // Opens the game-over form full-size under 父级 (the world's death check and the main screen
  // on load).
  static 战斗失败* 打开死亡面板(plat::Node& 父级);

  void 初始化2();
  void 初始化1(int32_t v);
  void 点击(const std::string& 名称) override;

  bool 倒计时中() const { return isRunning(倒计时_); }

 private:
  plat::Task 倒计时();
  void 满血复活();
  void 删档重开();
  void 设主按钮(bool 逃跑);

  plat::TaskHandle 倒计时_{};
};

// The world's death check opens the panel through 世界请求::打开失败面板: under UI.战斗父级,
// or on the top layer when no main screen is there to hold it.
void 安装失败面板钩子();
