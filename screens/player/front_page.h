#pragma once
// 首页: the first screen and the game's start-up point. At its first showing it starts the
// sound service, reads the tables and the save data and makes sure the global settings exist.
// It stays alive for the whole run: "回首页" tears every other screen down and brings it back.

#include <string>

#include "core/ads.h"
#include "core/panel.h"

class 首页 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/首页";
  static constexpr 界面名 界面名称表[] = {
      {"新建游戏", 名类::按钮, "opens the new-game screen beside the page"},
      {"继续游戏", 名类::按钮, "opens the save list; greyed, with the reason, without slots"},
      {"开发人员", 名类::按钮, "shows the developer page"},
      {"开发人员页面", 名类::节点, "the developer page, moved in and out of view"},
      {"版本号", 名类::文本, "the game's version on the developer page"},
      {"回到主页", 名类::按钮, "hides the developer page"},
      {"退出游戏", 名类::按钮, "ends the application; hidden in the browser"},
      {"一键加群", 名类::按钮, "opens the players' group link; hidden when the build names none"},
  };
  static constexpr const char* 新建游戏模板 = "预制体/新建角色/创建角色页面";
  static constexpr const char* 选择存档模板 = "预制体/继续游戏/继续游戏";
  static constexpr const char* 背景音乐 = "游戏配乐/主页面城市据点内";
  // Global settings the other screens read as ints, created with 0 at start-up.
  static constexpr const char* 全局设置[] = {"全地图解锁", "广告播放次数", 免广告设置键};
  static constexpr const char* 加群失败提示 = "没能打开群链接，请稍后再试";

  // Also the listener of "回首页": the page alone on its layer, on top, with its music.
  void 初始化();
  void onStart() override;
  void 点击(const std::string& 名称) override;
  // Escape closes the developer page when it shows, and never the front page itself.
  std::string 返回按钮() const override;

 private:
  bool 有存档() const;
  void 打开旁边(const char* 模板);

  bool 打开中_ = false;
  bool 报告已打开_ = false;
};
