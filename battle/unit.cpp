#include "battle/unit.h"

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/damage_text.h"
#include "battle/fallen.h"
#include "battle/projectile.h"
#include "battle/unit_labels.h"
#include "core/format.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "data/context.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/player.h"

std::string 单位::阵营标签(int32_t 阵营) { return 格式化("单位{0}", 阵营); }

plat::Vec2 单位::位置() const { return node().rect().position(); }

bool 单位::运行中() const { return 所在战斗 && 所在战斗->游戏开始; }

void 单位::初始化(战斗& b, int32_t 阵营) {
  所属阵营 = 阵营;
  所在战斗 = &b;
  攻击倒计时 = 0;
  if (auto* n = node().find("冷却条")) 冷却条 = n->get<plat::Image>();
  if (auto* n = node().find("血条")) 血条 = n->get<plat::Image>();
  更新血条();
  更新冷却条();
}

void 单位::更新血条() {
  if (auto p = 对局::单例().玩家()) 设血条(p->生命(), p->生命上限);
}

void 单位::设血条(int32_t 血量, int32_t 上限) {
  if (!血条) return;
  // The limit is raised to at least 1 to avoid dividing by zero, and life below zero shows as an
  // empty bar.
  血条->fillAmount = std::clamp(static_cast<float>(血量) / static_cast<float>(std::max(上限, 1)), 0.0f, 1.0f);
}

void 单位::更新冷却条() {
  if (!冷却条) return;
  float c = 冷却();
  冷却条->fillAmount = c > 0 ? std::clamp(攻击倒计时 / c, 0.0f, 1.0f) : 0.0f;
}

单位* 单位::选择距离最近的敌人(int32_t 阵营) const {
  if (!所在战斗) return nullptr;
  plat::Vec2 at = 位置();
  单位* best = nullptr;
  float bestD = 0;
  for (const auto& ref : 所在战斗->阵营单位(阵营)) {
    单位* u = ref.get();
    if (!u || u == this || u->已倒下() || u->node().isGone()) continue;
    float d = (u->位置() - at).sqrLength();
    if (!best || d < bestD) {
      best = u;
      bestD = d;
    }
  }
  return best;
}

bool 单位::判断敌人是否在攻击范围内() const {
  单位* e = 敌人.get();
  if (!e) return false;
  return (e->位置() - 位置()).length() <= 射程;
}

void 单位::移向(plat::Vec2 目标, float 步长) {
  auto& r = node().rect();
  plat::Vec2 at = r.position();
  plat::Vec2 d = 目标 - at;
  float len = d.length();
  // The last step lands on the target instead of passing it: with 5 to go, a step of 2 covers 2/5
  // of the way, a step of 6 all of it.
  if (len <= 步长 || len == 0) r.setPosition(目标);
  else r.setPosition(at + d * (步长 / len));
}

void 单位::创建攻击文本(int32_t 阵营, int32_t 伤害值, const std::string& 文字, float 速度, float 距离,
                        plat::Vec2 方向点, plat::Vec2 原点) {
  if (!所在战斗) return;
  auto shot = plat::Templates::instance().instantiate("预制体/战斗/攻击文本");
  shot->setParent(&所在战斗->射击层());
  auto& r = shot->rect();
  r.localScale = {1, 1};
  // It leaves from the label's edge on the way to its mark, not from over the name.
  plat::Vec2 起点 = 位置();
  plat::Vec2 向 = 方向点 - 起点;
  float 长 = 向.length();
  if (长 > 0) 起点 = 起点 + 向 * (std::min(出手距离, 长) / 长);
  r.setPosition(起点);
  战斗标签::设射击(*shot, 文字, 阵营);
  shot->add<攻击文本>()->初始化(*所在战斗, 阵营, 伤害值, 速度, 距离, 方向点, 原点);
}

