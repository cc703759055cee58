#pragma once
// 受伤文字: the health a hit took, floating off the unit along a short curve (100 steps, one
// every second frame, 100 units to the right and about 25 up at the middle), fading by 0.01 a
// step and one point smaller from the third step. It goes on while the battle is paused.
//
// A hit makes one, so a crowded fight has thousands in the air: they are stepped by their
// battle, once a frame in one loop, rather than each being a behaviour the frame has to find.

#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/geometry.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/text.h"

class 战斗;

class 受伤文字 : public plat::Component {
 public:
  static constexpr int 步数 = 100;

  战斗* 所在战斗 = nullptr;
  float f = 0;
  int n = 0;
  int n1 = 0;
  std::vector<plat::Vec2> l;
  plat::ComponentRef<plat::Text> ot;
  plat::ComponentRef<plat::FadeGroup> cg;
  bool b = false;

  // Moves the label into the battle's "战场容器", keeping its place, lays out its path and hands
  // itself to the battle, which steps it every frame.
  void 初始化(战斗& battle);
  // One frame: false once it has gone.
  bool 步进();

  // The start point followed by the curve's points at t = 0.01 .. 0.99 (100 points).
  static std::vector<plat::Vec2> 计算路线(plat::Vec2 起点, plat::Vec2 终点, plat::Vec2 控制点);
  static plat::Vec2 CalculateQuadraticBezierPoint(plat::Vec2 起点, plat::Vec2 终点, plat::Vec2 控制点, float t);
};
