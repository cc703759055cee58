#pragma once
// The map table: cities, the location rules of each city (also the home rule), and the card
// rules inside a location.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"

struct 地图据点内卡牌刷新规则 {
  using 概率表 = 有序字典<std::string, float>;

  std::string 名字;
  int32_t 类型 = 0;  // card kind; only cabinets (0) read 道具概率
  float 出现概率 = 0;
  int32_t 搜索时间 = 0;
  std::string 个数;
  std::string 物品价值范围;
  float 消耗品概率 = 0;
  // Category -> threshold. Shared: every cabinet made from this rule reads this very table.
  std::shared_ptr<概率表> 道具概率 = std::make_shared<概率表>();
  float 医疗概率 = 0;
  float 装备概率 = 0;
  float 材料概率 = 0;
  std::string 僵尸等级;
  std::string 数量;
  float 惊动概率 = 0;
  int32_t 休息倍率 = 0;
  int32_t 初始等级 = 0;
};

template <>
struct 字段表<地图据点内卡牌刷新规则> {
  using R = 地图据点内卡牌刷新规则;
  static constexpr auto 全部 = std::tuple{
      字段定义("名字", &R::名字),         字段定义("类型", &R::类型),
      字段定义("出现概率", &R::出现概率), 字段定义("搜索时间", &R::搜索时间),
      字段定义("个数", &R::个数),         字段定义("物品价值范围", &R::物品价值范围),
      字段定义("消耗品概率", &R::消耗品概率), 字段定义("道具概率", &R::道具概率),
      字段定义("医疗概率", &R::医疗概率), 字段定义("装备概率", &R::装备概率),
      字段定义("材料概率", &R::材料概率), 字段定义("僵尸等级", &R::僵尸等级),
      字段定义("数量", &R::数量),         字段定义("惊动概率", &R::惊动概率),
      字段定义("休息倍率", &R::休息倍率), 字段定义("初始等级", &R::初始等级),
  };
};

// A location rule of a city, and the home rule 资源::家.
struct 地图据点刷新规则 {
  std::string 名字;
  std::string 路程;
  std::string 层数;
  std::string 危险度;
  float 刷出概率 = 0;
  std::string npc等级;
  float npc数量 = 0;
  有序字典<std::string, std::shared_ptr<地图据点内卡牌刷新规则>> 据点规则字典;
};

template <>
struct 字段表<地图据点刷新规则> {
  using R = 地图据点刷新规则;
  static constexpr auto 全部 = std::tuple{
      字段定义("名字", &R::名字),       字段定义("路程", &R::路程),
      字段定义("层数", &R::层数),       字段定义("危险度", &R::危险度),
      字段定义("刷出概率", &R::刷出概率), 字段定义("npc等级", &R::npc等级),
      字段定义("npc数量", &R::npc数量), 字段定义("据点规则字典", &R::据点规则字典),
  };
};

struct 地图 {
  int32_t 索引 = 0;
  std::string 名字;
  int32_t 路程 = 0;
  int32_t 探索度 = 0;
  std::string 尸潮等级;  // level n uses the horde rule keyed n - 1
  float 尸潮概率 = 0;
  std::string 载具价值;
  float 载具概率 = 0;
  有序字典<std::string, std::shared_ptr<地图据点刷新规则>> 据点字典;
  int32_t 当前探索度 = 0;
  int32_t 剩余路程 = 0;
  std::vector<int32_t> 领主索引列表;
  std::vector<int32_t> 已出现领主;

  float 探索进度() const { return static_cast<float>(当前探索度) / static_cast<float>(探索度); }
};

template <>
struct 字段表<地图> {
  using R = 地图;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),         字段定义("名字", &R::名字),
      字段定义("路程", &R::路程),         字段定义("探索度", &R::探索度),
      字段定义("尸潮等级", &R::尸潮等级), 字段定义("尸潮概率", &R::尸潮概率),
      字段定义("载具价值", &R::载具价值), 字段定义("载具概率", &R::载具概率),
      字段定义("据点字典", &R::据点字典), 字段定义("当前探索度", &R::当前探索度),
      字段定义("剩余路程", &R::剩余路程), 字段定义("领主索引列表", &R::领主索引列表),
      字段定义("已出现领主", &R::已出现领主),
  };
};
