#include "screens/location/interior.h"

#include "core/children.h"
#include "core/disabled_look.h"
#include "screens/location/barter.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "battle/open.h"
#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "core/ordered_map.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/base/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/barter.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/interior.h"
#include "world/notices.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/workshop.h"

namespace {

std::shared_ptr<玩家> 当前玩家() { return 对局::单例().玩家(); }

const char* 卡牌图片(int32_t 类型) {
  switch (类型) {
    case 卡牌类型::柜子: return "图片/卡牌/柜子";
    case 卡牌类型::室内僵尸: return "图片/卡牌/室内僵尸";
    case 卡牌类型::床: return "图片/卡牌/床";
    case 卡牌类型::幸存者: return "图片/卡牌/npc";
    case 卡牌类型::种植: return "图片/卡牌/种植";
    case 卡牌类型::厨房: return "图片/卡牌/厨房";
    case 卡牌类型::武器台: return "图片/卡牌/武器台";
    case 卡牌类型::防具台: return "图片/卡牌/防具台";
    case 卡牌类型::药品台: return "图片/卡牌/药品台";
    case 卡牌类型::酿酒: return "图片/卡牌/酿酒";
    case 卡牌类型::雨水收集: return "图片/卡牌/雨水收集";
    case 卡牌类型::丢弃物品: return "图片/卡牌/丢弃物品";
    default: return nullptr;
  }
}

std::string 名字或无(const std::shared_ptr<道具>& d) { return d ? d->名字 : std::string("无"); }

}  // namespace

// ---- opening and listeners ----

void 据点内页面::初始化() {
  隐藏厨房();
  auto p = 当前玩家();
  if (!p) return;
  // A save that says "inside" about a location no longer on the map: back to the list rather
  // than a page about nothing.
  if (!p->当前所在据点()) {
    if (p->主页类型 == 主页类型::据点内) {
      p->主页类型 = 主页类型::据点列表;
      换上列表();
    }
    return;
  }
  j = 行动::打开据点内(*p);
  当前层数 = j->当前探索层数;
  层数上限 = j->层数 - 1;
  开始建卡();
}

void 据点内页面::onStart() {
  监听(记录事件::小时已过, this, &据点内页面::更新据点按钮列表);
  监听(记录事件::卡牌已变, this, &据点内页面::更新道具牌);
  监听(记录事件::卡牌已移除, this, &据点内页面::卡牌已离开);
  监听(记录事件::据点已改名, this, &据点内页面::更新据点UI);
  监听("关闭页面", this, &据点内页面::关闭页面);
}

// ---- page buttons ----

void 据点内页面::点击(const std::string& 名称) {
  auto p = 当前玩家();
  if (名称 == "返回据点") {
    音效::单例().播放音效("按钮音效/据点内返回按钮");
    返回据点();
  } else if (名称 == "去往下层") {
    音效::单例().播放音效("按钮音效/按钮");
    if (p && 行动::去往下层(*p)) {
      当前层数 = j->当前探索层数;
      开始建卡();
    }
  } else if (名称 == "去往上层") {
    音效::单例().播放音效("按钮音效/按钮");
    if (p && 行动::去往上层(*p)) {
      当前层数 = j->当前探索层数;
      开始建卡();
    }
  } else if (名称 == "关闭厨房") {
    音效::单例().播放音效("按钮音效/按钮");
    隐藏厨房();
  } else if (名称 == "改名") {
    改名();
  }
  世界请求::单例().请求保存();
}

// Back closes the kitchen first; from the ground floor it leaves, higher up it does nothing.
std::string 据点内页面::返回按钮() const {
  if (厨房打开()) return "关闭厨房";
  return 当前层数 == 0 ? "返回据点" : "";
}

void 据点内页面::更新据点UI() {
  if (!j) return;
  获取组件<plat::Text>("探索度")->setText(格式化("{0}(第{1}层/共{2}层)", j->名称, 当前层数 + 1, 层数上限 + 1));
}

std::string 据点内页面::楼层提示文本(const 行动::楼层按钮& b, bool 有僵尸, int32_t 当前层, int32_t 层数上限) {
  // The ends of the building need no words: a missing floor shows as a grey button.
  const bool 下锁 = 有僵尸 && !b.去往下层 && 当前层 < 层数上限;
  const bool 上锁 = 有僵尸 && !b.去往上层 && 当前层 > 0;
  std::string s = 下锁 && 上锁 ? 僵尸守梯提示 : 下锁 ? 僵尸守下楼提示 : 上锁 ? 僵尸守上楼提示 : "";
  if (!b.返回据点) s += std::string(s.empty() ? "" : "\n") + 离开提示;
  return s;
}

