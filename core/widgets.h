#pragma once
// Small behaviours shared by the screens: toasts, the quantity picker, the gliding icon, the
// on-screen error log and three labels.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/panel.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/task.h"
#include "platform/ui/text.h"

// The toast host: every "弹条" event puts a toast ("预制体/弹条") under its node. Stacks the
// toasts of one moment top to bottom.
//
// A toast is about what was just pressed (a card's button, a gift's claim), so it never sits
// over it: the stack shows in the half of the screen away from the last press, clear of the
// HUD above and of the vehicle box and the big buttons below.
class 弹条 : public 面板 {
 public:
  // Room kept free at the top (the HUD) and at the bottom (vehicle box, buttons).
  static constexpr float 上边距 = 400;
  static constexpr float 下边距 = 700;

  // A full-screen host under 父级 that does not catch presses (boot puts it on "弹层").
  static 弹条* 创建容器(plat::Node& 父级);

  void onStart() override;
  void 创建弹条(const std::string& str);

 private:
  void 避开按下处();
};

// Removes its toast once it has been shown for 2.5 s.
class 弹条脚本 : public plat::Behaviour {
 public:
  bool 计时中 = false;
  float 已显示秒数 = 0;
  void 初始化() { 计时中 = true; }
  void onUpdate(float dt) override;
};

// Quantity picker ("预制体/数量面板"): how many units to trade, use or drop.
class 操作数量 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/数量面板";
  static constexpr 界面名 界面名称表[] = {
      {"数量面板", 名类::按钮, "the backdrop: a tap beside the window closes the picker"},
      {"输入框", 名类::输入框, "the count, typed or set by the buttons"},
      {"最低", 名类::按钮, "down to the lowest count"},
      {"减一", 名类::按钮, "one fewer"},
      {"加一", 名类::按钮, "one more"},
      {"拉满", 名类::按钮, "up to the highest count"},
      {"取消", 名类::按钮, "closes without a choice"},
      {"确定", 名类::按钮, "hands the count to the opener and closes"},
      {"物品", 名类::节点, "the item the count is of, when the opener names one"},
      {"物品图标", 名类::图片, "its picture"},
      {"物品名", 名类::文本, "its name"},
      {"上限", 名类::文本, "最多 N: the highest count there is to choose"},
  };

  int 最低 = 0;
  int 最高 = 0;
  int 当前 = 0;

  // 确定 gets the chosen count (> 0) when "确定" is pressed.
  void 初始化(std::function<void(int)> 确定, int 最高);
  // Names the item the count is of: its name and picture (a resource path) above the count.
  void 显示物品(const std::string& 名字, const std::string& 图片);
  void onStart() override;
  void 输入框更新(const std::string& f);
  void 点击(const std::string& 名称) override;

 private:
  void 显示当前();
  std::function<void(int)> 确定_;
};

// An icon gliding to its anchor in a fixed time, straight, then removed. It owns its flight, so it
// lands even when the card or the screen it started from goes away under it.
class 定时飞行 : public plat::Behaviour {
 public:
  static constexpr const char* 图标模板 = "预制体/移动图标/图标";

  // An item's icon (picture 图片/<图片>, "×数量" when more than 0) set on 起点, 偏移 from its
  // centre, and, when there is a 落点 (the backpack's button), flying there in 秒. Returns the icon.
  static plat::Node* 放出(plat::Node& 起点, int32_t 图片, int32_t 数量, float 秒, plat::Node* 落点,
                          plat::Vec2 偏移 = {0, 0});
  // Where the i-th of n icons set out from one card: side by side across it (a second row past
  // five), so each one and its count can be seen.
  static plat::Vec2 散开(int i, int n);

  void 起飞(float 秒);

 private:
  plat::Task 飞(float 秒);
};

// An icon gliding to its anchor at 800 units/s, removed on arrival.
class 图标移动 : public 面板 {
 public:
  bool 开始移动 = false;
  static constexpr float 速度 = 800;
  void 初始化() { 开始移动 = true; }
  void onUpdate(float dt) override;
};

// On-screen log of errors and exceptions with their traces; its button toggles its size.
class 检测报错 : public plat::Behaviour {
 public:
  plat::Text* debug_text = nullptr;
  bool b1 = false;  // expanded
  plat::RectTransform* rt = nullptr;

  void onCreate() override;
  void onUpdate(float dt) override;
  void onDestroy() override;
  void 切换大小();

 private:
  void 收下待显示();
  int 钩子_ = 0;
  std::mutex 锁_;
  std::vector<std::string> 待显示_;  // log hooks may run on other threads
};

// "版本v{0}": the version, for bug reports. With the frame rate asked for (the stored setting
// "显示帧率" = 1, or `--show-fps`) "版本v{0}　FPS:{1}", measured over half-second windows;
// players never see it otherwise.
class 游戏信息 : public 面板 {
 public:
  static constexpr const char* 帧率设置 = "显示帧率";
  // Set from the command line before the label starts.
  static inline bool 命令行显示帧率 = false;
  std::string 版本;
  bool 显示帧率 = false;
  float 帧率 = 0;
  int count = 0;
  float deltaTime = 0;
  void onStart() override;
  void onUpdate(float dt) override;
  std::string 文本() const;
};

// "分辨率:{0}×{1}　版本：{2}　帧率：{3}": the output size, the version and the target frame rate.
class 分辨率显示 : public plat::Behaviour {
 public:
  plat::Text* t = nullptr;
  void onStart() override;
};

// The number of rewarded adverts watched (stored "广告播放次数").
class 广告次数显示 : public plat::Behaviour {
 public:
  plat::Text* t = nullptr;
  void onStart() override;
  void onDestroy() override;
  void 更新();
};
