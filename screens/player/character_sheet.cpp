#include "screens/player/character_sheet.h"

#include <stdexcept>

#include "core/ads.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "world/character.h"

namespace {

struct 介绍条 {
  const char* 字段;
  const char* 介绍;
};
constexpr 介绍条 介绍表[] = {
    {"近战", "装备近战武器需要满足近战技能条件。\n提升近战武器攻击力。\n提升防具防御力。"},
    {"探索", "获得物品时概率出现暴击，获得2倍，3倍，\n5倍，10倍或者100倍，探索技能越高，收\n益越高。"},
    {"烹饪", "烹饪食物时，增加高级套餐产出概率。"},
    {"手工", "武器工作台，防具工作台制作时，增加合\n成高级道具的概率。\n增加维修载具时修复的耐久。"},
    {"社交", "与npc交易时获得更多优惠。"},
    {"射击", "装备远程武器需要满足射击技能条件。\n提升远程武器攻击力。"},
    {"后勤", "增加背包容量。"},
    {"医疗", "药品工作台制作药品时，增加合成高级医\n疗用品的概率。\n增加使用医疗道具时的恢复量。"},
    {"驾驶", "装备载具需要满足驾驶技能条件。\n降低冲撞尸潮时的耐久损失。"},
    {"研究", "升级工作台时降低建材消耗。"},
};

template <class T>
T& 子组件(plat::Node& 行, const char* 路径) {
  plat::Node* n = 行.find(路径);
  T* c = n ? n->get<T>() : nullptr;
  if (!c)
    throw std::runtime_error(std::string("template \"") + 玩家属性::属性行模板 + "\" lacks \"" + 路径 + "\"");
  return *c;
}

}  // namespace

std::string 玩家属性::属性介绍(const std::string& 字段) {
  for (const auto& e : 介绍表)
    if (字段 == e.字段) return e.介绍;
  return {};
}

void 玩家属性::初始化() {
  更新等级文本();
  更新强化点文本();
  初始化属性();
  获取对象("属性介绍面板").rect().anchoredPosition = 隐藏位置;
}

void 玩家属性::更新等级文本() {
  auto p = 资源::单例().玩家();
  if (!p || !p->等级) return;
  const auto& lv = *p->等级;
  获取组件<plat::Text>("等级")->setText(
      lv.等级 >= 满级 ? 格式化("等级：{0}({1}/{2})", lv.等级, p->强化点(), "已满级")
                      : 格式化("等级：{0}({1}/{2})", lv.等级, p->强化点(), lv.最大强化点));
}

void 玩家属性::更新强化点文本() {
  auto p = 资源::单例().玩家();
  if (!p) return;
  获取组件<plat::Text>("强化点")->setText(格式化("可分配点：{0}", p->可用强化点()));
}

void 玩家属性::初始化属性() {
  auto& 列表 = 获取对象("属性列表");
  方法::单例().清理(列表, 0);
  for (size_t i = 0; i < 属性展示名称.size(); ++i) {
    auto 行 = 方法::单例().加载<plat::NodePtr>(属性行模板);
    if (!行) throw std::runtime_error(std::string("template \"") + 属性行模板 + "\" not found");
    行->setName(属性顺序名称[i]);  // rows by their field, so a path can name one
    行->setParent(&列表);
    行->rect().localScale = {1, 1};
    更新属性(属性展示名称[i], 属性顺序名称[i], *行);
  }
}

void 玩家属性::更新属性(const std::string& s1, const std::string& s2, plat::Node& o) {
  画行(s1, s2, o);
  plat::ComponentRef<玩家属性> self(this);
  子组件<plat::Button>(o, "文本").onClick([self, s2] {
    if (auto* p = self.get()) p->显示介绍(s2);
  });
  子组件<plat::Button>(o, "文本/按钮").onClick([self, s1, s2, 行 = o.ref()] {
    if (auto* p = self.get()) p->加点(s1, s2, 行);
  });
}

void 玩家属性::画行(const std::string& s1, const std::string& s2, plat::Node& o) {
  auto p = 资源::单例().玩家();
  const int32_t* v = p ? p->整数字段(s2) : nullptr;
  子组件<plat::Text>(o, "文本").setText(格式化("{0}：{1}", s1, v ? *v : 0));
}

void 玩家属性::显示介绍(const std::string& 字段) {
  音效::单例().播放音效("按钮音效/按钮");
  获取组件<plat::Text>("属性介绍文本")->setText(属性介绍(字段));
  获取对象("属性介绍面板").rect().anchoredPosition = 显示位置;
}

void 玩家属性::加点(const std::string& s1, const std::string& s2, plat::NodeRef 行) {
  auto p = 资源::单例().玩家();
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
      auto p = 资源::单例().玩家();
      if (!p) return;
      行动::广告加点(*p);
      if (auto* s = self.get()) s->更新强化点文本();
    });
  }
}