void 据点内页面::更新层数按钮() {
  auto p = 当前玩家();
  const auto b = p ? 行动::楼层按钮状态(*p) : 行动::楼层按钮{};
  设按钮可用(获取对象("返回据点"), b.返回据点);
  设按钮可用(获取对象("去往下层"), b.去往下层);
  设按钮可用(获取对象("去往上层"), b.去往上层);
  const std::string 提示 = p && j ? 楼层提示文本(b, 行动::当前层有僵尸(*p), 当前层数, 层数上限) : std::string();
  设文本(*this, "楼层提示", 提示);
  获取对象("楼层提示").setActive(!提示.empty());
  获取对象("列表区").rect().setOffsetMin({0, 提示.empty() ? 列表底边 : 有提示列表底边});
}

void 据点内页面::返回据点() {
  auto p = 当前玩家();
  if (!p || !行动::返回据点(*p)) return;
  换上列表();
}

// The location list takes this page's place in the scene area.
void 据点内页面::换上列表() {
  if (plat::Node* 场景 = node().parent()) {
    面板* 列表 = 面板注册表::打开(列表模板, *场景);
    auto& r = 列表->rect();
    r.anchoredPosition = {0, 0};
    r.setOffsetMin(场景左下);
    r.setOffsetMax(场景右上);
    r.localScale = {1, 1};
  }
  世界请求::单例().请求保存();
  关闭();
}

void 据点内页面::改名() {
  plat::Node* 上层 = UI::单例().顶级父级.get();
  if (!上层) 上层 = node().parent();
  if (!上层 || !j) return;
  // The dialog renames 对局.操作据点; 记录事件::据点已改名 redraws the title.
  对局::单例().操作据点 = j;
  面板注册表::打开(改名模板, *上层);
}

// ---- the card list ----

void 据点内页面::开始建卡() {
  if (建卡_) stopTask(建卡_);
  建卡_ = startTask(初始化卡牌列表());
}

plat::Task 据点内页面::初始化卡牌列表() {
  更新据点UI();
  更新层数按钮();
  获取对象("据点列表").destroyChildren();
  据点字典.clear();
  据点按钮.clear();
  if (!j) co_return;
  // The keys now, in the floor's order: a search may take a card off between two frames.
  std::vector<int32_t> 键;
  for (const auto& [k, c] : j->据点内卡牌[当前层数]) 键.push_back(k);
  for (int32_t k : 键) {
    auto& 层 = j->据点内卡牌[当前层数];
    auto it = 层.find(k);
    if (it == 层.end() || !it->second) continue;
    auto 卡 = 方法::单例().加载<plat::NodePtr>(卡牌模板);
    if (!卡) throw std::runtime_error(std::string("据点内页面: missing template ") + 卡牌模板);
    卡->setParent(&获取对象("据点列表"));
    卡->rect().localScale = {1, 1};
    据点字典[k] = 卡->ref();
    更新据点内建筑UI(it->second, *卡);
    co_await plat::下一帧{};
  }
}

plat::Node* 据点内页面::卡牌(int32_t 键) const {
  auto it = 据点字典.find(键);
  return it == 据点字典.end() ? nullptr : it->second.get();
}

bool 据点内页面::在当前层(const std::shared_ptr<据点2>& r) const {
  if (!j || !r) return false;
  auto f = j->据点内卡牌.find(当前层数);
  if (f == j->据点内卡牌.end()) return false;
  auto it = f->second.find(r->索引);
  return it != f->second.end() && it->second == r;
}

// The card has already left the floor (the rule took it): only its widget is left to go.
void 据点内页面::移除卡牌(int32_t 键) {
  if (plat::Node* 卡 = 卡牌(键)) 卡->destroy();
  据点字典.erase(键);
  据点按钮.erase(键);
}

void 据点内页面::设卡牌介绍(plat::Node& o, const std::string& s) { 设文本(o, "背景/介绍/介绍文本", s, 据点内页面::卡牌模板); }

// ---- one card ----

std::string 据点内页面::卡牌介绍(const 据点2& r) const {
  switch (r.类型) {
    case 卡牌类型::柜子: return 格式化("搜索：{0}h\n数量：{1}", r.搜索时间, r.个数);
    case 卡牌类型::室内僵尸: return 格式化("等级：{0}\n数量：{1}\n惊动概率：{2}", r.等级, r.个数, 百分比(r.惊动概率));
    case 卡牌类型::床: return 格式化("休息倍率：{0}", r.休息倍率);
    case 卡牌类型::幸存者: {
      if (!r.npc) return {};
      const auto& n = *r.npc;
      return 格式化("等级：{0}\n武器：{1}\n防具：{2}\n好感：{3}\n喜好：{4}", n.等级, 名字或无(n.武器), 名字或无(n.防具),
                    n.好感(), 名字或无(n.喜好));
    }
    case 卡牌类型::丢弃物品: return 格式化("数量：{0}", r.d ? r.d->数量 : 0);
    default: break;
  }
  return 设施介绍(r);
}

