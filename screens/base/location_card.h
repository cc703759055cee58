#pragma once
// 主页据点父: what every card of the location list shares. The list draws the card's texts and
// then attaches the behaviour of the location's kind (building, horde, vehicle), which adds
// its action buttons. A card acts through the world by its location's key and closes itself
// once that location has left the map.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/panel.h"
#include "world/location.h"

class 主页据点父 : public 面板 {
 public:
  static constexpr const char* 按钮模板 = "预制体/游戏主页/据点按钮";
  static constexpr 界面名 界面名称表[] = {
      {"背景", 名类::图片, "the card's banner picture, sized to the picture"},
      {"按钮列表", 名类::节点, "the row of action buttons"},
  };

  std::shared_ptr<据点> r;  // the location this card shows
  plat::NodeRef 按钮父级;

  virtual void 初始化(const std::shared_ptr<据点>& 据点);

  // One action button labelled v: 设置 runs once on the new button, 点击 on every press
  // (the click sound and the save are the button's own, around it).
  plat::Node& 生成交互按钮(const std::string& v, std::function<void(plat::Node&)> 设置, std::function<void()> 点击);

  // The banner picture at its own size.
  void 设背景(const std::string& 图片);
  // False, and the card closed, when its location has left the map meanwhile (a battle, a
  // gift): a button then does nothing rather than act on a stale record.
  bool 仍在图上();
};

// Repaints an action button as a destructive one (delete, dismantle).
void 设危险按钮(plat::Node& 按钮);
