#pragma once
// 据点: one place on the current map: the home, a building searched floor by floor, a parked
// vehicle, or a zombie horde. A building's floors and cards are laid out once, when it is made.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"
#include "data/horde.h"
#include "data/item.h"
#include "data/map.h"
#include "world/card.h"

// Location kinds (据点.类型).
namespace 据点类型 {
constexpr int32_t 家 = 0;
constexpr int32_t 建筑 = 1;
constexpr int32_t 载具 = 2;
constexpr int32_t 尸潮 = 3;
constexpr int32_t 领主尸潮 = 4;
}  // namespace 据点类型

struct 据点 {
  using 楼层 = 有序字典<int32_t, std::shared_ptr<据点2>>;  // card 索引 -> card

  std::string 名称;
  int32_t 类型 = 0;
  int32_t 路程 = 0;
  int32_t 层数 = 0;
  int32_t 危险度 = 0;
  std::string npc等级;
  float npc数量 = 0;
  int32_t 已探索层数 = 0;
  int32_t 当前探索层数 = 0;
  std::shared_ptr<道具> d;
  int32_t 等级 = 0;
  std::vector<std::shared_ptr<僵尸>> 僵尸列表;
  std::shared_ptr<僵尸> 尸潮领主;
  int32_t 领主索引 = 0;
  bool 存在领主 = false;
  有序字典<int32_t, 楼层> 据点内卡牌;  // floor number (0 = ground) -> its cards
  bool 空据点 = false;
  int32_t 索引 = 0;

  // The placeholder for a vehicle that comes from outside the map. It has no number; the save
  // reader also starts every location from it.
  据点();
  // A parked vehicle; the location keeps this very item.
  explicit 据点(std::shared_ptr<道具> 载具);
  // A building (kind 1) or the home (kind 0) from a location rule.
  据点(const std::shared_ptr<地图据点刷新规则>& 规则, int32_t 类型);
  // A horde of level v.
  据点(int32_t v, const std::shared_ptr<尸潮生成规则>& s);
  // A horde led by the lord with zombie key 领主索引.
  据点(const std::shared_ptr<尸潮生成规则>& s, int32_t 领主索引);

  void 生成据点内卡牌(const 地图据点刷新规则& 规则);
  void 生成据点内僵尸卡牌(const 地图据点刷新规则& 规则);
  void 生成尸潮队伍(const 尸潮生成规则& s);

  // Indoor zombie cards on all floors right now.
  int32_t 计算危险度() const;
  // The floor that holds the card with this 索引, the shown floor first; nothing when absent.
  std::optional<int32_t> 卡牌所在层(int32_t 卡牌键) const;
  // Floors reached over floors; 0 for a location without floors.
  float 探索度() const;
  // The description on the location card.
  std::string 介绍() const;
  // A horde's zombies as the fight will field them: its rank and file, and the lord at their
  // head on a lord's horde. The card and the encounter both show this one number.
  int32_t 尸潮丧尸数() const;
};

template <>
struct 字段表<据点> {
  using R = 据点;
  static constexpr auto 全部 = std::tuple{
      字段定义("名称", &R::名称),         字段定义("类型", &R::类型),
      字段定义("路程", &R::路程),         字段定义("层数", &R::层数),
      字段定义("危险度", &R::危险度),     字段定义("npc等级", &R::npc等级),
      字段定义("npc数量", &R::npc数量),   字段定义("已探索层数", &R::已探索层数),
      字段定义("当前探索层数", &R::当前探索层数), 字段定义("d", &R::d),
      字段定义("等级", &R::等级),         字段定义("僵尸列表", &R::僵尸列表),
      字段定义("尸潮领主", &R::尸潮领主), 字段定义("领主索引", &R::领主索引),
      字段定义("存在领主", &R::存在领主), 字段定义("据点内卡牌", &R::据点内卡牌),
      字段定义("空据点", &R::空据点),     字段定义("索引", &R::索引),
  };
};
