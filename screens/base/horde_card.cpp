#include "screens/base/horde_card.h"

#include "core/panel_registry.h"
#include "core/ui.h"
#include "data/context.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/travel.h"

void 僵尸据点::初始化(const std::shared_ptr<据点>& 据点) {
  主页据点父::初始化(据点);
  设背景(据点->类型 == 据点类型::领主尸潮 ? "图片/卡牌/尸潮boss" : "图片/卡牌/尸潮");
  生成交互按钮();
}

void 僵尸据点::生成交互按钮() {
  if (auto* 父 = 按钮父级.get()) 父->destroyChildren();
  主页据点父::生成交互按钮("前往消灭", {}, [this] { 前往消灭(); });
  主页据点父::生成交互按钮("绕过尸潮", {}, [this] { 绕过尸潮(); });
}

// The encounter reads the horde and this card from the shared context (the battle's outcome
// closes the card through 操作对象).
void 僵尸据点::前往消灭() {
  对局::单例().操作据点 = r;
  UI::单例().操作对象 = node().ref();
  plat::Node* 上层 = UI::单例().顶级父级.get();
  if (!上层) 上层 = node().parent();
  if (上层) 面板注册表::打开(遭遇模板, *上层);
}

void 僵尸据点::绕过尸潮() {
  auto p = 对局::单例().玩家();
  if (p && 行动::绕过尸潮(*p, r->索引)) 关闭();
}
