#include "screens/base/vehicle_card.h"

#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/travel.h"

void 载具据点::初始化(const std::shared_ptr<据点>& 据点) {
  主页据点父::初始化(据点);
  if (据点->d) 设背景(格式化("图片/卡牌/{0}", 据点->d->索引));  // resource: 图片/卡牌/{道具.索引 类别=载具}
  生成交互按钮();
}

void 载具据点::生成交互按钮() {
  if (auto* 父 = 按钮父级.get()) 父->destroyChildren();
  主页据点父::生成交互按钮("替换", {}, [this] { 替换(); });
  主页据点父::生成交互按钮(
      "拆卸", [](plat::Node& b) { 设危险按钮(b); }, [this] { 拆卸(); });
}

void 载具据点::替换() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const int32_t 键 = r->索引;
  if (!行动::替换载具(*p, 键)) return;
  auto it = p->据点列表.find(键);
  if (it == p->据点列表.end()) {
    // Nothing was driven before: no vehicle is left behind here.
    关闭();
    return;
  }
  // The card redraws itself as the vehicle left behind.
  事件::单例().触发事件("更新据点UI", it->second, node().ref());
}

void 载具据点::拆卸() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const int32_t n = 行动::拆卸载具(*p, r->索引);
  auto 零件 = 深拷贝(资源::单例().道具字典.at(固定道具::载具零件));
  零件->数量 = n;
  // A vehicle worth less than a hundred gives no parts: no part flies to the backpack either.
  if (n > 0) 事件::单例().触发事件("移动道具携程", node().ref(), 零件);
  关闭();
}
