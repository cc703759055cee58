#include "battle/battle.h"

#include <algorithm>

#include "battle/damage_text.h"
#include "battle/defeat.h"
#include "battle/player_unit.h"
#include "battle/projectile.h"
#include "battle/survivor_unit.h"
#include "battle/unit.h"
#include "battle/unit_labels.h"
#include "battle/zombie_unit.h"
#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/base/settings.h"
#include "platform/templates/templates.h"
#include "platform/ui/hit_box.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/combat.h"
#include "world/game_in_play.h"
#include "world/interior.h"
#include "world/location.h"
#include "world/notices.h"
#include "world/player.h"

namespace {

std::string 槽名(int n) { return 格式化("玩家刷新点{0}", n); }

}  // namespace

plat::Node& 战斗::战场() const { return 获取对象("战场容器"); }

// Keeps the layers only if both sets are complete and alive. If one layer is lost, both sets are
// destroyed and built again, because new shot layers added alone would draw over the old damage
// layers.
void 战斗::建层() {
  auto 齐 = [](const std::vector<plat::NodeRef>& 层) {
    return 层.size() == 层数 && std::all_of(层.begin(), 层.end(), [](const plat::NodeRef& n) { return n.alive(); });
  };
  if (齐(射击层_) && 齐(伤害层_)) return;
  for (auto* 层 : {&射击层_, &伤害层_})
    for (auto& n : *层)
      if (auto* x = n.get()) x->destroy();
  射击层_.clear();
  伤害层_.clear();
  // Shot layers first, so the damage numbers draw over the shots.
  for (auto [层, 名] : {std::pair{&射击层_, "射击层"}, std::pair{&伤害层_, "伤害层"}})
    for (int i = 0; i < 层数; ++i) {
      auto n = plat::Node::create(格式化("{0}{1}", 名, i));
      n->setParent(&战场());
      n->rect().stretch();
      层->push_back(n->ref());
    }
}

// Hands out the layers in turn, so successive shots spread over them. 建层 has to run first, since
// the reference to a destroyed layer is empty.
plat::Node& 战斗::射击层() {
  建层();
  return *射击层_[射击轮_++ % 层数].get();
}

plat::Node& 战斗::伤害层() {
  建层();
  return *伤害层_[伤害轮_++ % 层数].get();
}

plat::Node& 战斗::入口(int n) const {
  auto* p = 获取对象("敌人刷新点").find(格式化("敌人刷新点{0}", n));
  if (!p) throw 界面名称错误("the battle has no entry point 敌人刷新点" + std::to_string(n));
  return *p;
}

plat::Node& 战斗::槽位(int n) const {
  auto* p = 获取对象("玩家刷新点").find(槽名(n));
  if (!p) throw 界面名称错误("the battle has no slot " + 槽名(n));
  return *p;
}

// Camp 0 is the enemy side, and any other number maps to the player's side. 登记单位 uses the same
// mapping, so a unit is found where it was put.
const std::vector<plat::ComponentRef<单位>>& 战斗::阵营单位(int32_t 阵营) { return 阵营_[阵营 == 0 ? 0 : 1]; }

void 战斗::登记单位(单位& u) { 阵营_[u.所属阵营 == 0 ? 0 : 1].push_back(&u); }

void 战斗::onStart() {
  监听(记录事件::装备已变, this, &战斗::更新装备);
}

void 战斗::初始化(int32_t 类型) {
  auto p = 对局::单例().玩家();
  if (p) p->战斗收获 = {};
  战斗类型 = 类型;
  僵尸列表.clear();
  敌人列表.clear();
  音效::单例().播放背景音乐(背景音乐);
  if (p) {
    if (类型 == 行动::战斗种类::幸存者) 敌人列表 = 行动::敌人队列(*p);
    else 僵尸列表 = 行动::僵尸队列(*p, 类型);
  }
  已暂停 = false;
  背包_ = 背包状态::无;
  背包节点_ = {};
  速度 = 设定速度();
  显示速度();
  上阵敌人数量 = 0;
  待命敌人数量 = static_cast<int32_t>(类型 == 行动::战斗种类::幸存者 ? 敌人列表.size() : 僵尸列表.size());
  更新装备();
  显示对手();
  清空战场();
  上阵队友索引累计 = 0;
  僵尸刷新倒计时 = 0;
  玩家队伍 = {};
  玩家单位进入战场();
  玩家队友进入战场();
  游戏开始 = true;
  结果已开_ = false;
  设文本(*this, "暂停文本", "暂停");
  更新敌人数量();
  显示();
}

