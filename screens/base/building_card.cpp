#include "screens/base/building_card.h"

#include "core/events.h"
#include "core/panel_registry.h"
#include "core/ui.h"
#include "data/context.h"
#include "screens/base/delete_location.h"
#include "screens/base/main_screen.h"
#include "world/explore.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/requests.h"

void 建筑据点::初始化(const std::shared_ptr<据点>& 据点) {
  主页据点父::初始化(据点);
  设背景(背景图片);
  生成交互按钮();
}

void 建筑据点::生成交互按钮() {
  if (auto* 父 = 按钮父级.get()) 父->destroyChildren();
  主页据点父::生成交互按钮("前往探索", {}, [this] { 前往探索(); });
  主页据点父::生成交互按钮(
      "删除据点", [](plat::Node& b) { 设危险按钮(b); }, [this] { 询问删除(); });
}

void 建筑据点::前往探索() {
  auto p = 对局::单例().玩家();
  if (!p || !行动::前往探索(*p, r->索引)) return;
  // The interior takes the list's place in the scene area; the list goes with it.
  auto& ui = UI::单例();
  if (auto* 主页 = dynamic_cast<游戏主页*>(ui.主页.get())) {
    主页->加载场景(游戏主页::据点内模板);
  } else if (auto* 场景 = ui.场景父级.get()) {
    auto* 内 = 面板注册表::打开(游戏主页::据点内模板, *场景);
    内->rect().setOffsetMin(游戏主页::场景左下);
    内->rect().setOffsetMax(游戏主页::场景右上);
  }
  世界请求::单例().请求保存();
  事件::单例().触发事件("关闭主页据点");
}

void 建筑据点::询问删除() {
  plat::Node* 上层 = UI::单例().顶级父级.get();
  if (!上层) 上层 = node().parent();
  if (!上层) return;
  auto* 对话 = dynamic_cast<删除据点*>(面板注册表::打开(删除模板, *上层));
  if (!对话) return;
  对话->初始化([self = plat::ComponentRef<建筑据点>(this)] {
    建筑据点* c = self.get();
    // The card may have gone while the dialog was up (its location taken by a battle).
    if (!c || !c->仍在图上()) return;
    if (auto p = 对局::单例().玩家()) 行动::删除据点(*p, c->r->索引);
    世界请求::单例().请求保存();
    c->关闭();
  }, r->类型 == 据点类型::家);
}
