#include "battle/survivor_unit.h"

#include <algorithm>

#include "battle/battle.h"
#include "core/format.h"
#include "core/sound.h"
#include "data/context.h"
#include "world/combat.h"
#include "world/game_in_play.h"
#include "world/player.h"

namespace {

// Weapons above 401 have a sound of their own; the hand-held ones are silent.
void 武器音效(const 道具* w) {
  if (w && w->索引 > 401) 音效::单例().播放音效(格式化("远程武器音效/{0}", w->索引));  // resource: 远程武器音效/{道具.索引 类别=武器 索引>401}
}

}  // namespace

void 队友单位::初始化(战斗& b, int32_t 阵营, std::shared_ptr<::npc> 记录) {
  npc = std::move(记录);
  单位::初始化(b, 阵营);
  武器 = npc->武器;
  防具 = npc->防具;
  伤害 = 武器 ? 武器->伤害 : 0;
  防御 = 防具 ? 防具->防御 : 0;
  // A hostile survivor's reach is capped, in the weapon's record itself.
  if (阵营 == 0 && 武器 && 武器->射程 > 敌方射程上限) 武器->射程 = static_cast<int32_t>(敌方射程上限);
  射程 = 武器 ? static_cast<float>(武器->射程) : 0;
}

float 队友单位::冷却() const { return 所属阵营 == 0 ? 敌方攻击间隔 : (武器 ? 武器->冷却 : 1.0f); }

void 队友单位::步进(float dt) {
  if (!运行中() || 已倒下()) return;
  if (所属阵营 == 0) 敌方行动(dt);
  else 友方行动(dt);
}

void 队友单位::开火() {
  武器音效(武器.get());
  std::string 文字 = 武器 && !武器->飞行文字.empty() ? 武器->飞行文字 : 默认飞行文字;
  射向敌人(文字, 武器 ? 武器->飞行速度 : 0);
}

void 队友单位::敌方行动(float dt) {
  敌人 = 选择距离最近的敌人(1);
  单位* e = 敌人.get();
  if (!e) return;
  if (!判断敌人是否在攻击范围内()) {
    移向(e->位置(), dt * static_cast<float>(npc->移速));
    return;
  }
  if (攻击倒计时 > 0) {
    攻击倒计时 -= dt;
    更新冷却条();
    return;
  }
  攻击倒计时 = 敌方攻击间隔;
  更新冷却条();
  开火();
}

void 队友单位::友方行动(float dt) {
  敌人 = 选择距离最近的敌人(0);
  // Walk up into the slot first; an ally never chases.
  auto& r = node().rect();
  if (r.anchoredPosition.sqrLength() > 1e-10f) {
    plat::Vec2 at = r.anchoredPosition;
    float len = at.length();
    float step = dt * static_cast<float>(npc->移速);
    r.anchoredPosition = len <= step ? plat::Vec2{0, 0} : at - at * (step / len);
    return;
  }
  if (!敌人) return;
  if (攻击倒计时 > 0) {
    攻击倒计时 -= dt;
    更新冷却条();
    return;
  }
  if (!判断敌人是否在攻击范围内()) return;
  攻击倒计时 = 冷却();
  更新冷却条();
  开火();
}

void 队友单位::被攻击(int32_t n) {
  if (已倒下() || !所在战斗) return;
  int32_t d = 行动::受到伤害(n, 防御);
  npc->血量 -= d;
  更新血条();
  掉血动画(d);
  if (npc->血量 > 0) return;
  倒下();
  if (所属阵营 == 0) {
    if (auto p = 对局::单例().玩家()) 爆出道具(行动::幸存者掉落(*p, *npc), true);
    if (所在战斗->敌人倒下(行动::战斗结果::幸存者全灭)) return;
  }
  // A fallen ally drops nothing; its record keeps its wounds and it leaves the party at the end.
  移除();
}

void 队友单位::更新血条() {
  if (npc) 设血条(npc->血量, npc->血量上限);
}