void 战斗::显示对手() {
  auto p = 对局::单例().玩家();
  const bool 有领主 = 战斗类型 == 行动::战斗种类::尸潮 && p && p->遭遇尸潮 && p->遭遇尸潮->存在领主;
  const char* 图 = 战斗类型 == 行动::战斗种类::幸存者 ? "图片/卡牌/幸存者"
                   : 有领主                          ? "图片/卡牌/尸潮boss"
                                                     : "图片/卡牌/尸潮";
  if (auto* img = 获取组件<plat::Image>("场景图")) img->setSprite(图);
  if (auto* haze = 获取组件<plat::Image>("远方"))
    haze->color = 战斗类型 == 行动::战斗种类::幸存者 ? plat::Color{0.23f, 0.18f, 0.08f, 0.19f} : plat::Color{0.23f, 0.10f, 0.09f, 0.19f};
}

void 战斗::清空战场() {
  for (int n = 0; n < 入口数; ++n) 入口(n).destroyChildren();
  for (int n = 0; n < 槽位数; ++n) 槽位(n).destroyChildren();
  阵营_[0].clear();
  阵营_[1].clear();
}

void 战斗::登记伤害文字(受伤文字& t) { 伤害文字_.push_back(&t); }

void 战斗::onUpdate(float dt) {
  for (auto& list : 阵营_)
    std::erase_if(list, [](const plat::ComponentRef<单位>& u) { return !u || u->node().isGone(); });
  // Damage numbers drift on while the battle is paused; at a higher pace they keep up with it,
  // so the field holds no more of them than at ×1.
  for (int i = 0, n = 游戏开始 ? 速度 : 1; i < n; ++i)
    std::erase_if(伤害文字_, [](const plat::ComponentRef<受伤文字>& t) { return !t || !t->步进(); });
  if (背包_ == 背包状态::开着 && !背包节点_.alive()) {
    背包_ = 背包状态::无;
    继续();
  }
  if (auto* 我 = 玩家()) 我->读手指();
  // The frame's own trigger phase follows the last step; the hits of the others are found
  // between them.
  for (int i = 0; i < 速度 && 游戏开始; ++i) {
    if (i > 0) plat::HitBox::runOverlaps();
    一步(dt);
  }
}

玩家单位* 战斗::玩家() const {
  auto at = 玩家队伍.find(玩家槽位);
  plat::Node* n = at != 玩家队伍.end() ? at->second.get() : nullptr;
  return n ? n->get<玩家单位>() : nullptr;
}

void 战斗::波次步进(float dt) {
  if (僵尸刷新倒计时 > 0) {
    僵尸刷新倒计时 -= dt;
    return;
  }
  僵尸刷新倒计时 = 波次间隔;
  if (战斗类型 == 行动::战斗种类::幸存者) 敌人单位进入战场();
  else 僵尸单位进入战场();
  玩家队友进入战场();
}