void 据点内页面::更新据点内建筑UI(const std::shared_ptr<据点2>& r, plat::Node& o) {
  if (!r) return;
  // Named after the card, so scripts and logs can tell one card's buttons from another's.
  o.setName(r->名字);
  设文本(o, "背景/标题", r->名字, 据点内页面::卡牌模板);
  plat::Node* 按钮列表 = o.find("背景/按钮列表");
  if (!按钮列表) throw std::runtime_error("据点内页面: the card has no 背景/按钮列表");
  按钮列表->destroyChildren();
  if (const char* 图 = 卡牌图片(r->类型)) {
    if (auto* img = o.find("背景")->get<plat::Image>()) img->setSprite(图);
  }
  const plat::NodeRef 卡 = o.ref();
  auto& 父 = *按钮列表;
  switch (r->类型) {
    case 卡牌类型::柜子:
      生成交互按钮(父, "搜索", {}, [this, r, 卡](plat::Node&) { 搜索物资(1, r, 卡); });
      生成交互按钮(父, "搜索十次", {}, [this, r, 卡](plat::Node&) { 搜索物资(10, r, 卡); });
      break;
    case 卡牌类型::室内僵尸:
      生成交互按钮(父, "发起攻击", {}, [this, r, 卡](plat::Node&) { 发起攻击(1, r, 卡); });
      break;
    case 卡牌类型::床:
      for (int32_t 小时 : {1, 10})
        生成交互按钮(父, 格式化("休息{0}h", 小时), {}, [this, r, 小时](plat::Node&) {
          音效::单例().播放音效("按钮音效/按钮");
          if (auto p = 当前玩家(); p && 在当前层(r)) 行动::床上休息(*p, 小时, *r);
        });
      break;
    case 卡牌类型::幸存者:
      生成交互按钮(父, "交易", {}, [this, r, 卡](plat::Node&) { 打开交易(r, 卡); });
      生成交互按钮(父, "\"交\"流", {}, [this, r, 卡](plat::Node&) { 发起攻击(2, r, 卡); });
      break;
    case 卡牌类型::丢弃物品:
      生成交互按钮(父, "拾取一个", {}, [this, r, 卡](plat::Node&) { 拾取(false, r, 卡); });
      生成交互按钮(父, "全部拾取", {}, [this, r, 卡](plat::Node&) { 拾取(true, r, 卡); });
      break;
    default:
      生成设施按钮(r, o);
      break;
  }
  设卡牌介绍(o, 卡牌介绍(*r));
}

plat::Node& 据点内页面::生成交互按钮(plat::Node& 父级, const std::string& v, std::function<void(plat::Node&)> 事件1,
                                    std::function<void(plat::Node&)> 事件2) {
  auto b = 方法::单例().加载<plat::NodePtr>(按钮模板);
  if (!b) throw std::runtime_error(std::string("据点内页面: missing template ") + 按钮模板);
  b->setName(v);
  b->setParent(&父级);
  b->rect().localScale = {1, 1};
  if (auto* n = b->find("文本"); n && n->get<plat::Text>()) n->get<plat::Text>()->setText(v);
  if (事件1) 事件1(*b);
  auto* button = b->get<plat::Button>();
  if (!button) throw std::runtime_error(std::string(按钮模板) + ": no button");
  // Made after the page indexed its names, so the button calls back itself; a press that
  // arrives once the page is closing is dropped.
  button->onClick([self = plat::ComponentRef<据点内页面>(this), 按钮 = b->ref(), 事件2 = std::move(事件2)] {
    if (!self.get() || !self->活着() || !按钮) return;
    if (事件2) 事件2(*按钮);
    世界请求::单例().请求保存();
  });
  return *b;
}

// ---- scavenging ----

void 据点内页面::搜索物资(int32_t 数量, const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  音效::单例().播放音效("按钮音效/按钮");
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  const auto 结果 = 行动::搜索物资(*p, 数量, r);
  plat::Node* 卡 = o.get();
  // Every find flies from its own spot across the card; a run of them is also told in one toast.
  const int n = static_cast<int>(结果.找到.size());
  for (int i = 0; i < n; ++i) 创建移动道具(*结果.找到[static_cast<std::size_t>(i)], 卡 ? *卡 : node(), 定时飞行::散开(i, n));
  if (n > 1) 事件::单例().触发事件("弹条", 找到文本(结果.找到));
  if (!在当前层(r)) {
    移除卡牌(r->索引);
  } else if (卡) {
    设卡牌介绍(*卡, 卡牌介绍(*r));
  }
  if (结果.结局 == 行动::搜索结局::惊动) 触发战斗();
}

