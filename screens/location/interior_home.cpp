// 据点内页面, the home's side: the fixture cards (plot, rain collector, brewing vat, the three
// workbenches) with their cycle buttons and upgrades, and the kitchen overlay with its tiers.

#include <stdexcept>
#include <vector>

#include "core/format.h"
#include "core/children.h"
#include "core/disabled_look.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "data/fixed.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/location/interior.h"
#include "world/game_in_play.h"
#include "world/kitchen.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/workshop.h"

namespace {

std::shared_ptr<玩家> 当前玩家() { return 对局::单例().玩家(); }

// The label of an action button (and the name scripts press it by).
void 设按钮文字(plat::Node& b, const std::string& s) {
  b.setName(s);
  if (auto* n = b.find("文本"); n && n->get<plat::Text>()) n->get<plat::Text>()->setText(s);
}

plat::Text* 文本(plat::Node& n, const char* 路径) { return &子组件<plat::Text>(n, 路径, 据点内页面::档位模板); }

// A fixture's time of the next level, or "已满级" at the top.
std::string 下一级时间(const 据点2& r, int32_t 工作台等级::*时间) {
  auto 新 = 行动::下一等级(r);
  return 新 ? 格式化("{0}h", (*新).*时间) : std::string("已满级");
}

std::string 增益文本(const std::string& 头, const 行动::菜肴概率& 增益) {
  return 头 + 格式化("普通套餐：<color=#43ff2a>+{0}</color>\n", 百分比(增益[2])) +
         格式化("精品套餐：<color=#43ff2a>+{0}</color>\n", 百分比(增益[3])) +
         格式化("豪华套餐：<color=#43ff2a>+{0}</color>\n", 百分比(增益[4]));
}

constexpr const char* 菜肴标签[行动::菜肴等级数] = {"一坨糊糊", "简陋套餐", "普通套餐", "精品套餐", "豪华套餐"};

}  // namespace

// ---- card texts ----

std::string 据点内页面::设施介绍(const 据点2& r) const {
  if (!卡牌类型::是工作台(r.类型) || !r.工作台) return {};
  const auto& w = *r.工作台;
  auto p = 当前玩家();
  const bool 满级 = !行动::下一等级(r);
  const std::string U = 满级 ? std::string("已满级") : 格式化("{0}建材", p ? 行动::升级所需建材(*p, r) : w.计算后升级材料());
  const std::string 头 = 格式化("等级：{0}\n升级：{1}\n", w.等级, U);
  switch (r.类型) {
    case 卡牌类型::种植: return 头 + 格式化("布置时间：{0}h\n生长时间：{1}h\n产出：{2}食材", w.布置时间, w.生长时间, w.产出);
    case 卡牌类型::雨水收集:
      return 头 + 格式化("布置时间：{0}h\n采集时间：{1}h\n产出：{2}纯净水", w.布置时间, w.采集时间, w.产出);
    case 卡牌类型::武器台:
    case 卡牌类型::防具台:
    case 卡牌类型::药品台: {
      const char* 材料 = r.类型 == 卡牌类型::武器台 ? "武器零件" : r.类型 == 卡牌类型::防具台 ? "防具零件" : "药品材料";
      return 头 + 格式化("制作时间：{0}h\n下一等级：{1}\n消耗：{2}", w.制作时间, 下一级时间(r, &工作台等级::制作时间),
                         格式化("{0}{1}", w.消耗, 材料));
    }
    case 卡牌类型::酿酒:
      return 头 + 格式化("发酵时间：{0}h\n下一等级：{1}\n消耗：{2}食材", w.发酵时间, 下一级时间(r, &工作台等级::发酵时间),
                         w.消耗);
    case 卡牌类型::厨房: {
      std::string s = 头;
      if (w.等级 < 1) s += "1级解锁普通食材烹饪\n";
      if (w.等级 < 2) s += "2级解锁优质食材烹饪\n";
      if (w.等级 < 3) s += "3级解锁奢侈食材烹饪\n";
      return s;
    }
    default: return {};
  }
}

