#pragma once
// Level rows: workbench levels by kind and level, and the player's levels.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/fields.h"

struct 工作台等级 {
  using 烹饪项 = std::tuple<std::string, int32_t, float>;

  int32_t 索引 = 0;
  int32_t 等级 = 0;  // key within its workbench kind
  int32_t 布置时间 = 0;
  int32_t 生长时间 = 0;
  int32_t 采集时间 = 0;
  int32_t 产出 = 0;
  int32_t 可以使用 = 0;
  int32_t 升级 = 0;  // upgrade material before the research discount
  float 普通套餐 = 0;
  float 精品套餐 = 0;
  float 豪华套餐 = 0;
  std::vector<烹饪项> 烹饪列表;  // no table fills it
  int32_t 最小倍率 = 0;
  int32_t 最大倍率 = 0;
  int32_t 制作时间 = 0;
  int32_t 消耗 = 0;
  int32_t 发酵时间 = 0;

  // Upgrade material after the current player's 研究 discount (up to half).
  int32_t 计算后升级材料() const;
  // The same for a given 研究 skill, so a rule that holds its player needs no current one.
  int32_t 计算后升级材料(int32_t 研究) const;
};

template <>
struct 字段表<工作台等级> {
  using R = 工作台等级;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),         字段定义("等级", &R::等级),
      字段定义("布置时间", &R::布置时间), 字段定义("生长时间", &R::生长时间),
      字段定义("采集时间", &R::采集时间), 字段定义("产出", &R::产出),
      字段定义("可以使用", &R::可以使用), 字段定义("升级", &R::升级),
      字段定义("普通套餐", &R::普通套餐), 字段定义("精品套餐", &R::精品套餐),
      字段定义("豪华套餐", &R::豪华套餐), 字段定义("烹饪列表", &R::烹饪列表),
      字段定义("最小倍率", &R::最小倍率), 字段定义("最大倍率", &R::最大倍率),
      字段定义("制作时间", &R::制作时间), 字段定义("消耗", &R::消耗),
      字段定义("发酵时间", &R::发酵时间),
  };
};

struct 主角等级 {
  int32_t 索引 = 0;
  int32_t 等级 = 0;
  int64_t 最大强化点 = 0;  // points needed for the next level
  int32_t 可分配点 = 0;
  int32_t 四属性增加 = 0;
};

template <>
struct 字段表<主角等级> {
  using R = 主角等级;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),         字段定义("等级", &R::等级),
      字段定义("最大强化点", &R::最大强化点), 字段定义("可分配点", &R::可分配点),
      字段定义("四属性增加", &R::四属性增加),
  };
};
