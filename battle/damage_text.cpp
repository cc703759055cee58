/*
 * Moves a damage number along a curve laid out in advance. 初始化 reparents the label before reading
 * the position the curve starts from, then registers it, and the battle calls 步进 until it returns
 * false.
 */
#include "battle/damage_text.h"

#include <algorithm>

#include "battle/battle.h"

plat::Vec2 受伤文字::CalculateQuadraticBezierPoint(plat::Vec2 起点, plat::Vec2 终点, plat::Vec2 控制点, float t) {
  float u = 1 - t;
  return 起点 * (u * u) + 控制点 * (2 * u * t) + 终点 * (t * t);
}

std::vector<plat::Vec2> 受伤文字::计算路线(plat::Vec2 起点, plat::Vec2 终点, plat::Vec2 控制点) {
  std::vector<plat::Vec2> path{起点};
  // Stops at t = 0.99, short of 终点: 99 of the 100 units across.
  for (int i = 1; i < 步数; ++i) path.push_back(CalculateQuadraticBezierPoint(起点, 终点, 控制点, static_cast<float>(i) / 步数));
  return path;
}

void 受伤文字::初始化(战斗& battle) {
  所在战斗 = &battle;
  node().setParent(&battle.伤害层(), true);
  ot = node().get<plat::Text>();
  cg = node().get<plat::FadeGroup>();
  if (!cg) cg = node().add<plat::FadeGroup>();
  plat::Vec2 P = node().rect().anchoredPosition;
  l = 计算路线(P, P + plat::Vec2{100, 0}, P + plat::Vec2{50, 50});
  n = 0;
  n1 = 0;
  f = 0;
  b = true;
  battle.登记伤害文字(*this);
}

bool 受伤文字::步进() {
  if (!b) return false;
  if (n >= 步数) {
    b = false;
    node().destroy();
    return false;
  }
  // One step every second frame, whatever the frame time.
  if (f < 0.01f) {
    // f flips between 0 and 0.01, so 100 points take 200 calls.
    f += 0.01f;
    return true;
  }
  node().rect().anchoredPosition = l[static_cast<size_t>(n)];
  if (cg) cg->alpha -= 0.01f;
  f = 0;
  ++n;
  ++n1;
  if (n1 == 3 && ot) ot->fontSize -= 1;
  return true;
}