void 战斗::一步(float dt) {
  // What stands and flies before the step, in the order the frame itself steps them: what the
  // step brings in or fires moves from the next step on, as it would at ×1.
  std::vector<plat::ComponentRef<单位>> 单位们;
  std::vector<plat::ComponentRef<攻击文本>> 射击;
  auto 收 = [&](plat::Node& 点) {
    for (auto& c : 点.children())
      if (auto* u = c->get<单位>()) 单位们.push_back(u);
  };
  for (int n = 0; n < 入口数; ++n) 收(入口(n));
  for (int n = 0; n < 槽位数; ++n) 收(槽位(n));
  for (auto& c : 战场().children()) {
    if (auto* a = c->get<攻击文本>()) 射击.push_back(a);
    else
      for (auto& s : c->children())
        if (auto* a = s->get<攻击文本>()) 射击.push_back(a);
  }
  分开(dt);
  波次步进(dt);
  for (auto& u : 单位们)
    if (游戏开始 && u && !u->node().isGone()) u->步进(dt);
  for (auto& a : 射击)
    if (游戏开始 && a && !a->node().isGone()) a->步进(dt);
}

plat::Rect 战斗::场地() const {
  plat::Rect all = node().rect().worldRect();
  float bottom = 获取对象("装备栏").rect().worldRect().yMax();
  float top = 获取对象("顶栏").rect().worldRect().y;
  return {all.x, bottom, all.w, std::max(0.0f, top - bottom)};
}

plat::Vec2 战斗::场内(plat::Vec2 中心, plat::Vec2 大小) const {
  plat::Rect f = 场地();
  auto 夹 = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); };
  return {夹(中心.x, f.x + 边距 + 大小.x / 2, f.xMax() - 边距 - 大小.x / 2),
          夹(中心.y, f.y + 边距 + 大小.y / 2, f.yMax() - 边距 - 大小.y / 2)};
}

void 战斗::放进场地(plat::Node& 标签) {
  auto& r = 标签.rect();
  r.setPosition(场内(r.position(), r.size()));
}

