#include "screens/base/location_list.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/children.h"
#include "core/disabled_look.h"
#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/base/building_card.h"
#include "screens/base/horde_card.h"
#include "screens/base/vehicle_card.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/travel.h"

namespace {

template <class T>
主页据点父* 换上(plat::Node& o) {
  if (auto* 已有 = o.get<T>()) return 已有;
  if (auto* 旧 = o.get<主页据点父>()) o.remove(旧);
  return 挂上面板<T>(o);
}

}  // namespace

// ---- set-up and listeners ----

void 主页据点::初始化() {
  据点字典.clear();
  更新探索按钮();  // the empty-map hint is right from the first frame
  开始填卡();
}

void 主页据点::更新据点列表() { 开始填卡(); }

// A fill already under way starts over from the first location; cards already made stay.
void 主页据点::开始填卡() {
  if (填卡_) stopTask(填卡_);
  填卡_ = startTask(更新据点卡牌列表());
}

template <class F>
void 主页据点::各监听(F&& f) {
  f(记录事件::探索条件已变, &主页据点::更新探索按钮);
  f("关闭主页据点", &主页据点::关闭列表);
  f(记录事件::据点列表已变, &主页据点::更新据点列表);
  f("更新据点UI", &主页据点::更新据点UI);
  f("移动道具携程", &主页据点::移动道具携程);
}

void 主页据点::onStart() {
  各监听([this](const auto& 名, auto 函) { 监听(名, this, 函); });
}

// ---- the cards ----

plat::Task 主页据点::更新据点卡牌列表() {
  更新探索度文本();
  auto p = 对局::单例().玩家();
  if (!p) co_return;
  // Cards of locations that left the map some other way (a battle, a gift) go first: their
  // buttons would act on records that are gone.
  for (auto it = 据点字典.begin(); it != 据点字典.end();) {
    auto 在 = p->据点列表.find(it->first);
    plat::Node* 卡 = it->second.get();
    auto* 面 = 卡 ? 卡->get<主页据点父>() : nullptr;
    const bool 还在 = 卡 && 在 != p->据点列表.end() && (!面 || 面->r == 在->second);
    if (!还在) {
      if (卡) 卡->destroy();
      it = 据点字典.erase(it);
    } else {
      ++it;
    }
  }
  // The keys now, in the map's order: the list may change between frames.
  std::vector<int32_t> 键;
  键.reserve(p->据点列表.size());
  for (const auto& [k, r] : p->据点列表) 键.push_back(k);
  for (int32_t k : 键) {
    auto it = p->据点列表.find(k);
    if (it == p->据点列表.end() || 据点字典.count(k)) continue;
    auto 卡 = 方法::单例().加载<plat::NodePtr>(卡牌模板);
    if (!卡) throw std::runtime_error(std::string("主页据点: missing template ") + 卡牌模板);
    卡->setParent(&获取对象("据点列表"));
    卡->rect().localScale = {1, 1};
    据点字典[k] = 卡->ref();
    更新据点UI(it->second, 卡->ref());
    co_await plat::下一帧{};
  }
}

std::string 主页据点::划掉小时文本(int32_t 路程) { return 格式化("　{0}h　", 路程); }
std::string 主页据点::当前小时文本(int32_t 小时) { return 格式化("{0}h", 小时); }

