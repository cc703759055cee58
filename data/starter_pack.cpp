/*
 * Joins the pack's items into a local string and stores it last, so a throwing lookup leaves the
 * old text.
 */
#include "data/starter_pack.h"

#include "core/format.h"
#include "data/context.h"

void 开局礼包::更新礼包介绍() {
  更新礼包介绍(资源::单例().道具字典);
}

void 开局礼包::更新礼包介绍(const 道具表& 道具字典) {
  std::string s;
  for (const auto& [索引, 数量] : 道具索引_道具数量_字典) {
    if (!s.empty()) s += ",";
    s += 格式化("{0}*{1}", 道具字典.at(索引)->名字, 数量);
  }
  礼包物品介绍 = std::move(s);
}
