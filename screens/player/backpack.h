#pragma once
// 背包: the items carried. Five category tabs, the held stacks by value with the most valuable
// chosen, the chosen item's details, use and discard (one or a picked count), and the load.
// Inside a location a discard ("放置") leaves the items on the floor as a pile. In equipment
// mode (from a battle, 方式 "武器" or "防具") it lists only that category, "切换" equips the
// chosen piece and the panel goes; nothing can be discarded there.
//
// Events it listens to (from the first frame until it is destroyed):
//   记录事件::背包已变 ()   the load line follows

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/panel.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

struct 道具;

class 背包 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/背包/背包";
  static constexpr const char* 格子模板 = "预制体/背包/背包物品";
  static constexpr 界面名 界面名称表[] = {
      {"标题", 名类::文本, "背包, or what equipment mode switches"},
      {"载重", 名类::文本, "load and capacity"},
      {"0", 名类::开关, "the consumables tab"},
      {"1", 名类::开关, "the medical tab"},
      {"2", 名类::开关, "the rare items tab"},
      {"3", 名类::开关, "the weapons and armour tab"},
      {"4", 名类::开关, "the materials tab"},
      {"装备提示", 名类::节点, "equipment mode, in place of the tabs: how to switch"},
      {"物品列表", 名类::节点, "the tiles of the tab's held items (scrolls)"},
      {"道具介绍文本", 名类::文本, "the chosen item's details"},
      {"空栏提示", 名类::文本, "shown over the empty list while the tab holds nothing"},
      {"使用", 名类::按钮, "use one of the chosen item"},
      {"使用文本", 名类::文本, "the use button's label"},
      {"批量使用", 名类::按钮, "use a picked count"},
      {"丢弃", 名类::按钮, "discard one"},
      {"丢弃文本", 名类::文本, "the discard button's label: 丢弃, or 放置 inside a location"},
      {"批量丢弃", 名类::按钮, "discard a picked count"},
      {"关闭按钮", 名类::按钮, "back to the main screen"},
  };

  int32_t 显示分类 = 0;
  std::shared_ptr<道具> 默认选中道具;
  plat::ComponentRef<plat::Image> 默认选中格子;
  plat::ComponentRef<plat::Text> 选中格子数量文本;
  // The whole backpack, or the weapons or armour to switch to from a battle.
  enum class 模式 { 全部, 装备 };
  模式 显示 = 模式::全部;
  std::string 显示装备文本;  // equipment mode: "武器" or "防具"
  plat::ComponentRef<plat::Text> 已装备武器文本;
  plat::ComponentRef<plat::Text> 已装备防具文本;
  std::map<int32_t, plat::NodeRef> 物品字典;

  void 初始化();
  // Equipment mode for 类别 "武器" or "防具"; anything else throws std::invalid_argument.
  void 初始化(const std::string& 类别);
  void onStart() override;
  void 初始化丢弃按钮();
  void 初始化背包物品();
  void 显示装备背包(const std::string& 类别);
  void 更新道具对象(const std::shared_ptr<道具>& d, plat::Node& o);
  void 更新道具介绍();
  void 更新载重文本();
  // The details block of one stack, as the details text shows it.
  static std::string 道具介绍(const 道具& d);

  void 点击(const std::string& 名称) override;
  void 使用道具(int32_t n);
  void 丢弃道具(int32_t n);

 private:
  void 选中(const std::shared_ptr<道具>& d, plat::Node& o);
  void 选中格子();
  void 恢复默认格子();
  // After a use or discard: the chosen tile shows what is left, or goes when nothing is.
  void 更新选中数量();
  void 更新已装备(plat::ComponentRef<plat::Text>& 记号, plat::Node* o);
  void 打开数量面板(void (背包::*动作)(int32_t));
  // The list of the held stacks that pass 留下, by value, the first chosen.
  template <class F>
  void 重建列表(F 留下);
};
