#pragma once
// The fighters of a battle. Each is a label showing its name, with a health bar and a cooldown
// bar under it; its hit box is the label's rectangle. 单位 holds what all of them share (camp,
// target, cooldown, damage and defence, taking a hit's floating number, firing a shot); the
// zombie, the survivor (hostile or allied) and the player each decide how they move, aim and
// fall. Positions, ranges and speeds are canvas units (see battle/battle.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/scene/task.h"
#include "platform/ui/image.h"

class 战斗;

class 单位 : public plat::Behaviour {
 public:
  // How far from the centre a shot leaves, toward its mark.
  static constexpr float 出手距离 = 50;
  // Camp tags: "单位0" for the enemy side, "单位1" for the player's.
  static std::string 阵营标签(int32_t 阵营);

  int32_t 所属阵营 = 0;
  战斗* 所在战斗 = nullptr;
  plat::ComponentRef<plat::Image> 冷却条;
  plat::ComponentRef<plat::Image> 血条;
  float 攻击倒计时 = 0;
  plat::ComponentRef<单位> 敌人;
  int32_t 伤害 = 0;
  int32_t 防御 = 0;
  float 射程 = 0;

  // Where the unit stands, on the canvas.
  plat::Vec2 位置() const;
  // Fell in this battle (it takes no more hits).
  bool 已倒下() const { return 倒下_; }

  void 初始化(战斗& b, int32_t 阵营);
  // One step of battle time. The battle steps its units itself, once a frame or, at a higher
  // pace, several times (see 战斗::速度).
  virtual void 步进(float dt) {}
  virtual void 被攻击(int32_t n) = 0;
  // Seconds between two attacks: the cooldown bar shows 攻击倒计时 as a share of it.
  virtual float 冷却() const = 0;
  void 更新冷却条();
  // The player's life by default.
  virtual void 更新血条();

 protected:
  bool 运行中() const;
  // The health bar at 血量 of 上限.
  void 设血条(int32_t 血量, int32_t 上限);
  // Nearest live unit of a camp, or none; equal distances go to the one that entered first.
  单位* 选择距离最近的敌人(int32_t 阵营) const;
  bool 判断敌人是否在攻击范围内() const;
  // Moves toward a canvas point by at most 步长, never past it.
  void 移向(plat::Vec2 目标, float 步长);
  // One shot: from this unit toward 方向点 (canvas), removed once it is 距离 from 原点 (canvas).
  void 创建攻击文本(int32_t 阵营, int32_t 伤害值, const std::string& 文字, float 速度, float 距离,
                    plat::Vec2 方向点, plat::Vec2 原点);
  // An enemy's or ally's shot at 敌人: from this unit toward the target's centre; an enemy's
  // range counts from the target, an ally's from itself.
  void 射向敌人(const std::string& 文字, float 速度);
  void 掉血动画(int32_t d);
  // Icons of what dropped fly off: one per piece to the backpack (zombies) or one per kind
  // with its count to the main screen's backpack button (survivors).
  void 爆出道具(const std::vector<std::pair<int32_t, int32_t>>& 掉落, bool 按种类);
  void 倒下() { 倒下_ = true; }
  // Takes the unit off the field (the one whose death ends the battle stays).
  void 移除();

 private:
  bool 倒下_ = false;
  unsigned 伤害道_ = 0;
};
