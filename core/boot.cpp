#include "core/boot.h"

#include "core/ads.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "platform/templates/templates.h"
#include "platform/device/input.h"

void 初始化游戏::onCreate() { 方法::单例().初始化游戏(); }

void 初始化游戏::onUpdate(float) {
  if (plat::InputState::instance().backPressed()) 按下返回键();
}

namespace {
template <class T>
void 登记(const char* type) {
  plat::Templates::instance().registerBehaviour(type, [](plat::Node& n) { n.add<T>(); });
}
}  // namespace

void 注册核心行为() {
  登记<弹条>("弹条");
  登记<弹条脚本>("弹条脚本");
  登记<图标移动>("图标移动");
  登记<检测报错>("检测报错");
  登记<游戏信息>("游戏信息");
  登记<分辨率显示>("分辨率显示");
  登记<广告次数显示>("广告次数显示");
  登记<初始化游戏>("初始化游戏");
}

void 注册核心界面() {
  面板注册表::登记<操作数量>(操作数量::模板);
  面板注册表::登记<待建页面>(待建页面::模板);
}

void 启动核心场景() {
  注册核心行为();
  注册核心界面();
  auto boot = plat::Node::create("初始化游戏");
  boot->setParent(nullptr);
  boot->add<初始化游戏>();
  // The toast host lives for the whole run, drawn under the version label.
  弹条::创建容器(UI::单例().层级(4))->node().setAsFirstSibling();
  // The advert service starts with the first scene and keeps a video loading from then on.
  Ads::单例();
}
