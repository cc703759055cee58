/*
 * Finds the current slot by key on each call and rolls the new-game offer; selecting or deleting a
 * slot ends in a save request.
 */
#include "world/save_data.h"

#include "core/deep_copy.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "world/requests.h"

std::shared_ptr<玩家> 存档数据::玩家() const {
  if (!存档索引) return nullptr;
  auto it = 存档字典.find(*存档索引);
  return it == 存档字典.end() ? nullptr : it->second;
}

void 存档数据::更新存档权重() {
  auto p = 玩家();
  if (!p) return;
  // With 存档权重 at 5, the slot gets 5 and the next stamp is 6.
  p->权重 = 存档权重;
  存档权重 += 1;
}

bool 存档数据::选择存档(const std::string& 键) {
  if (!存档字典.contains(键)) return false;
  存档索引 = 键;
  世界请求::单例().请求保存();
  return true;
}

void 存档数据::删除存档(const std::string& 删除存档索引) {
  存档字典.erase(删除存档索引);
  世界请求::单例().请求保存();
}

void 存档数据::删除存档() {
  // 存档索引 keeps the erased key, so 玩家() returns nullptr until an existing slot is selected.
  if (存档索引) 存档字典.erase(*存档索引);
  世界请求::单例().请求保存();
}

void 存档数据::更新通用点() { 通用点 = 基础通用点 + 广告通用点; }

void 存档数据::初始化开局礼包() {
  开局礼包列表.clear();
  for (const auto& 礼包 : 资源::单例().开局礼包列表) {
    // Activation is set on a copy, so the table's own pack keeps its state.
    auto 副本 = 深拷贝(礼包);
    副本->已激活 = 副本->免费;
    开局礼包列表.push_back(std::move(副本));
  }
}

void 存档数据::初始化开局属性(int32_t v1, int32_t v2) {
  开局属性.clear();
  for (const auto& 名称 : 属性名称.项) 开局属性.insert(名称, 方法::单例().随机数(v1, v2));
}

void 存档数据::初始化开局数据() {
  广告通用点 = 0;
  通用点 = 20;
  基础通用点 = 20;
  初始化开局礼包();
  初始化开局属性(0, 50);
}
