#pragma once
// A starting pack offered on the new-game screen.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "data/fields.h"

struct 道具;

struct 开局礼包 {
  using 道具表 = 有序字典<int32_t, std::shared_ptr<道具>>;

  std::string 名称;
  bool 免费 = false;  // otherwise unlocked by an advert
  有序字典<int32_t, int32_t> 道具索引_道具数量_字典;  // item id -> count, in file order
  bool 已激活 = false;
  std::string 礼包物品介绍;

  // "名字*数量" per entry in order, joined with ",", names from 资源::道具字典. An id missing
  // from the item table throws std::out_of_range.
  void 更新礼包介绍();
  void 更新礼包介绍(const 道具表& 道具字典);
};

template <>
struct 字段表<开局礼包> {
  using R = 开局礼包;
  static constexpr auto 全部 = std::tuple{
      字段定义("名称", &R::名称),
      字段定义("免费", &R::免费),
      字段定义("道具索引_道具数量_字典", &R::道具索引_道具数量_字典),
      字段定义("已激活", &R::已激活),
      字段定义("礼包物品介绍", &R::礼包物品介绍),
  };
};
