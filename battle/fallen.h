#pragma once
// A fighter that falls does not just vanish: where it stood, a copy of its label (no hit box, no
// tag, nothing that fights) goes grey, swells and fades out in a moment. The unit itself leaves
// the field at once, as the battle's rules want; only this copy lingers.

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/ui/fade_group.h"

class 倒下残影 : public plat::Behaviour {
 public:
  static constexpr float 时长 = 0.55f;  // seconds on screen
  static constexpr float 放大 = 0.35f;  // how much it swells by the end
  static constexpr float 上浮 = 24;     // canvas units it rises by the end

  // Leaves a fading copy of 单位 (a fighter's label) inside 层, where it stands on the canvas.
  static void 留下(const plat::Node& 单位, plat::Node& 层);
  void onUpdate(float dt) override;

 private:
  float t_ = 0;
  plat::Vec2 起点_;
  plat::ComponentRef<plat::FadeGroup> 淡_;
};
