#include "screens/base/world_map.h"

#include <vector>

#include "core/children.h"
#include "core/disabled_look.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/base/settings.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/travel.h"

namespace {

bool 全地图解锁() { return plat::Settings::getInt("全地图解锁", 0) == 1; }

// The cities the template draws: "0" to "7".
constexpr int32_t 城市数 = 8;

}  // namespace

void 地图脚本::初始化() {
  更新地图UI();
  隐藏详情();
  // On a short screen the road scrolls: it opens on the city the player is in.
  auto p = 对局::单例().玩家();
  const int32_t 所在 = p && p->所在地图 ? p->所在地图->索引 : 0;
  if (auto* 滚动 = 获取对象("城市区").get<plat::ScrollView>())
    if (所在 >= 0 && 所在 < 城市数) 滚动->bringIntoView(获取对象(std::to_string(所在)));
}

void 地图脚本::更新地图UI() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const bool 全开 = 全地图解锁();
  const int32_t 所在 = p->所在地图 && !p->远行中 ? p->所在地图->索引 : -1;
  for (const auto& [c, m] : 资源::单例().地图字典) {
    if (c < 0 || c >= 城市数) continue;
    auto& 城 = 获取对象(std::to_string(c));
    const auto 未开 = 行动::城市未开原因(*p, c, 全开);
    const bool 开 = 未开 == 行动::城市未开::已开放;
    设按钮可用(城, 开);
    设文本(城, "名称", m->名字, 模板);
    设文本(城, "车程",
           开 ? 格式化("车程 {0}h", 行动::远行小时(*p, c))
              : std::string(未开 == 行动::城市未开::待击败领主 ? 待击败领主提示 : 待前一城提示),
           模板);
    if (auto* 锁 = 城.find("锁")) 锁->setActive(!开);
    if (auto* 当前 = 城.find("当前")) 当前->setActive(c == 所在);
  }
}

void 地图脚本::打开地图详情面板() {
  auto p = 对局::单例().玩家();
  auto& 表 = 资源::单例().地图字典;
  if (!p || !表.contains(地图索引)) return;
  const auto& m = *表.at(地图索引);
  获取对象("地图详情").rect().anchoredPosition = 显示位置;
  获取对象("地图详情").setAsLastSibling();
  剩余路程 = 行动::远行小时(*p, 地图索引);
  设文本(*this, "地图名称", m.名字);
  设文本(*this, "划掉小时", 格式化("　{0}h　", m.路程));
  设文本(*this, "当前小时", 格式化("　{0}h　", 剩余路程));
  const bool 最后开放 = 地图索引 + 1 == p->解锁地图数量;
  设文本(*this, "解锁文本", 最后开放 || 地图索引 == 6 ? 解锁提示 : "");
}

// No click sound on this panel: the cities are a map, not buttons.
void 地图脚本::点击(const std::string& 名称) {
  if (名称.size() == 1 && 名称[0] >= '0' && 名称[0] < '0' + 城市数) {
    auto p = 对局::单例().玩家();
    const int32_t c = 名称[0] - '0';
    if (p && 行动::城市已开放(*p, c, 全地图解锁())) {
      地图索引 = c;
      打开地图详情面板();
    }
  } else if (名称 == "出发") {
    出发();
  } else if (名称 == "取消") {
    隐藏详情();
  } else if (名称 == "关闭按钮") {
    关闭();
  }
}

std::string 地图脚本::返回按钮() const { return 详情打开() ? "取消" : "关闭按钮"; }

bool 地图脚本::详情打开() const { return 获取对象("地图详情").rect().anchoredPosition == 显示位置; }

void 地图脚本::隐藏详情() { 获取对象("地图详情").rect().anchoredPosition = 隐藏位置; }

// The world changes first, so the expedition page opens on the new road; then the old
// content panels go and the map closes.
void 地图脚本::出发() {
  auto p = 对局::单例().玩家();
  plat::Node* 场景 = UI::单例().场景父级.get();
  if (!p || !场景) return;
  if (!行动::出发(*p, 地图索引, 全地图解锁())) return;
  音效::单例().播放背景音乐(远行音乐);
  面板* 页 = 面板注册表::打开(远行模板, *场景);
  事件::单例().触发事件("关闭主页据点");
  事件::单例().触发事件("关闭页面");
  // The scene area holds one content panel: whatever did not close itself goes too.
  for (auto& 旁 : 场景->children())
    if (旁.get() != &页->node()) 旁->destroy();
  世界请求::单例().请求保存();
  关闭();
}