void 单位::射向敌人(const std::string& 文字, float 速度) {
  单位* e = 敌人.get();
  if (!e) return;
  plat::Vec2 目标 = e->位置();
  // An enemy's shot counts its range from the target, an ally's from the ally.
  plat::Vec2 原点 = 所属阵营 == 0 ? 目标 : 位置();
  创建攻击文本(所属阵营, 伤害, 文字, 速度, 射程, 目标, 原点);
}

void 单位::掉血动画(int32_t d) {
  if (!所在战斗) return;
  auto t = plat::Templates::instance().instantiate("预制体/战斗/受伤文本");
  t->setParent(&node());
  t->rect().anchoredPosition = {0, 0};
  t->rect().localScale = {1, 1};
  float w = 战斗标签::设伤害(*t, d, 所属阵营);
  // Off the label, never over the name, on the side away from the fight (above an enemy,
  // below one of ours); hits in a row take turns in three lanes so they do not print over
  // each other; and the whole drift (100 right, 25 up) stays in the field.
  static constexpr float 道[] = {0, -46, 46};
  plat::Vec2 大小{w, t->rect().size().y};
  // A label against the top or bottom of the field has its numbers on the other side.
  const float 离 = node().rect().size().y / 2 + 大小.y / 2 + 4;
  const float 道x = 道[伤害道_++ % 3];
  const plat::Vec2 全程{100, 25};
  auto 放 = [&](bool 上) {
    plat::Vec2 起 = 位置() + plat::Vec2{道x, 上 ? 离 : -离 - 全程.y};
    return 所在战斗->场内(起 + 全程 / 2, 大小 + 全程) - 全程 / 2;
  };
  plat::Vec2 到 = 放(所属阵营 == 0);
  if (std::abs(到.y - 位置().y) < 离 - 1) 到 = 放(所属阵营 != 0);
  t->rect().setPosition(到);
  t->add<受伤文字>()->初始化(*所在战斗);
}

void 单位::移除() {
  倒下_ = true;
  if (所在战斗) 倒下残影::留下(node(), 所在战斗->射击层());
  node().destroy();
}

namespace {

// Shows the icons one every 0.1 s from the drop point, then removes the point.
plat::Task 生成道具携程(plat::NodeRef 点引用, std::vector<std::pair<int32_t, int32_t>> 掉落, bool 按种类) {
  for (auto [键, 件数] : 掉落) {
    int 个数 = 按种类 ? 1 : 件数;
    for (int i = 0; i < 个数; ++i) {
      plat::Node* at = 点引用.get();
      plat::Node* 目标 = UI::单例().背包父级.get();
      if (!at || !目标) co_return;
      auto icon = plat::Templates::instance().instantiate("预制体/战斗/爆出道具");
      icon->setParent(at);
      icon->rect().anchoredPosition = {0, 0};
      icon->rect().localScale = {1, 1};
      if (auto* img = icon->get<plat::Image>()) {
        img->setSprite(格式化("图片/{0}", 键));  // resource: 图片/{道具.索引}
        img->setNativeSize();
      }
      if (auto* n = icon->find("数量文本"))
        if (auto* t = n->get<plat::Text>()) t->setText(按种类 && 件数 > 1 ? 格式化("×{0}", 件数) : std::string());
      icon->setParent(目标, true);
      icon->rect().localScale = {1, 1};
      icon->add<图标移动>()->初始化();
      co_await plat::等待秒{0.1f};
    }
  }
  if (auto* at = 点引用.get()) at->destroy();
}

}  // namespace

void 单位::爆出道具(const std::vector<std::pair<int32_t, int32_t>>& 掉落, bool 按种类) {
  if (!所在战斗 || 掉落.empty()) return;
  auto 点 = plat::Templates::instance().instantiate("预制体/战斗/道具生成点");
  点->setParent(&node());
  点->rect().anchoredPosition = {0, 0};
  点->rect().localScale = {1, 1};
  点->setParent(&所在战斗->战场(), true);
  // The icons are the battle's task, not this unit's: a fallen unit leaves the field at once,
  // and everything it dropped should still be seen flying off.
  所在战斗->startTask(生成道具携程(点->ref(), 掉落, 按种类));
}
