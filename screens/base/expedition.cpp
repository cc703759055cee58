#include "screens/base/expedition.h"

#include "core/disabled_look.h"
#include "core/ads.h"
#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "data/context.h"
#include "data/fixed.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/base/main_screen.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/travel.h"

namespace {

void 点击音() { 音效::单例().播放音效("按钮音效/按钮"); }

}  // namespace

void 远行页面::初始化() {
  更新远行UI();
  判断玩家油量();
}

void 远行页面::更新远行UI() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const auto& 图 = p->所在地图;
  设文本(*this, "目的地", 图 ? 格式化("前往 {0}", 图->名字) : std::string());
  设文本(*this, "远行路程", 格式化("剩余路程：{0}h", 图 ? 图->剩余路程 : 0));
  const int32_t 燃油 = p->背包.at(固定道具::燃油)->数量;
  设文本(*this, "燃油", 格式化("燃油：{0}　油耗：{1}/h", 燃油, p->载具 ? p->载具->油耗 : 0));
}

void 远行页面::判断玩家油量() {
  auto p = 对局::单例().玩家();
  // An empty tank slows the car to speed 1; it never stops it, so the drive buttons always
  // take presses. The label above them says which way the car is going.
  const bool 能开 = p != nullptr;
  const bool 空 = p && 行动::油箱空了(*p);
  for (const char* 名 : {"前进1小时", "前进10小时"}) 设按钮可用(获取对象(名), 能开);
  if (auto* t = 获取组件<plat::Text>("前进标签")) {
    t->setText(空 ? 没油说明 : 前进说明);
    t->color = plat::Color::hex(空 ? "#c94a3b" : "#9aa0a6");
  }
}

void 远行页面::刷新载具() {
  更新远行UI();
  判断玩家油量();
}

void 远行页面::onStart() {
  监听(记录事件::载具已变, this, &远行页面::刷新载具);
  监听(记录事件::背包已变, this, &远行页面::刷新载具);
}

// Drives and adverts click twice, as the rest of the game's big actions do.
void 远行页面::点击(const std::string& 名称) {
  点击音();
  auto p = 对局::单例().玩家();
  if (!p) return;
  if (名称 == "休息1小时") {
    行动::休息(*p, 1);
  } else if (名称 == "休息10小时") {
    行动::休息(*p, 10);
  } else if (名称 == "前进1小时") {
    点击音();
    前进(1);
  } else if (名称 == "前进10小时") {
    点击音();
    前进(10);
  } else if (名称 == "油桶空投") {
    点击音();
    空投();
  } else if (名称 == "飞过去") {
    点击音();
    飞过去();
  }
  世界请求::单例().请求保存();
}

void 远行页面::前进(int32_t 小时) {
  auto p = 对局::单例().玩家();
  if (!p) return;
  行动::前进(*p, 小时);
  判断玩家油量();
  判断远行结束();
}

void 远行页面::判断远行结束() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  if (p->所在地图 && p->所在地图->剩余路程 > 0) {
    更新远行UI();
    return;
  }
  到达();
}

// The reward comes on a later frame; by then the page may be gone or the trip over.
void 远行页面::空投() {
  Ads::PlayAd([self = plat::ComponentRef<远行页面>(this)] {
    auto* page = self.get();
    auto p = 对局::单例().玩家();
    if (!page || !p) return;
    行动::油桶空投(*p);
    page->刷新载具();
  });
}

void 远行页面::飞过去() {
  Ads::PlayAd([self = plat::ComponentRef<远行页面>(this)] {
    auto* page = self.get();
    auto p = 对局::单例().玩家();
    if (!page || !p || !行动::远行未完(*p)) return;
    行动::抵达(*p);
    page->到达();
  });
}

void 远行页面::到达() {
  plat::Node* 父级 = node().parent();
  // The list opens under this same parent; without one the page stays open.
  if (!父级) return;
  音效::单例().播放背景音乐(城市音乐);
  面板* 列表 = 面板注册表::打开(据点列表模板, *父级);
  auto& r = 列表->rect();
  r.anchoredPosition = {0, 0};
  r.setOffsetMin(游戏主页::场景左下);
  r.setOffsetMax(游戏主页::场景右上);
  r.localScale = {1, 1};
  关闭();
}
