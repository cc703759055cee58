/*
 * Runs a zombie fighter on top of 单位. Each step picks the nearest camp 1 unit afresh, then shoots
 * if it is in range or walks toward it. Hits lower the health in the shared record, and the one
 * that empties it settles drops and the battle's end.
 */
#include "battle/zombie_unit.h"

#include <algorithm>

#include "battle/battle.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "world/combat.h"
#include "world/game_in_play.h"
#include "world/player.h"

void 僵尸单位::初始化(战斗& b, int32_t 阵营, std::shared_ptr<::僵尸> 记录) {
  // Stored before the base call, which already draws the health bar through the 更新血条 override and
  // needs the record.
  僵尸 = std::move(记录);
  单位::初始化(b, 阵营);
  伤害 = 僵尸->伤害;
  防御 = 僵尸->防御;
  // The cap is written into the record, so it stays.
  if (僵尸->射程 > 射程上限) 僵尸->射程 = static_cast<int32_t>(射程上限);
  射程 = static_cast<float>(僵尸->射程);
}

void 僵尸单位::步进(float dt) {
  if (!运行中() || 已倒下()) return;
  敌人 = 选择距离最近的敌人(1);
  单位* e = 敌人.get();
  if (!e) return;
  if (判断敌人是否在攻击范围内()) {
    if (攻击倒计时 <= 0) {
      攻击倒计时 = 攻击间隔;
      射向敌人(僵尸->飞行文字.empty() ? 默认飞行文字 : 僵尸->飞行文字, 僵尸->飞行速度);
    } else {
      // Runs down only while a target is in range; walking keeps the remaining wait.
      攻击倒计时 -= dt;
    }
    更新冷却条();
    return;
  }
  移向(e->位置(), dt * static_cast<float>(僵尸->移速));
}

void 僵尸单位::被攻击(int32_t n) {
  // A zombie that already fell takes no second death (and drops nothing twice).
  if (已倒下() || !所在战斗) return;
  音效::单例().播放音效(格式化("僵尸挨打音效/僵尸受攻击{0}", 方法::单例().随机数(1, 7)));  // resource: 僵尸挨打音效/僵尸受攻击{1..7}
  int32_t d = 行动::受到伤害(n, 防御);
  僵尸->血量 -= d;
  更新血条();
  掉血动画(d);
  if (僵尸->血量 > 0) return;
  音效::单例().播放音效(格式化("僵尸死亡音效/僵尸死亡{0}", 方法::单例().随机数(1, 6)));  // resource: 僵尸死亡音效/僵尸死亡{1..6}
  倒下();
  if (auto p = 对局::单例().玩家()) {
    auto 掉落 = 行动::僵尸掉落(*p, *僵尸);
    // Must come before 移除, as the icons start from this node's position.
    if (掉落.second > 0) 爆出道具({掉落}, false);
  }
  // On true the label stays on the field, fallen but not destroyed.
  if (所在战斗->敌人倒下(行动::战斗结果::僵尸全灭)) return;
  移除();
}

void 僵尸单位::更新血条() {
  if (僵尸) 设血条(僵尸->血量, 僵尸->血量上限);
}
