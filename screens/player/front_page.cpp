#include "screens/player/front_page.h"

#include "core/disabled_look.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/base/app_services.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/save_data.h"
#include "world/save_status.h"
#include "core/ui.h"
#include "screens/player/data_error.h"
#include "screens/player/load_report.h"
#include "core/xml.h"

void 首页::onStart() {
  // Boot did the same; the page repeats it so it stands on its own as the start-up point.
  plat::AppServices::setMultiTouch(false);
  plat::AppServices::setTargetFrameRate(60);
  音效::单例().初始化();
  try {
    对局::单例().读取();
  } catch (const 表错误& e) {
    // No game on refused tables: the error screen covers the page and nothing is saved.
    plat::Log::error(std::string("the data tables were refused: ") + e.what());
    面板注册表::打开(数据错误::模板, UI::单例().层级(3), std::string(e.what()));
    return;
  }
  监听("回首页", this, &首页::初始化);
  for (const char* 键 : 全局设置)
    if (!plat::Settings::has(键)) plat::Settings::setInt(键, 0);
  if (auto* t = 获取组件<plat::Text>("版本号")) t->setText(格式化("版本 v{0}", plat::AppServices::versionText()));
  // What this build cannot do is not offered: quitting in a browser tab, a group nobody set up.
  获取对象("退出游戏").setActive(方法::单例().能退出游戏());
  获取对象("一键加群").setActive(方法::单例().有群链接());
  初始化();
}

void 首页::初始化() {
  if (plat::Node* 父级 = node().parent()) {
    for (auto& 旁边 : 父级->children())
      if (旁边.get() != &node()) 旁边->destroy();
  }
  音效::单例().播放背景音乐(背景音乐);
  获取对象("开发人员页面").rect().anchoredPosition = 隐藏位置;
  // Without a slot it cannot be pressed, and says why; its label moves up for the reason.
  const bool 能继续 = 有存档();
  plat::Node& 继续 = 获取对象("继续游戏");
  设按钮可用(继续, 能继续);
  继续.find("无存档提示")->setActive(!能继续);
  继续.find("文字")->rect().setOffsetMin({0, 能继续 ? 0.0f : 36.0f});
  显示();
  rect().localScale = {1, 1};
  node().setAsLastSibling();
  // A damaged save found at start-up is told before anything else can happen.
  if (存档状况::单例().读档报告待确认 && !报告已打开_) {
    报告已打开_ = true;
    面板注册表::打开(读档提示::模板, UI::单例().层级(3));
  }
}

bool 首页::有存档() const {
  const auto& cd = 对局::单例().存档;
  return cd && !cd->存档字典.empty();
}

void 首页::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "新建游戏") {
    打开旁边(新建游戏模板);
  } else if (名称 == "继续游戏") {
    if (有存档()) 打开旁边(选择存档模板);
  } else if (名称 == "开发人员") {
    获取对象("开发人员页面").rect().anchoredPosition = 显示位置;
  } else if (名称 == "回到主页") {
    获取对象("开发人员页面").rect().anchoredPosition = 隐藏位置;
  } else if (名称 == "退出游戏") {
    方法::单例().退出游戏();
  } else if (名称 == "一键加群") {
    if (!方法::单例().一键加群()) 事件::单例().触发事件("弹条", std::string(加群失败提示));
  }
}

// Beside the page, never under it, so "回首页" can tear it down with the rest. The registered
// initialiser of the screen does its set-up when the template arrives.
void 首页::打开旁边(const char* 模板) {
  plat::Node* 父级 = node().parent();
  if (!父级 || 打开中_) return;
  // A second tap while the template loads would open the screen twice.
  打开中_ = true;
  面板注册表::打开(模板, *父级, [self = plat::ComponentRef<首页>(this), 模板](面板* p) {
    if (auto* page = self.get()) page->打开中_ = false;
    if (!p) plat::Log::warn(std::string("front page: could not open ") + 模板);
  });
}

std::string 首页::返回按钮() const {
  return 获取对象("开发人员页面").rect().anchoredPosition == 显示位置 ? "回到主页" : "";
}
