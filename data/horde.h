#pragma once
// Zombies and the horde rules that group them by level.

#include <cstdint>
#include <string>

#include "core/ordered_map.h"
#include "data/fields.h"

struct 尸潮生成规则 {
  int32_t 索引 = 0;  // level n of a map draws the rule keyed n - 1
  std::string 名字;
  int32_t 绕路 = 0;
  有序字典<int32_t, std::string> 僵尸等级_僵尸数量_字典;  // zombie level -> count range text
};

template <>
struct 字段表<尸潮生成规则> {
  using R = 尸潮生成规则;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),
      字段定义("名字", &R::名字),
      字段定义("绕路", &R::绕路),
      字段定义("僵尸等级_僵尸数量_字典", &R::僵尸等级_僵尸数量_字典),
  };
};

struct 僵尸 {
  int32_t 索引 = 0;
  std::string 名字;
  int32_t 等级 = 0;
  int32_t 血量 = 0;
  int32_t 血量上限 = 0;
  int32_t 伤害 = 0;
  int32_t 防御 = 0;
  int32_t 移速 = 0;
  int32_t 射程 = 0;
  std::string 飞行文字;
  float 飞行速度 = 0;
};

template <>
struct 字段表<僵尸> {
  using R = 僵尸;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),     字段定义("名字", &R::名字),
      字段定义("等级", &R::等级),     字段定义("血量", &R::血量),
      字段定义("血量上限", &R::血量上限), 字段定义("伤害", &R::伤害),
      字段定义("防御", &R::防御),     字段定义("移速", &R::移速),
      字段定义("射程", &R::射程),     字段定义("飞行文字", &R::飞行文字),
      字段定义("飞行速度", &R::飞行速度),
  };
};
