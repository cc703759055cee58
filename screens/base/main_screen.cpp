#include "screens/base/main_screen.h"

#include "battle/defeat.h"
#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/load_text.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "data/context.h"
#include "data/fixed.h"
#include "platform/templates/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/save_status.h"
#include "world/travel.h"

// ---- set-up ----

void 游戏主页::初始化(int32_t 状态) {
  发布上下文();
  auto p = 对局::单例().玩家();
  // An expedition saved half-way shows the road whatever the map state says.
  const bool 远行中 = p && p->远行中;
  更新生存时间UI();
  更新生命UI();
  更新疲劳UI();
  更新饥饿UI();
  更新水分UI();
  更新载具UI();
  初始化场景元素(远行中 ? 地图状态::路上 : 状态);
  auto& z = 对局::单例();
  if (p && p->生命() <= 0 && !z.失败) {
    z.失败 = true;
    战斗失败::打开死亡面板(上层());
  }
}

void 游戏主页::初始化场景元素(int32_t 状态) {
  if (状态 == 地图状态::路上) {
    音效::单例().播放背景音乐("游戏配乐/远行页面背景音乐");
    清空场景();
    // The road fills the whole scene area: it draws its own gauges.
    面板注册表::打开(远行模板, 获取对象("场景"));
    return;
  }
  if (状态 != 地图状态::城市) return;
  auto p = 对局::单例().玩家();
  加载场景(p && p->主页类型 != 主页类型::据点列表 ? 据点内模板 : 据点列表模板);
}

// The scene area holds one content panel: whatever was there goes first.
void 游戏主页::清空场景() { 获取对象("场景").destroyChildren(); }

面板* 游戏主页::加载场景(const std::string& 模板, std::function<void(面板*)> 完成) {
  清空场景();
  面板* content = 面板注册表::打开(模板, 获取对象("场景"));
  auto& r = content->rect();
  r.anchoredPosition = {0, 0};
  r.setOffsetMin(场景左下);
  r.setOffsetMax(场景右上);
  r.localScale = {1, 1};
  if (完成) 完成(content);
  return content;
}

void 游戏主页::发布上下文() {
  auto& z = UI::单例();
  z.主页 = this;
  z.战斗父级 = 获取对象("战斗").ref();
  z.背包父级 = 获取对象("背包").ref();
  z.场景父级 = 获取对象("场景").ref();
  z.顶级父级 = 上层().ref();
}

plat::Node& 游戏主页::上层() {
  plat::Node* parent = node().parent();
  return parent ? *parent : node();
}

// ---- listeners ----

template <class F>
void 游戏主页::各监听(F&& f) {
  f(记录事件::时间已变, &游戏主页::更新生存时间UI);
  f(记录事件::生命已变, &游戏主页::更新生命UI);
  f(记录事件::疲劳已变, &游戏主页::更新疲劳UI);
  f(记录事件::饥饿已变, &游戏主页::更新饥饿UI);
  f(记录事件::水分已变, &游戏主页::更新水分UI);
  // The vehicle box shows the load, and the repair the parts in the backpack.
  f(记录事件::载具已变, &游戏主页::更新载具UI);
  f(记录事件::背包已变, &游戏主页::更新载具UI);
  f("生成道具图标", &游戏主页::创建道具);
}

void 游戏主页::onStart() {
  发布上下文();
  各监听([this](const auto& 名, auto 函) { 监听(名, this, 函); });
  监听(存档状况::已变, this, &游戏主页::让出存档提示带);
  让出存档提示带();
}

void 游戏主页::让出存档提示带() {
  const bool 有 = 存档状况::单例().写入失败;
  获取对象("场景").rect().setOffsetMax({0, 有 ? -存档提示带高 : 0});
}

// ---- buttons ----

void 游戏主页::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "设置") {
    打开设置面板();
  } else if (名称 == "角色") {
    打开角色弹窗();
  } else if (名称 == "背包") {
    打开背包();
  } else if (名称 == "地图") {
    打开地图();
  } else if (名称 == "修理按钮") {
    if (auto p = 对局::单例().玩家()) 行动::修理载具(*p);
  }
  世界请求::单例().请求保存();
}

