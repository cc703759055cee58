/*
 * Flies a shot straight until it hits or runs out of range. 初始化 fixes the direction and hooks the
 * hit box, 步进 moves the node, and 命中 ends the flight; 开始移动 gates both.
 */
#include "battle/projectile.h"

#include "battle/battle.h"
#include "battle/unit.h"
#include "platform/ui/hit_box.h"

void 攻击文本::初始化(战斗& b, int32_t 射手阵营, int32_t 伤害值, float 速度值, float 距离值, plat::Vec2 方向点,
                      plat::Vec2 原点值) {
  所在战斗 = &b;
  阵营 = 射手阵营;
  敌对阵营 = 射手阵营 == 0 ? 1 : 0;
  伤害 = 伤害值;
  速度 = 速度值;
  距离 = 距离值;
  原点 = 原点值;
  plat::Vec2 d = 方向点 - node().rect().position();
  float len = d.length();
  // Aimed at its own starting point (a finger on the player): it flies straight up.
  方向 = len > 0 ? d / len : plat::Vec2{0, 1};
  if (auto* box = node().get<plat::HitBox>())
    box->onTriggerEnter = [this](plat::HitBox& other) { 命中(other.node()); };
  开始移动 = true;
}

void 攻击文本::步进(float dt) {
  if (!开始移动 || !所在战斗 || !所在战斗->游戏开始) return;
  auto& r = node().rect();
  plat::Vec2 at = r.position();
  // Tested before moving, so a shot may end up to one step beyond 距离.
  if ((at - 原点).length() >= 距离) {
    node().destroy();
    return;
  }
  r.setPosition(at + 方向 * (速度 * dt));
}

void 攻击文本::命中(plat::Node& 对方) {
  if (!开始移动 || !所在战斗 || !所在战斗->游戏开始 || node().isGone()) return;
  if (对方.tag() != 单位::阵营标签(敌对阵营)) return;
  auto* u = 对方.get<单位>();
  if (!u || u->已倒下()) return;
  // Disarmed before the damage, so a second box touched cannot be hit too.
  开始移动 = false;
  node().destroy();
  u->被攻击(伤害);
}