// ---- card buttons ----

void 据点内页面::生成设施按钮(const std::shared_ptr<据点2>& r, plat::Node& o) {
  if (!卡牌类型::是工作台(r->类型) || !r->工作台) return;
  plat::Node& 父 = *o.find("背景/按钮列表");
  const plat::NodeRef 卡 = o.ref();
  switch (r->类型) {
    case 卡牌类型::种植:
    case 卡牌类型::雨水收集:
    case 卡牌类型::酿酒:
      生成交互按钮(
          父, "布置",
          [this, r](plat::Node& b) {
            更新据点按钮状态(*r, b);
            设按钮可用(b, r->可以使用());
          },
          [this, r, 卡](plat::Node& b) { 循环操作(r, 卡, b); });
      break;
    case 卡牌类型::武器台:
    case 卡牌类型::防具台:
    case 卡牌类型::药品台: {
      const char* 名 = r->类型 == 卡牌类型::武器台 ? "武器制作" : r->类型 == 卡牌类型::防具台 ? "防具制作" : "药品制作";
      生成交互按钮(父, 名, {}, [this, r, 卡](plat::Node& b) { 工作台制作(r, 卡, b); });
      break;
    }
    case 卡牌类型::厨房:
      生成交互按钮(
          父, "烹饪", [r](plat::Node& b) { 设按钮可用(b, r->可以使用()); },
          [this, r, 卡](plat::Node&) {
            音效::单例().播放音效("按钮音效/打开厨房弹窗");
            if (!在当前层(r)) return;
            厨房r = r;
            厨房obj = 卡;
            进入厨房(r);
          });
      break;
    default: break;
  }
  const bool 厨房 = r->类型 == 卡牌类型::厨房;
  生成交互按钮(父, "升级", {}, [this, r, 卡, 厨房](plat::Node&) {
    if (!厨房) 音效::单例().播放音效("按钮音效/按钮");
    工作台升级(r, 卡);
  });
}

// ---- the timed cycle ----

void 据点内页面::更新据点按钮状态(const 据点2& r, plat::Node& o) {
  auto* img = o.get<plat::Image>();
  plat::Text* 字 = nullptr;
  if (auto* n = o.find("文本")) 字 = n->get<plat::Text>();
  // While the picture is hidden the dark label would vanish on the card: it turns amber.
  const plat::Color 深{0.086f, 0.094f, 0.106f, 1};
  const plat::Color 琥珀{0.851f, 0.643f, 0.255f, 1};
  if (r.据点状态 == 0) {
    if (img) img->color = {1, 1, 1, 1};
    if (字) 字->color = 深;
    设按钮文字(o, "布置");
  } else if (r.据点状态 == 1) {
    据点按钮[r.索引] = o.ref();
    if (img) img->color = {0, 0, 0, 0};
    if (字) 字->color = 琥珀;
    设按钮文字(o, 格式化("{0}h后领取", r.生长倒计时));
  } else {
    据点按钮.erase(r.索引);
    if (img) img->color = {1, 1, 1, 1};
    if (字) 字->color = 深;
    设按钮文字(o, "领取");
  }
}

void 据点内页面::更新据点按钮列表(const int32_t&) {
  auto p = 当前玩家();
  if (!p || !j) return;
  // A copy of the keys: redrawing may change what the maps hold.
  std::vector<int32_t> 键;
  for (const auto& [k, 位置] : p->生长据点)
    if (位置.second == j->索引 && 位置.first == 当前层数 && 据点按钮.count(k)) 键.push_back(k);
  for (int32_t k : 键) {
    auto& 层 = j->据点内卡牌[当前层数];
    auto it = 层.find(k);
    auto b = 据点按钮.find(k);
    if (it == 层.end() || b == 据点按钮.end() || !b->second) continue;
    更新据点按钮状态(*it->second, *b->second);
  }
}

