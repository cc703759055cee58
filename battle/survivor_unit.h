#pragma once
// A survivor in battle. Hostile (camp 0): walks to the nearest fighter of the player's side and
// shoots once a second whatever its weapon, its reach capped at 800, and may drop its goods when
// it falls. Allied (camp 1, a party member): walks up into its slot, never chases, and shoots
// whatever comes within its weapon's reach at the weapon's own cooldown.

#include <memory>

#include "battle/unit.h"
#include "data/item.h"
#include "world/survivor.h"

class 队友单位 : public 单位 {
 public:
  static constexpr float 敌方射程上限 = 800;
  static constexpr float 敌方攻击间隔 = 1.0f;
  static constexpr const char* 默认飞行文字 = "水滴";

  std::shared_ptr<::npc> npc;
  std::shared_ptr<道具> 武器;
  std::shared_ptr<道具> 防具;

  void 初始化(战斗& b, int32_t 阵营, std::shared_ptr<::npc> 记录);
  void 步进(float dt) override;
  void 被攻击(int32_t n) override;
  float 冷却() const override;
  void 更新血条() override;

 private:
  void 敌方行动(float dt);
  void 友方行动(float dt);
  void 开火();
};