// Each opens full-screen over this screen; the registered initialiser does the set-up.
void 游戏主页::打开设置面板() { 面板注册表::打开("预制体/设置", 上层()); }
void 游戏主页::打开角色弹窗() { 面板注册表::打开("预制体/玩家弹窗", 上层()); }
void 游戏主页::打开背包() { 面板注册表::打开("预制体/背包/背包", 上层()); }
void 游戏主页::打开地图() { 面板注册表::打开("预制体/地图/地图", 上层()); }

// ---- HUD ----

void 游戏主页::更新生存时间UI() {
  auto p = 对局::单例().玩家();
  设文本(*this, "生存时间", "生存时间\n\n" + (p ? p->时间文本() : std::string()));
}

void 游戏主页::显示属性(const char* 条, const char* 文本, const char* 格式, int32_t s, int32_t m) {
  // A maximum of 0 (a damaged record) shows an empty bar rather than a NaN fill.
  if (auto* img = 获取组件<plat::Image>(条)) img->fillAmount = m > 0 ? static_cast<float>(s) / static_cast<float>(m) : 0.0f;
  设文本(*this, 文本, 格式化(格式, s, m));
}

void 游戏主页::更新生命UI() {
  if (auto p = 对局::单例().玩家()) 显示属性("生命条", "生命文本", "生命：{0}/{1}", p->生命(), p->生命上限);
}
void 游戏主页::更新疲劳UI() {
  if (auto p = 对局::单例().玩家()) 显示属性("疲劳条", "疲劳文本", "疲劳：{0}/{1}", p->疲劳(), p->疲劳上限);
}
void 游戏主页::更新饥饿UI() {
  if (auto p = 对局::单例().玩家()) 显示属性("饥饿条", "饥饿文本", "饥饿：{0}/{1}", p->饥饿(), p->饥饿上限);
}
void 游戏主页::更新水分UI() {
  if (auto p = 对局::单例().玩家()) 显示属性("水分条", "水分文本", "水分：{0}/{1}", p->水分(), p->水分上限);
}

void 游戏主页::更新载具UI() {
  auto p = 对局::单例().玩家();
  auto& 修理 = 获取对象("修理按钮");
  // Without a vehicle the box says so, and there is nothing to repair.
  const bool 有车 = p && p->载具;
  获取对象("修理区").setActive(有车);
  获取对象("无载具提示").setActive(!有车);
  if (!有车) {
    修理.setActive(false);
    设文本(*this, "载具文本", "");
    修理零件需要数量 = 0;
    设文本(*this, "修理零件", "");
    return;
  }
  const 道具& v = *p->载具;
  修理.setActive(true);
  设文本(*this, "载具文本",
         格式化("{0}　速度：{1}　撞击：{2}\n", v.名字, v.速度(), v.撞击) + 格式化("耐久：{0}/{1}\n", 显示耐久(v), v.耐久上限) +
             载重文本(p->当前载重(), v.计算后载重上限(), p->负重超了()) + "\n" + 格式化("油耗：{0}/h", v.油耗));
  修理零件需要数量 = 行动::修理零件需要数量(*p);
  设文本(*this, "修理零件", 格式化("{0}载具零件", 修理零件需要数量));
}

// ---- vehicle swap and flying icons ----

void 游戏主页::创建道具(const std::shared_ptr<道具>& d, const plat::NodeRef& ot, const int& v) {
  if (!d) return;
  auto icon = plat::Templates::instance().instantiate(图标模板);
  // A vanished origin (its card already gone): the icon starts from the middle of the scene.
  icon->setParent(ot ? ot.get() : &获取对象("场景"));
  auto& r = icon->rect();
  r.anchoredPosition = {0, 0};
  r.localScale = {1, 1};
  if (auto* t = icon->find("数量文本") ? icon->find("数量文本")->get<plat::Text>() : nullptr)
    t->setText(v == 1 ? 格式化("*{0}", d->数量) : std::string());
  if (auto* img = icon->get<plat::Image>()) {
    img->setSprite(格式化("图片/{0}", d->索引));  // resource: 图片/{道具.索引}
    img->setNativeSize();
  }
  icon->setParent(&获取对象("背包"), true);
  r.localScale = {1, 1};
  icon->add<图标移动>()->初始化();
}