void 战斗::分开(float dt) {
  struct 站位 {
    单位* u;
    plat::Vec2 at, half, push;
  };
  std::vector<站位> 站;
  float 最宽 = 0;
  for (auto& ref : 阵营_[0]) {
    单位* u = ref.get();
    if (!u || u->已倒下() || u->node().isGone()) continue;
    plat::Vec2 half = u->node().rect().size() / 2;
    站.push_back({u, u->位置(), half, {}});
    最宽 = std::max(最宽, half.x);
  }
  if (站.empty()) return;
  // Swept along x: only labels that can meet in x are compared.
  std::sort(站.begin(), 站.end(), [](const 站位& a, const 站位& b) { return a.at.x < b.at.x; });
  for (size_t i = 0; i < 站.size(); ++i)
    for (size_t j = i + 1; j < 站.size() && 站[j].at.x - 站[i].at.x < 2 * 最宽 + 间隙; ++j) {
      plat::Vec2 d = 站[j].at - 站[i].at;
      float ox = 站[i].half.x + 站[j].half.x + 间隙 - std::abs(d.x);
      float oy = 站[i].half.y + 站[j].half.y + 间隙 - std::abs(d.y);
      if (ox <= 0 || oy <= 0) continue;
      // Apart along the shorter way out; two on one spot step aside from each other.
      plat::Vec2 v = std::abs(d.x) < 1 && std::abs(d.y) < 1 ? plat::Vec2{ox, 0}
                     : ox < oy                              ? plat::Vec2{d.x < 0 ? -ox : ox, 0}
                                                            : plat::Vec2{0, d.y < 0 ? -oy : oy};
      站[i].push = 站[i].push - v / 2;
      站[j].push = 站[j].push + v / 2;
    }
  // Our side stands where it stands; an enemy striking one of ours makes way by itself.
  struct 挡 {
    单位* u;
    plat::Vec2 at, half;
  };
  std::vector<挡> 我方;
  for (auto& ref : 阵营_[1]) {
    单位* u = ref.get();
    if (u && !u->已倒下() && !u->node().isGone()) 我方.push_back({u, u->位置(), u->node().rect().size() / 2});
  }
  // A share of the overlap each step, never all of it at once: they drift apart, not jump.
  const float 份 = std::min(1.0f, 分开快慢 * dt);
  for (size_t k = 0; k < 站.size(); ++k) {
    站位& s = 站[k];
    单位* e = s.u->敌人.get();
    if (e && e->已倒下()) e = nullptr;
    const plat::Vec2 mark = e ? e->位置() : plat::Vec2{};
    const float 距 = e ? (s.at - mark).length() : 0;
    const bool 够得着 = e && 距 <= s.u->射程;
    plat::Vec2 push = s.push;
    float 压目标 = 0;  // how far it stands on its own mark's label, in y
    for (const auto& a : 我方) {
      plat::Vec2 d = s.at - a.at;
      float ox = s.half.x + a.half.x + 间隙 - std::abs(d.x);
      float oy = s.half.y + a.half.y + 间隙 - std::abs(d.y);
      if (ox <= 0 || oy <= 0) continue;
      if (a.u != e || !够得着) continue;
      // Our label draws over theirs: it only has to clear the enemy's name, not its bars.
      const float 要 = d.y >= 0 ? 名字让开上 : 名字让开下;
      压目标 = std::max(0.0f, 要 - std::abs(d.y));
    }
    // One that is striking only steps round its mark, at the same distance: it never drifts
    // out of reach and never pushes back against the others. On its mark's label it steps
    // round towards above or below, where a label in reach leaves both names clear.
    if (够得着 && 距 > 1) {
      plat::Vec2 切{-(s.at.y - mark.y) / 距, (s.at.x - mark.x) / 距};
      push = 切 * (push.x * 切.x + push.y * 切.y);
      // In a crowd the others' pushes come first: parting them matters more.
      if (压目标 > 0 && s.push.length() < 0.01f) {
        const float dx = s.at.x - mark.x, dy = s.at.y - mark.y;
        const float 上 = std::abs(dy) > 0.5f ? (dy > 0 ? 1.0f : -1.0f) : 1.0f;
        push = push + 切 * ((dx < 0 ? -上 : 上) * 压目标);
      }
    } else if (够得着) {
      continue;
    } else if (e && 距 > 0) {
      // One on its way is never held back: a push away from its mark turns into a step aside,
      // round whoever is in front.
      plat::Vec2 向 = (mark - s.at) / 距;
      float 退 = push.x * 向.x + push.y * 向.y;
      if (退 < 0) {
        push = push - 向 * 退;
        plat::Vec2 侧{-向.y, 向.x};
        float 偏 = push.x * 侧.x + push.y * 侧.y;
        push = push + 侧 * ((偏 != 0 ? (偏 > 0) : (k % 2 == 0)) ? -退 : 退);
      }
    }
    if (push.length() < 0.01f) continue;
    plat::Vec2 to = s.at + push * 份;
    if (够得着) to = mark + (to - mark) * (距 / (to - mark).length());
    to = 场内(to, s.half * 2);
    if (够得着) {
      float now = (to - mark).length();
      if (now > s.u->射程) to = mark + (to - mark) * (s.u->射程 / now * 0.999f);
    }
    s.u->node().rect().setPosition(to);
  }
}

int 战斗::设定速度() { return std::clamp(plat::Settings::getInt(速度设置, 1), 1, 最高速度); }

void 战斗::切换速度() {
  速度 = 速度 % 最高速度 + 1;
  plat::Settings::setInt(速度设置, 速度);
  显示速度();
}

void 战斗::显示速度() { 设文本(*this, "速度文本", 格式化("×{0}", 速度)); }

void 战斗::继续() { 游戏开始 = !已暂停 && 背包_ == 背包状态::无 && !结果已开_; }

plat::Node* 战斗::生成对象(const std::string& 模板名, plat::Node& 容器, plat::Vec2 位置, const std::string& 标签) {
  auto n = plat::Templates::instance().instantiate("预制体/战斗/" + 模板名);
  n->setParent(&容器);
  auto& r = n->rect();
  r.anchoredPosition = 位置;
  r.localScale = {1, 1};
  // A template without a 名字 child, or without text on it, is spawned unlabelled.
  if (auto* t = n->find("名字") ? n->find("名字")->get<plat::Text>() : nullptr) t->setText(标签);
  return n.get();
}

