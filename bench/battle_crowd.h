#pragma once
// The crowded battle both battle benchmarks measure (battle_bench.cpp natively, web_battle.cpp in
// the browser): zombies that never die, walking slowly, scattered over the field, and shots of
// both sides topped up across it before each measured frame.

#include <memory>

#include "battle/battle.h"
#include "battle/projectile.h"
#include "battle/unit_labels.h"
#include "battle/zombie_unit.h"
#include "core/random.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/templates/templates.h"
#include "world/location.h"
#include "world/player.h"

namespace 拥挤战场 {

// Zombies all over the field, so it does not collapse into one heap around the player.
inline void 散开(战斗& b, 随机源& rng) {
  for (int n = 0; n < 战斗::入口数; ++n)
    for (auto& c : b.入口(n).children()) c->rect().setPosition({rng.实数(60, 1020), rng.实数(700, 2100)});
}

// A battle under UI.战斗父级 with this many zombies on the field (and the player), none waiting.
inline 战斗* 开战(玩家& p, int 僵尸数, 随机源& rng) {
  auto h = std::make_shared<据点>();
  for (int i = 0; i < 僵尸数; ++i) {
    auto r = std::make_shared<::僵尸>();
    r->名字 = "行尸";
    r->等级 = 1;
    r->血量 = r->血量上限 = 1 << 30;
    r->伤害 = 1;
    r->移速 = 20;
    r->射程 = 90;
    r->飞行速度 = 600;
    h->僵尸列表.push_back(r);
  }
  p.遭遇尸潮 = h;
  auto* b = 打开面板<战斗>(战斗::模板, *UI::单例().战斗父级.get());
  b->初始化(0);
  while (!b->僵尸列表.empty()) b->僵尸单位进入战场();
  散开(*b, rng);
  return b;
}

inline int 射击数(战斗& b) {
  int k = 0;
  for (auto& 层 : b.战场().children())
    for (auto& c : 层->children()) k += c->get<攻击文本>() != nullptr;
  return k;
}

// Shots of both sides across the field until there are n in flight.
inline void 补满(战斗& b, int n, 随机源& rng) {
  auto& zs = b.阵营单位(0);
  plat::Vec2 玩家处 = b.槽位(7).rect().position();
  for (int k = 射击数(b); k < n && !zs.empty(); ++k) {
    auto shot = plat::Templates::instance().instantiate("预制体/战斗/攻击文本");
    shot->setParent(&b.射击层());
    int 阵营 = k % 2;
    auto* from = zs[static_cast<size_t>(rng.下标(static_cast<int>(zs.size())))].get();
    plat::Vec2 起 = 阵营 == 0 ? from->位置() : 玩家处 + plat::Vec2{rng.实数(-400, 400), 0};
    plat::Vec2 向 = 阵营 == 0 ? 玩家处 : from->位置();
    shot->rect().setPosition(起);
    战斗标签::设射击(*shot, 阵营 == 0 ? "咬" : "箭", 阵营);
    shot->add<攻击文本>()->初始化(b, 阵营, 1, 500, 3000, 向, 起);
  }
}

}  // namespace 拥挤战场
