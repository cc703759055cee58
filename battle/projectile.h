#pragma once
// 攻击文本: a shot, a short text label (the weapon's flying text) that flies in a straight line
// while the battle runs, hits the first unit of the other side whose box it enters (passing
// through its own side and everything else), and is removed once it is 距离 from where its range
// is counted. Canvas units (see battle/battle.h).

#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

class 战斗;

class 攻击文本 : public plat::Behaviour {
 public:
  // Shots are on this hit layer and look for the fighters' layer of the other side.
  static constexpr std::uint32_t 射击层 = 4;
  static constexpr std::uint32_t 阵营层(int32_t 阵营) { return 阵营 == 0 ? 1u : 2u; }

  bool 开始移动 = false;
  int32_t 阵营 = 0;
  int32_t 敌对阵营 = 1;
  int32_t 伤害 = 0;
  float 距离 = 0;
  plat::Vec2 方向;
  float 速度 = 0;
  plat::Vec2 原点;  // where the range counts from, on the canvas
  战斗* 所在战斗 = nullptr;

  // 方向点: the canvas point it flies toward from where it starts.
  void 初始化(战斗& b, int32_t 射手阵营, int32_t 伤害值, float 速度值, float 距离值, plat::Vec2 方向点,
              plat::Vec2 原点值);
  // One step of battle time; the battle steps its shots (a frame at a higher pace has several).
  void 步进(float dt);

 private:
  void 命中(plat::Node& 对方);
};
