#pragma once
// 据点内页面: the inside of the location the player is in, one floor at a time. The main
// screen shows it in its scene area while the player is inside (主页类型::据点内). Each card of the
// floor is a widget with the actions of its kind: cabinets, indoor zombies, beds, survivors and
// dropped-item piles while scavenging; plots, the rain collector, the brewing vat, the three
// workbenches and the kitchen at home. The kitchen opens an overlay with four cooking tiers.
//
// The page keeps no game state beyond the floor it shows: every button calls a world rule
// (namespace 行动) and redraws what it changed; every card action ends with a save.
//
// Cards are made one a frame; a floor change starts the list over. Cards are only taken off
// the floor by the rules (an emptied cabinet or pile, beaten zombies or survivors, a new
// friend), and their widgets go with them.
//
// Events it listens to (from the first frame until it is destroyed):
//   记录事件::小时已过 (int32_t)                redraws the countdown buttons of this floor
//   记录事件::卡牌已变 (std::shared_ptr<据点2>) a pile the backpack dropped something onto
//   记录事件::卡牌已移除 (int32_t)              beaten zombies or survivors after a battle
//   记录事件::据点已改名 ()                     the title follows
//   "关闭页面"     ()                         setting out for another map: the page closes

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/panel.h"
#include "data/item.h"
#include "platform/scene/task.h"
#include "world/explore.h"
#include "world/kitchen.h"
#include "world/location.h"

