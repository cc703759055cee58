#pragma once
// 交易: barter with a survivor (from its card inside a location) or gifts to a friend (from the
// roster). Copies of both backpacks by category, five tabs a side, each side's box of what it
// gives, each box's worth beside it; a press on a stack moves a picked count between list and
// box (the picker names the item and its most). The survivor answers every move; "交易" makes the deal on the real backpacks, "返回" leaves without one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "core/panel.h"
#include "world/barter.h"

struct 道具;
struct npc;

class 交易 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/交易/交易";
  static constexpr const char* 物品模板 = "预制体/交易/交易物品";
  static constexpr 界面名 界面名称表[] = {
      {"标题", 名类::文本, "交易, or 赠送礼物 in gift mode"},
      {"npc属性", 名类::文本, "the survivor's name, level, weapon and armour"},
      {"npc对话", 名类::文本, "the greeting, then the survivor's answer to the offer"},
      {"npc好感", 名类::文本, "the affection, with what the offer would add in green"},
      {"npc物品列表", 名类::节点, "the survivor's goods of the chosen category (scrolls)"},
      {"玩家物品列表", 名类::节点, "the player's goods of the chosen category (scrolls)"},
      {"npc物品空", 名类::节点, "says the survivor's list of that category is empty"},
      {"玩家物品空", 名类::节点, "says the player's list of that category is empty"},
      {"npc交易框", 名类::节点, "what the survivor gives"},
      {"npc交易框提示", 名类::节点, "how to fill the survivor's box, while it is empty"},
      {"玩家交易框提示", 名类::节点, "how to fill the player's box, while it is empty"},
      {"玩家交易框", 名类::节点, "what the player gives"},
      {"npc价值", 名类::文本, "what the survivor's box is worth"},
      {"玩家价值", 名类::文本, "what the player's box is worth to the survivor: red while short, green when enough"},
      {"玩家原价", 名类::文本, "原价 N: the player's box at its own value, before the survivor's discount"},
      {"交易", 名类::按钮, "makes the deal; enabled while the offer is worth enough"},
      {"返回", 名类::按钮, "leaves without a deal"},
      {"0", 名类::按钮, "the survivor's consumables"},
      {"1", 名类::按钮, "the survivor's medical items"},
      {"2", 名类::按钮, "the survivor's rare items"},
      {"3", 名类::按钮, "the survivor's weapons and armour"},
      {"4", 名类::按钮, "the survivor's materials"},
      {"5", 名类::按钮, "the player's consumables"},
      {"6", 名类::按钮, "the player's medical items"},
      {"7", 名类::按钮, "the player's rare items"},
      {"8", 名类::按钮, "the player's weapons and armour"},
      {"9", 名类::按钮, "the player's materials"},
  };

  using 副本表 = 有序字典<int32_t, std::shared_ptr<道具>>;  // item key -> copy, backpack order

  std::shared_ptr<npc> 交易对象;
  std::function<void()> 移除npc;
  std::function<void()> 更新npc好感;
  std::function<void(int32_t)> 更新npc;
  int32_t 增加好感 = 0;
  std::map<int32_t, 副本表> npc背包;
  std::map<int32_t, 副本表> 玩家背包;
  副本表 npc交易道具;
  std::map<int32_t, plat::NodeRef> npc背包对象;
  std::map<int32_t, plat::NodeRef> npc交易对象;
  副本表 玩家交易道具;
  std::map<int32_t, plat::NodeRef> 玩家背包对象;
  std::map<int32_t, plat::NodeRef> 玩家交易对象;
  int32_t 类别数组[2] = {0, 0};
  int32_t 交易类型 = 0;
  int64_t 玩家道具价值 = 0;
  int64_t npc道具价值 = 0;

  // Trade mode, from a survivor card: 移除npc when the survivor becomes a friend, 更新npc好感
  // when only its affection changed.
  void 交易初始化(std::shared_ptr<npc> n, std::function<void()> 移除npc, std::function<void()> 更新npc好感);
  // Gift mode, from the roster: 更新npc(0) after a deal, (1) after leaving without one.
  void 送礼初始化(std::shared_ptr<npc> n, std::function<void(int32_t)> 更新npc);

  void 初始化交易数据();
  void 初始化npc面板();
  void 更新好感度UI();
  void 初始化npc背包物品(int32_t v);
  void 初始化玩家背包(int32_t v);
  void 判断交易结果();
  // Both boxes' worth beside them, from 计算双方价值 and the player's box at its own value.
  void 更新价值UI();

  // The texts the survivor says.
  static const char* 问候语(行动::问候 q);
  static const char* 回应语(行动::交易回应 r);

  void 点击(const std::string& 名称) override;

 private:
  // One side of the panel: the survivor's (0) or the player's (1).
  struct 一方 {
    std::map<int32_t, 副本表>& 背包;
    副本表& 框;
    std::map<int32_t, plat::NodeRef>& 列表对象;
    std::map<int32_t, plat::NodeRef>& 框对象;
    const char* 列表名;
    const char* 框名;
    const char* 列表空名;
    const char* 框提示名;
  };
  一方 方(int32_t 哪方);
  void 初始化列表(int32_t 哪方, int32_t v);
  plat::Node& 创建对象(int32_t 哪方, bool 在框里, const std::shared_ptr<道具>& d, const char* 父名);
  void 打开数量(int32_t 哪方, bool 在框里, int32_t 键);
  void 放入框(int32_t 哪方, int32_t 键, int32_t n);
  void 取回(int32_t 哪方, int32_t 键, int32_t n);
  void 显示页签(int32_t 哪方);
  // The hints of an empty list and an empty box.
  void 更新提示(int32_t 哪方);
  行动::交易框 框内容(const 副本表& 框) const;
  void 成交();
};
