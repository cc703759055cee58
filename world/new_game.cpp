/*
 * Sets up a fresh survivor from the chosen points, skills and packs. Skill names and item keys are
 * checked before the first write, so a refusal leaves the player untouched; then the reset runs,
 * and points, skills and pack contents are laid over it.
 */
#include "world/new_game.h"

#include <stdexcept>

#include "core/deep_copy.h"
#include "data/context.h"
#include "world/notices.h"

namespace 行动 {

namespace {

void 放下载具(玩家& p, std::shared_ptr<道具> 车) {
  auto j = std::make_shared<据点>(std::move(车));
  p.据点列表.insert(j->索引, j);
}

}  // namespace

void 开始新游戏(玩家& p, int32_t 通用点, const 有序字典<std::string, int32_t>& 开局属性,
                const std::vector<std::shared_ptr<开局礼包>>& 礼包) {
  for (const auto& [名, 值] : 开局属性) {
    bool 是技能 = false;
    for (const char* s : 玩家::技能名称) 是技能 = 是技能 || 名 == s;
    if (!是技能) throw std::invalid_argument("开始新游戏: 没有这个技能: " + 名);
  }
  const auto& z = 资源::单例();
  for (const auto& r : 礼包)
    for (const auto& [k, 数量] : r->道具索引_道具数量_字典)
      if (!z.道具字典.contains(k))
        throw std::invalid_argument("开始新游戏: 礼包 \"" + r->名称 + "\" 的道具 " + std::to_string(k) + " 不在道具表里");

  p.主页类型 = 主页类型::据点列表;
  p.初始化();
  p.通用点 = 通用点;
  for (const auto& [名, 值] : 开局属性) *p.整数字段(名) = 值;
  for (const auto& r : 礼包) {
    for (const auto& [k, 数量] : r->道具索引_道具数量_字典) {
      auto d = 深拷贝(z.道具字典.at(k));
      if (d->类别 != "载具") {
        p.进入背包(k, 数量);
      } else if (!p.载具) {
        p.载具 = d;
      } else if (d->价值 < p.载具->价值) {
        放下载具(p, d);
      } else {
        // The old car is parked before the pointer is replaced. A car worth 100 gives way here to
        // one worth 100 or more.
        放下载具(p, p.载具);
        p.载具 = d;
      }
    }
  }
  通知::保存();
}

}  // namespace 行动