void 据点内页面::循环操作(const std::shared_ptr<据点2>& r, const plat::NodeRef& o, plat::Node& 按钮) {
  if (r->据点状态 == 1) return;  // counting down: the press does nothing, not even a sound
  音效::单例().播放音效("按钮音效/按钮");
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  const auto 结果 = 行动::循环操作(*p, *r);
  if (结果.做了 == 行动::循环结果::种类::未动) return;
  if (结果.产物) 创建移动道具(*结果.产物, o ? *o.get() : node());
  更新据点按钮状态(*r, 按钮);
}

// ---- crafting and upgrades ----

void 据点内页面::工作台制作(const std::shared_ptr<据点2>& r, const plat::NodeRef& o, plat::Node& 按钮) {
  音效::单例().播放音效("按钮音效/三工作台合成成功");
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  const auto 方 = 行动::配方(r->类型);
  if (r->类型 == 卡牌类型::药品台 && 方 && p->背包.at(方->材料)->数量 < r->工作台->消耗)
    音效::单例().播放音效("按钮音效/按钮");
  const auto 结果 = 行动::工作台制作(*p, *r);
  if (!结果.成功 || !结果.成品) return;
  // The armour bench sends its piece from the button, the others from the card.
  plat::Node* 起点 = r->类型 == 卡牌类型::防具台 ? &按钮 : o.get();
  创建移动道具(*结果.成品, 起点 ? *起点 : node());
}

void 据点内页面::工作台升级(const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  if (行动::工作台升级(*p, *r) != 行动::升级结果::已升级) return;
  if (plat::Node* 卡 = o.get()) 更新据点内建筑UI(r, *卡);
  世界请求::单例().请求保存();
}

// ---- the kitchen ----

bool 据点内页面::厨房打开() const {
  auto it = UI对象.find("厨房");
  plat::Node* n = it == UI对象.end() ? nullptr : it->second.get();
  return n && n->rect().anchoredPosition == 显示位置;
}

void 据点内页面::隐藏厨房() { 获取对象("厨房").rect().anchoredPosition = 隐藏位置; }

void 据点内页面::进入厨房(const std::shared_ptr<据点2>& r) {
  auto p = 当前玩家();
  if (!p || !r || !r->工作台) return;
  获取对象("厨房").rect().anchoredPosition = 显示位置;
  获取对象("厨艺成品概率展示").destroyChildren();
  厨艺增益 = 行动::厨艺增益(*p);
  厨房增益 = 行动::厨房增益(*r->工作台);
  获取组件<plat::Text>("增益1")->setText(增益文本(格式化("厨艺增益：当前{0}\n", p->烹饪), 厨艺增益));
  获取组件<plat::Text>("增益2")->setText(增益文本(格式化("厨房增益：当前{0}级\n", r->工作台->等级), 厨房增益));
  初始化厨房烹饪选项(r);
}

void 据点内页面::初始化厨房烹饪选项(const std::shared_ptr<据点2>& r) {
  获取对象("厨艺成品概率展示").destroyChildren();
  ++厨房代_;
  for (int32_t v = 0; v < 行动::厨房档数; ++v) 生成套餐概率面板(r, v, 行动::档位已解锁(*r, v));
}