void 战斗::僵尸单位进入战场() {
  for (int i = 0; i < 3; ++i) {
    int n = 方法::单例().随机数(0, 入口数 - 1);
    if (僵尸列表.empty()) continue;
    auto z = 僵尸列表.front();
    僵尸列表.erase(僵尸列表.begin());
    上阵敌人数量 += 1;
    待命敌人数量 -= 1;
    plat::Node* o = 生成对象("单位", 入口(n), {0, 0}, z->名字);
    bool 领主 = 战斗类型 == 行动::战斗种类::尸潮 && 是领主(z);
    战斗标签::设单位(*o, z->名字, 领主 ? 战斗标签::种类::领主 : 战斗标签::种类::僵尸);
    放进场地(*o);
    auto* u = o->add<僵尸单位>();
    u->初始化(*this, 0, z);
    o->setTag(单位::阵营标签(0));
    登记单位(*u);
    音效::单例().播放音效(格式化("僵尸出场音效/僵尸低吼出现{0}", 方法::单例().随机数(1, 3)));  // resource: 僵尸出场音效/僵尸低吼出现{1..3}
  }
  更新敌人数量();
}

bool 战斗::是领主(const std::shared_ptr<僵尸>& z) const {
  auto p = 对局::单例().玩家();
  return p && p->遭遇尸潮 && p->遭遇尸潮->存在领主 && p->遭遇尸潮->尸潮领主 == z;
}

void 战斗::敌人单位进入战场() {
  for (int n = 0; n < 入口数 && !敌人列表.empty(); ++n) {
    auto e = 敌人列表.front();
    敌人列表.erase(敌人列表.begin());
    上阵敌人数量 += 1;
    待命敌人数量 -= 1;
    plat::Node* o = 生成对象("单位", 入口(n), {0, 0}, e->名称);
    战斗标签::设单位(*o, e->名称, 战斗标签::种类::敌方幸存者);
    放进场地(*o);
    auto* u = o->add<队友单位>();
    u->初始化(*this, 0, e);
    o->setTag(单位::阵营标签(0));
    登记单位(*u);
  }
  更新敌人数量();
}

void 战斗::玩家队友进入战场() {
  auto p = 对局::单例().玩家();
  for (int n = 0; n < 槽位数; ++n) {
    std::string 名 = 槽名(n);
    auto [at, 新] = 玩家队伍.insert(名, plat::NodeRef{});
    if (plat::Node* 在 = at->second.get(); 在 && !在->isGone()) continue;
    if (!p || 上阵队友索引累计 >= static_cast<int32_t>(p->参战npc.size())) continue;
    auto it = p->参战npc.begin();
    std::advance(it, 上阵队友索引累计);
    上阵队友索引累计 += 1;
    auto 队友 = it->second;
    if (!队友) continue;
    plat::Node* o = 生成对象("单位", 槽位(n), {0, -队友入场距离}, 队友->名称);
    战斗标签::设单位(*o, 队友->名称, 战斗标签::种类::队友);
    auto* u = o->add<队友单位>();
    u->初始化(*this, 1, 队友);
    at->second = o->ref();
    o->setTag(单位::阵营标签(1));
    登记单位(*u);
  }
}

void 战斗::玩家单位进入战场() {
  plat::Node* o = 生成对象("单位", 槽位(7), {0, 0}, "玩家");
  战斗标签::设单位(*o, "玩家", 战斗标签::种类::玩家);
  auto* u = o->add<玩家单位>();
  u->初始化(*this, 1);
  玩家队伍.insert_or_assign(玩家槽位, o->ref());
  o->setTag(单位::阵营标签(1));
  登记单位(*u);
}

void 战斗::更新敌人数量() {
  设文本(*this, "敌人数量", 格式化("剩余敌人 {0}", std::max(0, 上阵敌人数量 + 待命敌人数量)));
}

bool 战斗::敌人倒下(int32_t 结果) {
  上阵敌人数量 -= 1;
  更新敌人数量();
  if (上阵敌人数量 != 0 || 待命敌人数量 != 0) return false;
  战斗结束(结果);
  return true;
}

