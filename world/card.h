#pragma once
// 据点2: one card on one floor of a location: a cabinet, indoor zombies, a bed, a survivor, one
// of the seven workbenches, or a pile of dropped items.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"
#include "data/horde.h"
#include "data/item.h"
#include "data/levels.h"
#include "data/map.h"
#include "world/survivor.h"

// Card kinds (据点2.类型).
namespace 卡牌类型 {
constexpr int32_t 柜子 = 0;
constexpr int32_t 室内僵尸 = 1;
constexpr int32_t 床 = 2;
constexpr int32_t 幸存者 = 3;
constexpr int32_t 种植 = 4;
constexpr int32_t 厨房 = 5;
constexpr int32_t 武器台 = 6;
constexpr int32_t 防具台 = 7;
constexpr int32_t 药品台 = 8;
constexpr int32_t 酿酒 = 9;
constexpr int32_t 雨水收集 = 10;
constexpr int32_t 丢弃物品 = 11;
constexpr bool 是工作台(int32_t t) { return t >= 种植 && t <= 雨水收集; }
}  // namespace 卡牌类型

// The ordinary zombies of one level, in the zombie table's order: every row of that level except
// the horde lords that some city names. A lord appears only leading its own horde, never drawn
// into an ordinary horde or onto an indoor card under its own name.
std::vector<std::shared_ptr<僵尸>> 普通僵尸(int32_t 等级);

struct 据点2 {
  using 概率表 = 地图据点内卡牌刷新规则::概率表;

  int32_t 类型 = 0;
  std::string 名字;
  int32_t 搜索时间 = 0;
  int32_t 个数 = 0;
  std::string 等级;
  float 惊动概率 = 0;
  int32_t 休息倍率 = 0;
  int32_t 重量 = 0;
  std::string 物品价值范围;
  int32_t 最小价值 = 0;
  int32_t 最大价值 = 0;
  int32_t 初始等级 = 0;
  int32_t 据点状态 = 0;  // timed workbenches: 0 idle, 1 working, 2 ready
  int32_t 生长倒计时 = 0;
  int32_t 产出奖励 = 0;
  int32_t 索引 = 0;
  std::shared_ptr<::npc> npc;
  std::shared_ptr<道具> d;
  std::vector<std::shared_ptr<僵尸>> 僵尸列表;
  std::shared_ptr<工作台等级> 工作台;  // the table's row itself
  // Cabinets read their rule's own table (shared, never written through a card).
  std::shared_ptr<概率表> 道具_概率 = std::make_shared<概率表>();
  std::shared_ptr<道具> 制作道具;
  // Category -> the table's items of that category within the value range.
  有序字典<std::string, std::vector<std::shared_ptr<道具>>> 道具字典预处理字典;

  // A blank record with no number, for the save reader.
  据点2() = default;
  // A card from a card rule; what it holds depends on the rule's kind.
  explicit 据点2(const std::shared_ptr<地图据点内卡牌刷新规则>& r);
  // A survivor of level v.
  explicit 据点2(int32_t v);
  // A pile of dropped items; the card keeps this very stack.
  explicit 据点2(std::shared_ptr<道具> 物品);

  // False only for a workbench whose level row says it cannot be used yet.
  bool 可以使用() const;
};

// The save file names the record 据点2; code that is not about the file may say what it is.
using 据点卡牌 = 据点2;

template <>
struct 字段表<据点2> {
  using R = 据点2;
  static constexpr auto 全部 = std::tuple{
      字段定义("类型", &R::类型),             字段定义("名字", &R::名字),
      字段定义("搜索时间", &R::搜索时间),     字段定义("个数", &R::个数),
      字段定义("等级", &R::等级),             字段定义("惊动概率", &R::惊动概率),
      字段定义("休息倍率", &R::休息倍率),     字段定义("重量", &R::重量),
      字段定义("物品价值范围", &R::物品价值范围), 字段定义("最小价值", &R::最小价值),
      字段定义("最大价值", &R::最大价值),     字段定义("初始等级", &R::初始等级),
      字段定义("据点状态", &R::据点状态),     字段定义("生长倒计时", &R::生长倒计时),
      字段定义("产出奖励", &R::产出奖励),     字段定义("索引", &R::索引),
      字段定义("npc", &R::npc),               字段定义("d", &R::d),
      字段定义("僵尸列表", &R::僵尸列表),     字段定义("工作台", &R::工作台),
      字段定义("道具_概率", &R::道具_概率),   字段定义("制作道具", &R::制作道具),
      字段定义("道具字典预处理字典", &R::道具字典预处理字典),
  };
};