void 主页据点::更新据点UI(const std::shared_ptr<据点>& r, const plat::NodeRef& o) {
  plat::Node* 卡 = o.get();
  if (!r || !卡) return;
  设文本(*卡, "背景/标题", r->名称, 主页据点::卡牌模板);
  设文本(*卡, "背景/介绍/介绍文本", r->介绍(), 主页据点::卡牌模板);
  卡->find("背景/介绍/介绍文本")->rect().anchoredPosition = {0, 0};
  plat::Node* 路程 = 卡->find("背景/介绍/路程");
  if (!路程) throw std::runtime_error("主页据点: the card has no 背景/介绍/路程");
  const bool 有路程 = r->类型 != 据点类型::载具;
  路程->setActive(有路程);
  // A vehicle's six lines take the whole banner; the others leave the bottom to the distance.
  // Set tighter, so they keep their full size instead of shrinking out of reach.
  plat::Node* 介绍 = 卡->find("背景/介绍/介绍文本");
  介绍->rect().setOffsetMin({0, 有路程 ? 60.0f : -8.0f});
  if (auto* t = 介绍->get<plat::Text>()) t->lineSpacing = 有路程 ? 1.0f : 0.88f;
  if (有路程) {
    auto p = 对局::单例().玩家();
    设文本(*卡, "背景/介绍/路程/划掉小时", 划掉小时文本(r->路程), 主页据点::卡牌模板);
    设文本(*卡, "背景/介绍/路程/当前小时", 当前小时文本(p ? 行动::行程小时(*p, r->路程) : r->路程), 主页据点::卡牌模板);
  }
  主页据点父* 面 = nullptr;
  switch (r->类型) {
    case 据点类型::家:
    case 据点类型::建筑: 面 = 换上<建筑据点>(*卡); break;
    case 据点类型::尸潮:
    case 据点类型::领主尸潮: 面 = 换上<僵尸据点>(*卡); break;
    case 据点类型::载具: 面 = 换上<载具据点>(*卡); break;
    default: break;
  }
  if (面) 面->初始化(r);
  // A card redrawn for another location (a swapped vehicle) is filed under that one's key.
  for (auto it = 据点字典.begin(); it != 据点字典.end(); ++it)
    if (it->second == o && it->first != r->索引) {
      据点字典.erase(it);
      break;
    }
  据点字典[r->索引] = o;
}

// ---- exploring ----

void 主页据点::更新探索度文本() {
  auto p = 对局::单例().玩家();
  if (p && p->所在地图) {
    const auto& m = *p->所在地图;
    // A map that can produce nothing at all counts as fully explored, not as 0/0.
    const float 进度 = m.探索度 > 0 ? m.探索进度() : 1.0f;
    获取组件<plat::Text>("探索度")->setText(格式化("{0}探索度：{1}", m.名字, 百分比(进度)));
  } else {
    获取组件<plat::Text>("探索度")->setText("");
  }
  更新探索按钮();
}

void 主页据点::更新探索按钮() {
  auto p = 对局::单例().玩家();
  // An empty map says so instead of leaving a blank list.
  获取对象("空据点提示").setActive(p && p->据点列表.empty());
  const auto 阻碍 = p ? 行动::探索受阻原因(*p) : 行动::探索阻碍::没有地图;
  const bool 可以 = 阻碍 == 行动::探索阻碍::无;
  设按钮可用(获取对象("探索1小时"), 可以);
  设按钮可用(获取对象("探索10小时"), 可以);
  const char* 提示 = 阻碍 == 行动::探索阻碍::尸潮挡路   ? 尸潮挡路提示
                     : 阻碍 == 行动::探索阻碍::已探索完 ? 已探索完提示
                                                        : "";
  设文本(*this, "探索提示", 提示);
  获取对象("探索提示").setActive(*提示 != '\0');
  获取对象("列表区").rect().setOffsetMin({0, *提示 ? 有提示列表底边 : 列表底边});
}

void 主页据点::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  auto p = 对局::单例().玩家();
  if (p) {
    if (名称 == "休息1小时") {
      行动::休息(*p, 1);
    } else if (名称 == "休息10小时") {
      行动::休息(*p, 10);
    } else if (名称 == "探索1小时" || 名称 == "探索10小时") {
      if (行动::列表探索(*p, 名称 == "探索1小时" ? 1 : 10)) 开始填卡();
      // Ten hours may have filled the map: the buttons follow at once.
      更新探索按钮();
    }
  }
  世界请求::单例().请求保存();
}

// ---- the flying icon ----

void 主页据点::移动道具携程(const plat::NodeRef& 父级, const std::shared_ptr<道具>& d) {
  plat::Node* 起点 = 父级.get();
  // The card that sent it may already be gone: the icon then starts from this list.
  if (!d) return;
  创建移动道具(起点 ? *起点 : node(), *d);
}

plat::Node* 主页据点::创建移动道具(plat::Node& 父级, const 道具& d) {
  return 定时飞行::放出(父级, d.索引, d.数量, 图标飞行秒, UI::单例().背包父级.get());
}