// The noise woke the floor: a fight against every zombie card of it.
void 据点内页面::触发战斗() { 开始战斗(1); }

void 据点内页面::发起攻击(int32_t 类型, const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  音效::单例().播放音效("按钮音效/按钮");
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  UI::单例().操作对象 = o;
  p->遭遇丧尸 = r;
  开始战斗(类型);
}

void 据点内页面::拾取(bool 全部, const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  音效::单例().播放音效("按钮音效/按钮");
  auto p = 当前玩家();
  if (!p || !在当前层(r)) return;
  const auto 结果 = 全部 ? 行动::全部拾取(*p, r) : 行动::拾取一个(*p, r);
  plat::Node* 卡 = o.get();
  if (结果.物品) 创建移动道具(*结果.物品, 卡 ? *卡 : node());
  if (结果.卡牌已移除) {
    移除卡牌(r->索引);
  } else if (卡) {
    设卡牌介绍(*卡, 卡牌介绍(*r));
  }
}

void 据点内页面::更新道具牌(const std::shared_ptr<据点2>& r) {
  if (!r) return;
  if (plat::Node* 卡 = 卡牌(r->索引)) {
    更新据点内建筑UI(r, *卡);
    return;
  }
  // Only a pile on the floor shown gets a card here; another floor shows it when visited.
  if (!在当前层(r)) return;
  auto 卡 = 方法::单例().加载<plat::NodePtr>(卡牌模板);
  if (!卡) throw std::runtime_error(std::string("据点内页面: missing template ") + 卡牌模板);
  卡->setParent(&获取对象("据点列表"));
  卡->rect().localScale = {1, 1};
  据点字典[r->索引] = 卡->ref();
  更新据点内建筑UI(r, *卡);
}

// ---- survivors ----

void 据点内页面::打开交易(const std::shared_ptr<据点2>& r, const plat::NodeRef& o) {
  音效::单例().播放音效("按钮音效/按钮");
  plat::Node* 上层 = UI::单例().顶级父级.get();
  if (!上层) 上层 = node().parent();
  if (!上层 || !在当前层(r) || !r->npc) return;
  // The card being traded with, for whoever asks while the barter panel is up.
  对局::单例().操作卡牌 = r;
  UI::单例().操作对象 = o;
  面板注册表::打开(交易模板, *上层, [self = plat::ComponentRef<据点内页面>(this), r, o](面板* 面) {
    auto* 页 = self.get();
    if (!面 || !页 || !页->活着()) return;
    auto [移除npc, 更新npc好感] = 页->交易回调(r, o);
    if (auto* t = dynamic_cast<交易*>(面)) t->交易初始化(r->npc, 移除npc, 更新npc好感);
  });
}

std::pair<std::function<void()>, std::function<void()>> 据点内页面::交易回调(const std::shared_ptr<据点2>& r,
                                                                         const plat::NodeRef& o) {
  auto self = plat::ComponentRef<据点内页面>(this);
  auto 移除npc = [self, r] {
    auto* 页 = self.get();
    auto p = 当前玩家();
    if (!页 || !p || !r) return;
    // The deal may already have made the friend (and taken the card off); otherwise it is done here.
    if (页->在当前层(r)) 行动::结为好友(*p, *r);
    页->移除卡牌(r->索引);
    世界请求::单例().请求保存();
  };
  auto 更新npc好感 = [self, r, o] {
    auto* 页 = self.get();
    plat::Node* 卡 = o.get();
    if (页 && 卡 && r) 页->设卡牌介绍(*卡, 页->卡牌介绍(*r));
  };
  return {移除npc, 更新npc好感};
}

// ---- after battles ----
// The rules take the cards off the floor and ask for the save; only the widgets are left.

void 据点内页面::卡牌已离开(const int32_t& 键) {
  移除卡牌(键);
  更新层数按钮();
}

// ---- flying icons ----

plat::Node* 据点内页面::创建移动道具(const 道具& d, plat::Node& obj, plat::Vec2 偏移) {
  return 定时飞行::放出(obj, d.索引, d.数量, 图标飞行秒, UI::单例().背包父级.get(), 偏移);
}

std::string 据点内页面::找到文本(const std::vector<std::shared_ptr<道具>>& 找到) {
  有序字典<int32_t, std::pair<std::string, int64_t>> 合计;
  for (const auto& d : 找到) {
    if (!d) continue;
    auto [it, 新] = 合计.insert(d->索引, {d->名字, 0});
    it->second.second += d->数量;
  }
  std::string 列;
  for (const auto& [k, e] : 合计) {
    if (!列.empty()) 列 += "、";
    列 += plat::utf8::unbreakable(格式化("{0}×{1}", e.first, e.second));
  }
  return 格式化("搜索{0}次，找到：{1}", 找到.size(), 列);
}