void 战斗::战斗结束(int32_t 代码) {
  if (结果已开_) return;
  结果已开_ = true;
  游戏开始 = false;
  判断npc();
  auto p = 对局::单例().玩家();
  行动::通知::保存();
  if (代码 == 行动::战斗结果::阵亡) {
    关闭();
    return;
  }
  if (p && 战斗类型 == 行动::战斗种类::尸潮 && p->遭遇尸潮 && p->遭遇尸潮->存在领主)
    if (行动::领主被击败(*p)) 事件::单例().触发事件("弹条", std::string("新的地图已解锁"));
  打开结果(代码);
}

void 战斗::判断npc() {
  if (auto p = 对局::单例().玩家()) 行动::移除阵亡队友(*p);
}

void 战斗::打开结果(int32_t 代码) {
  // Three levels up: over the whole main screen, not inside its battle layer.
  plat::Node* 上层 = node().parent();
  for (int i = 0; i < 2 && 上层 && 上层->parent(); ++i) 上层 = 上层->parent();
  if (!上层) {
    关闭();
    return;
  }
  // The callback holds a node reference instead of a pointer to this panel, so it does nothing if
  // the panel has already gone.
  plat::NodeRef self = node().ref();
  面板注册表::打开("预制体/战斗/战斗胜利", *上层, std::to_string(代码), [self](面板*) {
    if (auto* n = self.get()) n->destroy();
  });
}

void 战斗::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称.empty()) return;
  if (名称 == "逃跑按钮") 逃跑();
  else if (名称 == "暂停按钮") {
    已暂停 = !已暂停;
    继续();
    设文本(*this, "暂停文本", 已暂停 ? "开始" : "暂停");
  } else if (名称 == "速度按钮") 切换速度();
  else if (名称 == "武器切换按钮") 打开背包("武器");
  else if (名称 == "防具切换按钮") 打开背包("防具");
}

void 战斗::逃跑() {
  if (结果已开_) return;
  结果已开_ = true;
  游戏开始 = false;
  if (auto p = 对局::单例().玩家()) 行动::清理npc(*p);
  行动::通知::保存();
  plat::Node* 父 = node().parent();
  if (!父) {
    关闭();
    return;
  }
  plat::NodeRef self = node().ref();
  打开面板<战斗失败>(战斗失败::模板, *父, [self](战斗失败* f) {
    if (f) f->初始化1(1);
    if (auto* n = self.get()) n->destroy();
  });
}

void 战斗::打开背包(const char* 方式) {
  plat::Node* 父 = node().parent();
  if (!父 || 背包开着()) return;
  // Nothing fights while the backpack covers the field, from the press until it is closed.
  背包_ = 背包状态::打开中;
  继续();
  plat::NodeRef self = node().ref();
  面板注册表::打开("预制体/背包/背包", *父, 方式, [this, self](面板* b) {
    if (!self.alive()) return;
    if (b) {
      背包节点_ = b->node().ref();
      背包_ = 背包状态::开着;
    } else {
      背包_ = 背包状态::无;
      继续();
    }
  });
}

void 战斗::更新装备() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const 道具& w = 行动::当前武器(*p);
  设文本(*this, "武器名称", w.名字);
  设文本(*this, "武器伤害", std::to_string(w.伤害));
  设文本(*this, "武器伤害2", std::to_string(行动::玩家伤害(*p, w)));
  设文本(*this, "武器耐久", 格式化("耐久：{0}/{1}", w.耐久, w.耐久上限));
  设文本(*this, "武器冷却", 格式化("冷却{0}s", w.冷却));
  const 道具& a = 行动::当前防具(*p);
  设文本(*this, "防具名称", a.名字);
  设文本(*this, "防具防御", std::to_string(a.防御));
  设文本(*this, "防具防御2", std::to_string(行动::玩家防御(*p, a)));
  设文本(*this, "防具耐久", 格式化("耐久：{0}/{1}", a.耐久, a.耐久上限));
}
