#include "screens/player/character_sheet.h"
#include "core/children.h"
#include "screens/player/skill_texts.h"

#include <stdexcept>

#include "core/ads.h"
#include "core/disabled_look.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "world/character.h"
#include "world/game_in_play.h"

namespace {

// The four stat maxima: what a point buys, and what running short of the stat costs.
struct 上限介绍条 {
  const char* 字段;
  const char* 介绍;
};
constexpr 上限介绍条 上限介绍表[] = {
    {"生命上限", "生命的上限。\n每加一点，上限加1，当前生命不变。\n生命耗尽，游戏就结束了。"},
    {"疲劳上限", "疲劳的上限。\n每加一点，上限加1，当前疲劳不变。\n疲劳不够时，欠下的会从生命里扣。"},
    {"饥饿上限", "饥饿的上限。\n每加一点，上限加1，当前饥饿不变。\n饥饿不够时，欠下的会从生命里扣。"},
    {"水分上限", "水分的上限。\n每加一点，上限加1，当前水分不变。\n水分不够时，欠下的会从生命里扣。"},
};

}  // namespace

std::string 玩家属性::属性介绍(const std::string& 字段) {
  for (const auto& e : 上限介绍表)
    if (字段 == e.字段) return e.介绍;
  return 技能介绍(字段);
}

void 玩家属性::初始化() {
  更新等级文本();
  更新强化点文本();
  初始化属性();
  获取对象("属性介绍面板").rect().anchoredPosition = 隐藏位置;
}

void 玩家属性::更新等级文本() {
  auto p = 对局::单例().玩家();
  if (!p || !p->等级) return;
  const auto& lv = *p->等级;
  获取组件<plat::Text>("等级")->setText(
      lv.等级 >= 满级 ? 格式化("等级：{0}({1}/{2})", lv.等级, p->强化点(), "已满级")
                      : 格式化("等级：{0}({1}/{2})", lv.等级, p->强化点(), lv.最大强化点));
}

void 玩家属性::更新强化点文本() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  获取组件<plat::Text>("强化点")->setText(格式化("可分配点：{0}", p->可用强化点()));
  更新加号();
}

// With no point left the "+" buttons show it, as on the new-game page.
void 玩家属性::更新加号() {
  auto p = 对局::单例().玩家();
  const bool 有点 = p && p->可用强化点() > 0;
  for (const auto& 行 : 获取对象("属性列表").children())
    if (auto* n = 行->find("文本/按钮"))
      设按钮可用(*n, 有点);
}

void 玩家属性::初始化属性() {
  auto& 列表 = 获取对象("属性列表");
  方法::单例().清理(列表, 清理范围::子节点);
  for (size_t i = 0; i < 属性展示名称.size(); ++i) {
    auto 行 = 方法::单例().加载<plat::NodePtr>(属性行模板);
    if (!行) throw std::runtime_error(std::string("template \"") + 属性行模板 + "\" not found");
    行->setName(属性顺序名称[i]);  // rows by their field, so a path can name one
    行->setParent(&列表);
    行->rect().localScale = {1, 1};
    更新属性(属性展示名称[i], 属性顺序名称[i], *行);
  }
  更新加号();
}

void 玩家属性::更新属性(const std::string& s1, const std::string& s2, plat::Node& o) {
  画行(s1, s2, o);
  plat::ComponentRef<玩家属性> self(this);
  子组件<plat::Button>(o, "文本", 玩家属性::属性行模板).onClick([self, s1, s2] {
    if (auto* p = self.get()) p->显示介绍(s1, s2);
  });
  子组件<plat::Button>(o, "文本/按钮", 玩家属性::属性行模板).onClick([self, s1, s2, 行 = o.ref()] {
    if (auto* p = self.get()) p->加点(s1, s2, 行);
  });
}

void 玩家属性::画行(const std::string& s1, const std::string& s2, plat::Node& o) {
  auto p = 对局::单例().玩家();
  const int32_t* v = p ? p->整数字段(s2) : nullptr;
  子组件<plat::Text>(o, "文本", 玩家属性::属性行模板).setText(格式化("{0}：{1}", s1, v ? *v : 0));
}

void 玩家属性::显示介绍(const std::string& 标签, const std::string& 字段) {
  音效::单例().播放音效("按钮音效/按钮");
  获取组件<plat::Text>("介绍标题")->setText(标签);  // the row's own label, as the player read it
  获取组件<plat::Text>("属性介绍文本")->setText(属性介绍(字段));
  获取对象("属性介绍面板").rect().anchoredPosition = 显示位置;
}

void 玩家属性::加点(const std::string& s1, const std::string& s2, plat::NodeRef 行) {
  auto p = 对局::单例().玩家();
  if (!p || !行动::分配强化点(*p, s2)) return;
  if (auto* o = 行.get()) 画行(s1, s2, *o);
  更新强化点文本();
}

void 玩家属性::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "关闭按钮") {
    // Closed, not only hidden: the roster opens a fresh sheet each time.
    关闭();
  } else if (名称 == "属性介绍面板") {
    获取对象("属性介绍面板").rect().anchoredPosition = 隐藏位置;
  } else if (名称 == "分配点增加") {
    // The reward may land after the sheet closed: the points are the player's all the same.
    Ads::PlayAd([self = plat::ComponentRef<玩家属性>(this)] {
      auto p = 对局::单例().玩家();
      if (!p) return;
      行动::广告加点(*p);
      if (auto* s = self.get()) s->更新强化点文本();
    });
  }
}