void 据点内页面::生成套餐概率面板(const std::shared_ptr<据点2>& r, int32_t v, bool v1) {
  const int32_t 代 = 厨房代_;
  方法::单例().加载<plat::NodePtr>(档位模板, [self = plat::ComponentRef<据点内页面>(this), r, v, v1,
                                             代](plat::NodePtr w) {
    auto* 页 = self.get();
    auto p = 当前玩家();
    // A widget of an earlier opening (the kitchen was opened again meanwhile) is not shown.
    if (!w || !页 || !页->活着() || !p || 代 != 页->厨房代_) return;
    auto& 展示 = 页->获取对象("厨艺成品概率展示");
    w->setName(格式化("档位{0}", v));
    w->setParent(&展示);
    w->rect().localScale = {1, 1};
    // Tiers keep their order whatever order the loads arrive in.
    int 位置 = 0;
    for (const auto& c : 展示.children())
      if (c.get() != w.get() && c->name() < w->name()) ++位置;
    w->setSiblingIndex(位置);
    const int32_t 材料 = 固定道具::厨房食材[v];
    文本(*w, "背景/材料价值提醒")->setText(厨房标题[v]);
    const auto P = 行动::成品概率(*p, *r, v);
    std::string s = 格式化("消耗：10{0}\n", 资源::单例().道具字典.at(材料)->名字) +
                    格式化("制作时间：{0}h\n", 固定计时::厨房制作时间[v]);  // msgctxt 厨房 (cooking, not crafting)
    for (int32_t k = 0; k < 行动::菜肴等级数; ++k) s += std::string(k ? "\n" : "") + 格式化("{0}：{1}", 菜肴标签[k], 百分比(P[k]));
    文本(*w, "背景/成品概率")->setText(s + "\n");
    plat::Node* 一次 = w->find("背景/烹饪按钮");
    plat::Node* 十次 = w->find("背景/烹饪十次");
    if (!一次 || !十次) throw std::runtime_error(std::string(档位模板) + ": no 烹饪按钮 or 烹饪十次");
    设按钮可用(*一次, 行动::档位按钮可用(*p, *r, v));
    设按钮可用(*十次, v1);
    // A locked tier reads as locked: the level that opens it and what the next upgrade costs,
    // the same price the kitchen card shows and the upgrade charges.
    std::string 提示;
    if (!v1) {
      提示 = 行动::下一等级(*r) ? 格式化("厨房{0}级解锁　升级{1}建材", 行动::厨房解锁等级[v], 行动::升级所需建材(*p, *r))
                                : 格式化("厨房{0}级解锁", 行动::厨房解锁等级[v]);
    }
    文本(*w, "背景/解锁提示")->setText(提示);
    文本(*w, "背景/烹饪按钮/按钮文本")->setText(v1 ? "烹饪" : "升级");
    const plat::NodeRef 档 = w->ref();
    一次->get<plat::Button>()->onClick([self, r, v, v1, 档] {
      auto* 页 = self.get();
      if (!页 || !页->活着()) return;
      if (v1) {
        页->开始烹饪(1, v, r, 档);
      } else {
        页->工作台升级(页->厨房r, 页->厨房obj);
        // The overlay follows the new level at once: a tier just unlocked must not offer a
        // second upgrade where it now cooks.
        if (页->厨房r && 页->厨房r->工作台 && 页->厨房r->工作台->等级 >= 行动::厨房解锁等级[v]) 页->进入厨房(页->厨房r);
      }
      世界请求::单例().请求保存();
    });
    十次->get<plat::Button>()->onClick([self, r, v, 档] {
      if (auto* 页 = self.get(); 页 && 页->活着()) 页->开始烹饪(10, v, r, 档);
    });
  });
}

void 据点内页面::开始烹饪(int32_t n, int32_t v, const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  startTask(烹饪道具(n, v, r, o));
}

// Several of these may run at once (repeated presses); each checks the stock before a dish.
plat::Task 据点内页面::烹饪道具(int32_t n, int32_t v, std::shared_ptr<据点2> r, plat::NodeRef o) {
  for (int32_t i = 0; i < n; ++i) {
    auto p = 当前玩家();
    if (!p || !r) co_return;
    const int32_t 材料 = 固定道具::厨房食材[v];
    if (p->背包.at(材料)->数量 >= 行动::每份食材) 音效::单例().播放音效("按钮音效/打开厨房弹窗");
    // Too little ingredient: the rule shows "{食材}不足" and the task ends.
    const auto 结果 = 行动::烹饪一份(*p, *r, v);
    if (!结果.成功 || !结果.菜) co_return;
    厨艺成品父级 = o;
    plat::Node* 起点 = o.get();
    创建移动道具(*结果.菜, 起点 ? *起点 : node());
    co_await plat::等待秒{烹饪间隔秒};
  }
}
