#include "battle/unit_labels.h"

#include <algorithm>

#include "battle/projectile.h"
#include "platform/ui/hit_box.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace 战斗标签 {
namespace {

struct 配色 {
  plat::Color 底, 边, 字;
  float 字号;
};

配色 配色表(种类 k) {
  switch (k) {
    case 种类::僵尸: return {{0.26f, 0.11f, 0.10f, 0.94f}, {0.79f, 0.29f, 0.23f, 1}, {0.96f, 0.80f, 0.76f, 1}, 34};
    case 种类::领主: return {{0.36f, 0.08f, 0.08f, 0.97f}, {0.85f, 0.64f, 0.25f, 1}, {1.00f, 0.86f, 0.50f, 1}, 42};
    case 种类::敌方幸存者: return {{0.30f, 0.20f, 0.08f, 0.94f}, {0.85f, 0.55f, 0.20f, 1}, {1.00f, 0.86f, 0.62f, 1}, 34};
    case 种类::队友: return {{0.10f, 0.20f, 0.32f, 0.94f}, {0.36f, 0.62f, 0.86f, 1}, {0.82f, 0.91f, 1.00f, 1}, 34};
    case 种类::玩家: return {{0.12f, 0.26f, 0.14f, 0.96f}, {0.37f, 0.75f, 0.35f, 1}, {0.90f, 1.00f, 0.86f, 1}, 38};
  }
  return {};
}

float 文字宽(plat::Node& n) { return plat::Layout::sizesOf(n, 0).preferred; }

// A fighter's plate and a shot's box are their hit boxes, so they are sized by the text as the
// tables write it: a battle plays out the same in every language. A longer translation shrinks
// to fit the plate instead.
float 原文宽(plat::Node& n, plat::Text& t) {
  const bool 译 = t.translate;
  t.translate = false;
  const float w = 文字宽(n);
  t.translate = 译;
  return w;
}

// Reuses a box the label already has, so setting a label up again changes its layers without
// adding a second box.
void 配上碰撞盒(plat::Node& n, std::uint32_t layer, std::uint32_t mask) {
  auto* box = n.get<plat::HitBox>();
  if (!box) box = n.add<plat::HitBox>();
  box->layer = layer;
  box->mask = mask;
}

}  // namespace

void 设单位(plat::Node& 标签, const std::string& 名字, 种类 k) {
  配色 c = 配色表(k);
  if (auto* 边 = 标签.get<plat::Image>()) 边->color = c.边;
  if (auto* 底n = 标签.find("底"))
    if (auto* 底 = 底n->get<plat::Image>()) 底->color = c.底;
  // Whose health it is, at a glance: green on our side, red on theirs.
  const bool 我方 = k == 种类::队友 || k == 种类::玩家;
  if (auto* 血n = 标签.find("血条"))
    if (auto* 血 = 血n->get<plat::Image>()) 血->color = 我方 ? plat::Color{0.37f, 0.75f, 0.35f, 1} : plat::Color{0.85f, 0.28f, 0.23f, 1};
  float w = 0;
  if (auto* 名n = 标签.find("名字"))
    if (auto* t = 名n->get<plat::Text>()) {
      t->setText(名字);
      t->fontSize = c.字号;
      t->color = c.字;
      t->bold = k == 种类::领主 || k == 种类::玩家;
      t->overflow = plat::Text::Overflow::Shrink;
      t->minShrinkSize = c.字号 * 0.6f;
      w = 原文宽(*名n, *t);
    }
  auto& r = 标签.rect();
  r.setWidth(std::max(120.0f, w + 32));
  if (k == 种类::领主) r.setHeight(r.size().y + 12);
  // Fighters are found by the shots of the other side; among themselves they test nothing.
  int32_t 阵营 = 我方 ? 1 : 0;
  配上碰撞盒(标签, 攻击文本::阵营层(阵营), 0);
}

void 设射击(plat::Node& 标签, const std::string& 文字, int32_t 阵营) {
  auto* t = 标签.get<plat::Text>();
  if (t) {
    t->setText(文字);
    t->color = 阵营 == 1 ? plat::Color{1.0f, 0.85f, 0.40f, 1} : plat::Color{1.0f, 0.45f, 0.40f, 1};
  }
  auto& r = 标签.rect();
  if (t) r.setWidth(std::max(36.0f, 原文宽(标签, *t) + 8));
  配上碰撞盒(标签, 攻击文本::射击层, 攻击文本::阵营层(阵营 == 0 ? 1 : 0));
}

float 设伤害(plat::Node& 标签, int32_t 伤害, int32_t 受伤阵营) {
  auto* t = 标签.get<plat::Text>();
  if (!t) return 标签.rect().size().x;
  t->setText(std::to_string(伤害));
  t->color = 受伤阵营 == 0 ? plat::Color{1.0f, 0.93f, 0.70f, 1} : plat::Color{1.0f, 0.40f, 0.34f, 1};
  return 文字宽(标签);
}

}  // namespace 战斗标签
