#pragma once
// How survivors of a level range are made.

#include <cstdint>
#include <string>

#include "data/fields.h"

struct npc生成规则 {
  int32_t 索引 = 0;
  std::string 名称;
  std::string 等级;  // range text of the levels this rule covers
  std::string 价值范围;
  std::string 血量;
  int32_t 移速 = 0;

  // The two numbers of the range texts; a text that is not "a-b" throws 转换错误.
  int32_t 最小等级() const { return 解析范围(等级).最小; }
  int32_t 最大等级() const { return 解析范围(等级).最大; }
  int32_t 最小价值() const { return 解析范围(价值范围).最小; }
  int32_t 最大价值() const { return 解析范围(价值范围).最大; }
};

template <>
struct 字段表<npc生成规则> {
  using R = npc生成规则;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),         字段定义("名称", &R::名称),
      字段定义("等级", &R::等级),         字段定义("价值范围", &R::价值范围),
      字段定义("血量", &R::血量),         字段定义("移速", &R::移速),
  };
};
