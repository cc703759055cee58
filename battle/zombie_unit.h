#pragma once
// A zombie of the horde or of a floor: walks at its 移速 to the nearest fighter of the player's
// side, strikes once a second while in reach (its reach capped at 1200), and drops the spoils of
// its level when it falls.

#include <memory>

#include "battle/unit.h"
#include "data/horde.h"

class 僵尸单位 : public 单位 {
 public:
  static constexpr float 射程上限 = 1200;
  static constexpr float 攻击间隔 = 1.0f;
  static constexpr const char* 默认飞行文字 = "二向箔";

  std::shared_ptr<::僵尸> 僵尸;

  void 初始化(战斗& b, int32_t 阵营, std::shared_ptr<::僵尸> 记录);
  void 步进(float dt) override;
  void 被攻击(int32_t n) override;
  float 冷却() const override { return 攻击间隔; }
  void 更新血条() override;
};
