// Every registered template, built headless with its panel, holds every name that panel
// declares, with the component the declaration promises. A renamed node or a button that lost
// its component fails here, not under a player's finger.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }
using 注册表 = 游戏测试基<启动游戏场景>;

// Declared names that the template does not hold by design, with the reason. Keep it short:
// every entry is a name the test cannot vouch for.
struct 例外 {
  const char* 模板;
  const char* 名称;
  const char* 原因;
};
constexpr 例外 例外表[] = {
    {"", "", "(none yet: every declared name of every registered template is checked)"},
};

bool 是例外(const std::string& 模板, const std::string& 名称) {
  for (const auto& e : 例外表)
    if (模板 == e.模板 && 名称 == e.名称) return true;
  return false;
}

const char* 类名(名类 k) {
  switch (k) {
    case 名类::节点: return "node";
    case 名类::按钮: return "button";
    case 名类::文本: return "text";
    case 名类::图片: return "image";
    case 名类::输入框: return "input field";
    case 名类::开关: return "toggle";
  }
  return "?";
}

bool 有该类组件(面板& p, const 界面名& d) {
  switch (d.类) {
    case 名类::节点: return true;
    case 名类::按钮: return p.获取组件<plat::Button>(d.名称) != nullptr;
    case 名类::文本: return p.获取组件<plat::Text>(d.名称) != nullptr;
    case 名类::图片: return p.获取组件<plat::Image>(d.名称) != nullptr;
    case 名类::输入框: return p.获取组件<plat::InputField>(d.名称) != nullptr;
    case 名类::开关: return p.获取组件<plat::Toggle>(d.名称) != nullptr;
  }
  return false;
}

TEST_F(注册表, 每个登记的模板都有其面板声明的每个名字) {
  const auto 模板们 = 面板注册表::全部模板();
  ASSERT_FALSE(模板们.empty());
  for (const auto& 模板 : 模板们) {
    SCOPED_TRACE(模板);
    const auto& 条目 = 面板注册表::查(模板);
    面板* p = nullptr;
    ASSERT_NO_THROW(p = 面板注册表::打开(模板, UI::单例().层级(1)));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(条目.名称表.empty()) << "a panel declares the names it looks up";
    std::set<std::string> 见过;
    for (const auto& d : 条目.名称表) {
      EXPECT_TRUE(见过.insert(d.名称).second) << "\"" << d.名称 << "\" is declared twice";
      EXPECT_NE(std::string(d.含义), "") << "\"" << d.名称 << "\" needs a line of meaning";
      if (是例外(模板, d.名称)) continue;
      if (!p->有对象(d.名称)) {
        ADD_FAILURE() << "no node named \"" << d.名称 << "\" in " << 面板注册表::实际模板(模板);
        continue;
      }
      EXPECT_TRUE(有该类组件(*p, d)) << "\"" << d.名称 << "\" should carry a " << 类名(d.类);
    }
    p->关闭();
    驱动.frames(1);
  }
}

// Screens not built yet open the one placeholder, saying which screen it stands in for.
TEST_F(注册表, 未建成的界面都由占位页面代替) {
  for (const auto& 模板 : 面板注册表::全部模板()) {
    const auto& 条目 = 面板注册表::查(模板);
    if (条目.待建.empty()) continue;
    SCOPED_TRACE(模板);
    auto* p = dynamic_cast<待建页面*>(面板注册表::打开(模板, UI::单例().层级(1)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->获取组件<plat::Text>("界面名")->text, 条目.待建);
    if (条目.待建 == "背包") {  // one of them for people to look at
      驱动.frames(2);
      驱动.screenshot(截图("placeholder.png"));
    }
    p->关闭();
  }
}

// The exceptions name real declarations, so a stale entry cannot hide a check.
TEST_F(注册表, 例外表只列真有的声明) {
  for (const auto& e : 例外表) {
    if (std::string(e.模板).empty()) continue;
    ASSERT_TRUE(面板注册表::已登记(e.模板)) << e.模板;
    bool found = false;
    for (const auto& d : 面板注册表::查(e.模板).名称表) found = found || e.名称 == std::string(d.名称);
    EXPECT_TRUE(found) << e.模板 << ": " << e.名称 << " (" << e.原因 << ")";
  }
}

}  // namespace
