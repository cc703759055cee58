#pragma once
// What the bot sees and how it touches the game: texts, enabled buttons and cards read off the
// live scene, presses and pointer gestures sent through the script driver, as a person's finger
// would. Nothing here reads a game record.

#include <optional>
#include <string>
#include <vector>

#include "core/script.h"
#include "platform/app/driver.h"

namespace plat {
class Node;
class Selectable;
}  // namespace plat

namespace bot {

// A card on the location list or on a floor: its title, its description, its buttons.
struct 卡牌 {
  plat::Node* 节点 = nullptr;
  std::string 标题;
  std::string 介绍;
  std::vector<plat::Node*> 按钮;
  // The button of that name that takes presses, or nullptr.
  plat::Node* 可按按钮(const std::string& 名) const;
  bool 有按钮(const std::string& 名) const;
};

// "生命：40/100" and the like.
struct 数值 {
  int 值 = 0;
  int 上限 = 0;
  double 比() const { return 上限 > 0 ? double(值) / 上限 : 1.0; }
};

class 屏幕 {
 public:
  explicit 屏幕(plat::Driver& 驱动);

  plat::Driver& 驱动() { return 驱动_; }

  // An active node of that selector exists (script selector syntax).
  bool 有(const std::string& 选择器) const;
  plat::Node* 节点(const std::string& 选择器) const;
  // The text shown by the first match (its label or the first label below), tags removed; "" when none.
  std::string 文本(const std::string& 选择器) const;
  static std::string 文本(const plat::Node* n);

  // Whether the control takes presses (interactable, enabled, not faded out).
  static bool 可按(const plat::Node* n);
  bool 可按(const std::string& 选择器) const;

  // Brings the control into view (scrolling its list like a finger would) and taps it. Returns
  // whether the tap reached it.
  bool 按(plat::Node* n);
  bool 按(const std::string& 选择器);

  void 等(int 帧数);
  // One script line (pointer gestures, waits); false when the line failed (e.g. nothing to follow).
  bool 脚本(const std::string& 行);

  // Cards under the visible "据点列表" (the location list or a floor), top to bottom.
  std::vector<卡牌> 卡牌列表() const;
  // "生命文本" → 生命：a/b.
  数值 状态(const std::string& 文本名) const;
  // Hours survived, read from "生存时间" ("生存时间\n\nX日Y时"); -1 when not shown.
  int 生存小时() const;
  // The newest toast, or "".
  std::string 弹条() const;

  // Every shown text and control state, for telling whether an action changed anything.
  std::string 指纹() const;
  // Texts on screen that a player should never see: raw formats, NaN, a -1 count, an empty
  // button label. One line per fault.
  std::vector<std::string> 检查文字() const;
  // The scene tree as the script's dump prints it.
  void 输出树(std::ostream& o);

 private:
  void 滚入视野(plat::Node* n);

  plat::Driver& 驱动_;
  脚本解释器 解释器_;
};

// Numbers after a label in a text: 读数("搜索：1h\n数量：4", "数量：") = 4.
std::optional<int> 读数(const std::string& 文本, const std::string& 标签);

}  // namespace bot