class 据点内页面 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/主页/据点内面板";
  static constexpr const char* 卡牌模板 = "预制体/游戏主页/据点2";
  static constexpr const char* 按钮模板 = "预制体/游戏主页/据点按钮";
  static constexpr const char* 档位模板 = "预制体/游戏主页/厨艺成品选项";
  static constexpr const char* 列表模板 = "预制体/主页/主页据点";
  static constexpr const char* 改名模板 = "预制体/主页/据点改名";
  static constexpr const char* 战斗模板 = "预制体/战斗/战斗";
  static constexpr const char* 交易模板 = "预制体/交易/交易";
  static constexpr 界面名 界面名称表[] = {
      {"探索度", 名类::文本, "the location's name and the floor shown, of how many"},
      {"改名", 名类::按钮, "opens the rename dialog for this location"},
      {"据点列表", 名类::节点, "the cards of the floor, inside the scroll view"},
      {"返回据点", 名类::按钮, "back to the location list; only from the ground floor"},
      {"去往上层", 名类::按钮, "one floor up; locked while zombies stand on this floor"},
      {"去往下层", 名类::按钮, "one floor down; locked while zombies stand on this floor"},
      {"楼层提示", 名类::文本, "why a floor button is locked, above the buttons; hidden while none is"},
      {"列表区", 名类::节点, "the scroll view; it gives the locked hint room above the buttons"},
      {"厨房", 名类::节点, "the kitchen overlay, shown over the floor while cooking"},
      {"增益1", 名类::文本, "what the cooking skill adds to the better dishes"},
      {"增益2", 名类::文本, "what the kitchen's level adds to the better dishes"},
      {"厨艺成品概率展示", 名类::节点, "the four cooking tiers"},
      {"关闭厨房", 名类::按钮, "hides the kitchen overlay"},
  };
  // The reasons a floor button is locked.
  static constexpr const char* 僵尸守梯提示 = "这一层的丧尸守着楼梯，打败它们才能上下楼";
  static constexpr const char* 僵尸守下楼提示 = "这一层的丧尸守着下楼的路，打败它们才能往下走";
  static constexpr const char* 僵尸守上楼提示 = "这一层的丧尸守着上楼的路，打败它们才能往上走";
  static constexpr const char* 离开提示 = "回到第1层才能返回据点";
  // The list's bottom edge above the button row, without and with the hint.
  static constexpr float 列表底边 = 160;
  static constexpr float 有提示列表底边 = 262;
  // The hint for these button states on floor 当前层 (0 = ground) of 层数上限 + 1 floors.
  static std::string 楼层提示文本(const 行动::楼层按钮& b, bool 有僵尸, int32_t 当前层, int32_t 层数上限);
  static constexpr float 图标飞行秒 = 1.0f;
  static constexpr float 烹饪间隔秒 = 0.1f;
  // The scene area's margins on the main screen, for the list that takes this page's place.
  static constexpr plat::Vec2 场景左下{50, 660};
  static constexpr plat::Vec2 场景右上{-50, -360};
  // The cook's remark on each tier, cheap to luxurious.
  static constexpr const char* 厨房标题[行动::厨房档数] = {"反正食材不值钱", "稍微用点心做", "好东西可不能浪费",
                                                       "做坏了得心疼死"};

  std::shared_ptr<据点> j;
  int32_t 当前层数 = 0;
  int32_t 层数上限 = 0;
  std::map<int32_t, plat::NodeRef> 据点字典;  // card key -> its widget on display
  std::map<int32_t, plat::NodeRef> 据点按钮;  // card key -> cycle button counting down
  std::shared_ptr<据点2> 厨房r;
  plat::NodeRef 厨房obj;
  行动::菜肴概率 厨艺增益{};
  行动::菜肴概率 厨房增益{};
  plat::NodeRef 厨艺成品父级;

  void 初始化();
  void 点击(const std::string& 名称) override;
  std::string 返回按钮() const override;
  void onStart() override;

  // ---- floors and the page ----
  void 更新据点UI();
  void 更新层数按钮();
  void 返回据点();
  void 改名();
  void 开始建卡();
  bool 卡牌列表完成() const { return !isRunning(建卡_); }

  // ---- cards ----
  void 更新据点内建筑UI(const std::shared_ptr<据点2>& r, plat::Node& o);
  // One action button labelled v under 父级 (named v too, so scripts and logs can tell it from
  // its neighbours): 事件1 runs once on the new button, 事件2 on every press, then the save.
  plat::Node& 生成交互按钮(plat::Node& 父级, const std::string& v, std::function<void(plat::Node&)> 事件1,
                           std::function<void(plat::Node&)> 事件2);
  void 搜索物资(int32_t 数量, const std::shared_ptr<据点2>& r, const plat::NodeRef& o);
  void 触发战斗();
  // A flying icon of d from obj's centre into the backpack button, 1 s in a straight line.
  plat::Node* 创建移动道具(const 道具& d, plat::Node& obj, plat::Vec2 偏移 = {0, 0});
  // "搜索{0}次，找到：…": what a run of searches found, each item once with its pieces summed.
  static std::string 找到文本(const std::vector<std::shared_ptr<道具>>& 找到);
  void 更新道具牌(const std::shared_ptr<据点2>& r);
  void 拾取(bool 全部, const std::shared_ptr<据点2>& r, const plat::NodeRef& o);
  void 发起攻击(int32_t 类型, const std::shared_ptr<据点2>& r, const plat::NodeRef& o);
  void 打开交易(const std::shared_ptr<据点2>& r, const plat::NodeRef& o);
  // What the barter panel calls back in trade mode: the survivor became a friend (its card
  // leaves the floor), and its affection changed (the card shows the new figure).
  std::pair<std::function<void()>, std::function<void()>> 交易回调(const std::shared_ptr<据点2>& r,
                                                                 const plat::NodeRef& o);

  // ---- after battles ----
  // A card the world took off this floor: its widget goes and the stairs follow.
  void 卡牌已离开(const int32_t& 键);
  void 关闭页面() { 关闭(); }

  // ---- home fixtures ----
  // The texts and buttons of the fixture kinds (plot to rain collector, kitchen included).
  std::string 设施介绍(const 据点2& r) const;
  void 生成设施按钮(const std::shared_ptr<据点2>& r, plat::Node& o);
  void 更新据点按钮状态(const 据点2& r, plat::Node& o);
  void 更新据点按钮列表(const int32_t& v);
  void 循环操作(const std::shared_ptr<据点2>& r, const plat::NodeRef& o, plat::Node& 按钮);
  void 工作台制作(const std::shared_ptr<据点2>& r, const plat::NodeRef& o, plat::Node& 按钮);
  void 工作台升级(const std::shared_ptr<据点2>& r, const plat::NodeRef& o);

  // ---- kitchen ----
  void 进入厨房(const std::shared_ptr<据点2>& r);
  void 初始化厨房烹饪选项(const std::shared_ptr<据点2>& r);
  void 生成套餐概率面板(const std::shared_ptr<据点2>& r, int32_t v, bool v1);
  void 开始烹饪(int32_t n, int32_t v, const std::shared_ptr<据点2>& r, const plat::NodeRef& o);
  bool 厨房打开() const;

  // The description text of a card as the page shows it.
  std::string 卡牌介绍(const 据点2& r) const;

 private:
  plat::Task 初始化卡牌列表();
  plat::Task 烹饪道具(int32_t n, int32_t v, std::shared_ptr<据点2> r, plat::NodeRef o);
  void 隐藏厨房();
  void 换上列表();
  // The card is still on the floor shown: a stale button does nothing.
  bool 在当前层(const std::shared_ptr<据点2>& r) const;
  void 移除卡牌(int32_t 键);
  void 设卡牌介绍(plat::Node& o, const std::string& s);
  plat::Node* 卡牌(int32_t 键) const;
  plat::TaskHandle 建卡_;
  int32_t 厨房代_ = 0;  // which opening of the kitchen a tier widget still loading belongs to
};
