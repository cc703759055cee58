#include "battle/player_unit.h"

#include <algorithm>

#include "battle/battle.h"
#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "data/context.h"
#include "platform/device/input.h"
#include "platform/ui/ui_events.h"
#include "world/combat.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/player.h"

void 玩家单位::初始化(战斗& b, int32_t 阵营) {
  所在战斗 = &b;
  更新玩家装备();
  单位::初始化(b, 阵营);
}

void 玩家单位::onStart() {
  记录事件::装备已变.监听(this, &玩家单位::更新玩家装备);
}

void 玩家单位::onDestroy() { 记录事件::装备已变.移除(this, &玩家单位::更新玩家装备); }

void 玩家单位::更新玩家装备() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const 道具& w = 行动::当前武器(*p);
  const 道具& a = 行动::当前防具(*p);
  伤害 = 行动::玩家伤害(*p, w);
  防御 = 行动::玩家防御(*p, a);
  射程 = static_cast<float>(w.射程);
}

float 玩家单位::冷却() const {
  auto p = 对局::单例().玩家();
  return p ? 行动::当前武器(*p).冷却 : 1.0f;
}

void 玩家单位::读手指() {
  // The finger is followed even while paused, so a release during the pause is not missed. A
  // press counts only when it does not start on a control; a tap (down and up within one frame)
  // still fires once.
  auto& in = plat::InputState::instance();
  bool 按下 = in.pointerPressed() && !plat::UiEvents::instance().controlAt(in.pointerPosition());
  if (in.pointerReleased() && !按下) 玩家点击屏幕中 = false;
  if (按下) 玩家点击屏幕中 = true;
  单击_ = 按下 && !in.pointerHeld();
  if (单击_ && !运行中()) {
    单击_ = false;
    玩家点击屏幕中 = false;
  }
}

void 玩家单位::步进(float dt) {
  if (!运行中()) return;
  if (攻击倒计时 > 0) {
    攻击倒计时 -= dt;
    更新冷却条();
  }
  auto p = 对局::单例().玩家();
  bool 开火 = 玩家点击屏幕中 && 攻击倒计时 <= 0 && p;
  if (单击_) {
    单击_ = false;
    玩家点击屏幕中 = false;
  }
  if (!开火) return;
  攻击倒计时 = 冷却();
  // The shot goes out with the weapon worn after this shot's wear (a broken one is replaced).
  行动::武器掉耐久(*p);
  更新玩家装备();
  const 道具& w = 行动::当前武器(*p);
  if (w.索引 > 401) 音效::单例().播放音效(格式化("远程武器音效/{0}", w.索引));  // resource: 远程武器音效/{道具.索引 类别=武器 索引>401}
  plat::Vec2 指向 = plat::InputState::instance().pointerPosition();
  创建攻击文本(1, 伤害, w.飞行文字, w.飞行速度, static_cast<float>(w.射程), 指向, 位置());
  更新冷却条();
}

void 玩家单位::被攻击(int32_t n) {
  auto p = 对局::单例().玩家();
  if (!p || !所在战斗 || 已倒下()) return;
  int32_t d = 行动::受到伤害(n, 防御);
  p->生命(std::clamp(p->生命(), 0, p->生命上限) - d);
  行动::防具掉耐久(*p, n, 防御);
  更新玩家装备();
  更新血条();
  掉血动画(d);
  if (std::clamp(p->生命(), 0, p->生命上限) <= 0) {
    倒下();
    所在战斗->战斗结束(行动::战斗结果::阵亡);
  }
}
