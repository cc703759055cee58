#pragma once
// The player in battle: stands in its slot and fires toward the finger while it is held, once
// per weapon cooldown. A press that starts on a button (pause, escape, the equipment buttons)
// never fires. Each shot wears the weapon, each hit taken wears the armour; worn-out equipment
// falls back to the defaults. Its numbers follow the equipment (记录事件::装备已变).

#include "battle/unit.h"
#include "data/item.h"

class 玩家单位 : public 单位 {
 public:
  bool 玩家点击屏幕中 = false;

  void 初始化(战斗& b, int32_t 阵营);
  void onStart() override;
  void onDestroy() override;
  // The finger, once a frame before the battle's steps (also while paused).
  void 读手指();
  void 步进(float dt) override;
  void 被攻击(int32_t n) override;
  float 冷却() const override;
  void 更新玩家装备();

 private:
  bool 单击_ = false;  // pressed and released within this frame: fires at most once
};
