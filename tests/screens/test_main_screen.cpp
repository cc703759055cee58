// The main game screen on a fixture survivor: the HUD and the vehicle box read the records,
// the repair and the vehicle swap go through the world, listeners go with the screen, and a
// death (on load or from hunger and thirst) opens the defeat panel exactly once.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/defeat.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/ui.h"
#include "data/fixed.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/base/expedition.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/location/interior.h"
#include "slot_fixture.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/travel.h"

namespace 测试 {
namespace {

class 主页测试 : public 存档测试 {
 protected:
  // The defeat panel's title (several screens have a node named 标题).
  static std::string 标题() {
    auto* n = plat::Scene::current().root().findDeep("战斗失败");
    return n ? n->find("窗口/标题")->get<plat::Text>()->text : "(no defeat panel)";
  }
  游戏主页* 打开主页() {
    auto* z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    EXPECT_NE(z, nullptr);
    驱动.frames(1);  // first shown: listeners and the shared context
    return z;
  }
  std::string 文本(游戏主页& z, const char* 名称) { return z.获取组件<plat::Text>(名称)->text; }
  float 填充(游戏主页& z, const char* 名称) { return z.获取组件<plat::Image>(名称)->fillAmount; }
  int64_t 保存次数() {
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }
};

TEST_F(主页测试, 顶栏与载具框读出存档里的幸存者) {
  p->_生命 = 150;  // stored above the maximum: shown clamped
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(文本(*z, "生存时间"), "生存时间\n\n2日2时");
  struct 例 {
    const char *条, *文本, *期望;
    float 填充;
  };
  for (const 例& e : {例{"生命条", "生命文本", "生命：100/100", 1.0f}, 例{"疲劳条", "疲劳文本", "疲劳：45/90", 0.5f},
                      例{"饥饿条", "饥饿文本", "饥饿：30/120", 0.25f}, 例{"水分条", "水分文本", "水分：0/100", 0.0f}}) {
    EXPECT_EQ(文本(*z, e.文本), e.期望);
    EXPECT_FLOAT_EQ(填充(*z, e.条), e.填充) << e.条;
  }
  const auto& v = *p->载具;
  EXPECT_EQ(文本(*z, "载具文本"), 格式化("小轿车　速度：{0}　撞击：120\n耐久：300/300\n载重：{1}/{2}\n油耗：1/h", v.速度(),
                                         p->当前载重(), v.计算后载重上限()));
  EXPECT_EQ(文本(*z, "修理零件"), "0载具零件");

  // Every write of a stat redraws its own gauge at once.
  p->生命(40);
  p->饥饿(p->饥饿() - 6);
  p->时间(p->时间() + 1);
  EXPECT_EQ(文本(*z, "生命文本"), "生命：40/100");
  EXPECT_FLOAT_EQ(填充(*z, "生命条"), 0.4f);
  EXPECT_EQ(文本(*z, "饥饿文本"), "饥饿：24/120");
  EXPECT_EQ(文本(*z, "生存时间"), "生存时间\n\n2日3时");

  // The content panel sits in the scene area inside the HUD's margins.
  auto 内容 = z->获取对象("场景").children();
  ASSERT_EQ(内容.size(), 1u);
  EXPECT_EQ(内容[0]->rect().offsetMin(), 游戏主页::场景左下);
  EXPECT_EQ(内容[0]->rect().offsetMax(), 游戏主页::场景右上);
  EXPECT_NE(内容[0]->get<主页据点>(), nullptr) << "the location list";

  // The UI's anchors point at this screen and its layers.
  auto& ctx = UI::单例();
  EXPECT_EQ(ctx.主页.get(), z);
  EXPECT_EQ(ctx.战斗父级.get(), &z->获取对象("战斗"));
  EXPECT_EQ(ctx.背包父级.get(), &z->获取对象("背包"));
  EXPECT_EQ(ctx.场景父级.get(), &z->获取对象("场景"));
  EXPECT_EQ(ctx.顶级父级.get(), &UI::单例().层级(0));
  驱动.screenshot(截图("main_screen_hud.png"));

  // Without a vehicle the box says so and nothing can be repaired; with one again, back.
  EXPECT_FALSE(z->获取对象("无载具提示").activeSelf());
  auto 车 = p->载具;
  p->载具 = nullptr;
  记录事件::载具已变.触发();
  EXPECT_EQ(文本(*z, "载具文本"), "");
  EXPECT_FALSE(z->获取对象("修理按钮").activeSelf());
  EXPECT_FALSE(z->获取对象("修理区").activeSelf());
  EXPECT_TRUE(z->获取对象("无载具提示").activeSelf());
  p->载具 = 车;
  记录事件::载具已变.触发();
  EXPECT_TRUE(z->获取对象("修理按钮").activeInHierarchy());
  EXPECT_FALSE(z->获取对象("无载具提示").activeSelf());
  p->载具 = nullptr;
  记录事件::载具已变.触发();
  驱动.frames(1);
  驱动.screenshot(截图("main_screen_no_vehicle.png"));
}

// The content panel follows the saved state; an expedition saved half-way shows the road
// whatever the map state says, and the scene area never holds two panels.
TEST_F(主页测试, 场景区按存档状态放一个内容面板) {
  struct 例 {
    bool 远行中;
    int32_t 地图状态, 主页类型;
    const char* 界面;
    bool 留边;
  };
  for (const 例& e : {例{false, 0, 0, "据点列表", true}, 例{false, 0, 1, "据点内部", true},
                      例{true, 0, 0, "远行", false}, 例{false, 1, 0, "远行", false}}) {
    SCOPED_TRACE(e.界面);
    p->远行中 = e.远行中;
    p->地图状态 = e.地图状态;
    p->主页类型 = e.主页类型;
    if (e.主页类型 == 主页类型::据点内 && !p->据点列表.empty()) p->玩家所在据点索引 = p->据点列表.begin()->first;
    auto* z = 打开主页();
    ASSERT_NE(z, nullptr);
    auto 内容 = z->获取对象("场景").children();
    ASSERT_EQ(内容.size(), 1u);
    // Built screens by their class, the rest by the placeholder's label.
    auto* 待建 = 内容[0]->get<待建页面>();
    const std::string 界面 = 待建                          ? 待建->界面()
                             : 内容[0]->get<远行页面>() ? "远行"
                             : 内容[0]->get<据点内页面>() ? "据点内部"
                             : 内容[0]->get<主页据点>() ? "据点列表"
                                                          : "(unknown panel)";
    EXPECT_EQ(界面, e.界面);
    EXPECT_EQ(内容[0]->rect().offsetMin(), e.留边 ? 游戏主页::场景左下 : plat::Vec2{});
    EXPECT_EQ(内容[0]->rect().offsetMax(), e.留边 ? 游戏主页::场景右上 : plat::Vec2{});
    z->初始化场景元素(地图状态::城市);
    EXPECT_EQ(z->获取对象("场景").children().size(), 1u);
    z->关闭();
    驱动.frames(1);
  }
}

// One part per 20 missing durability (fewer with handicraft), never more than are held; every
// press saves, even one that repairs nothing.
TEST_F(主页测试, 修理按钮按零件修车且每次都存档) {
  struct 例 {
    int32_t 耐久, 上限, 手工, 持有;
    int32_t 零件, 耐久后;
  };
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  for (const 例& e : {例{100, 100, 0, 5, 0, 100}, 例{50, 100, 0, 10, 2, 90}, 例{50, 100, 0, 1, 1, 70},
                      例{40, 100, 0, 10, 3, 100}, 例{40, 100, 100, 10, 2, 80}, 例{20, 100, 0, 0, 0, 20}}) {
    SCOPED_TRACE(::testing::Message() << e.耐久 << "/" << e.上限 << " 手工" << e.手工 << " 持有" << e.持有);
    p->载具->耐久 = e.耐久;
    p->载具->耐久上限 = e.上限;
    p->手工 = e.手工;
    p->背包.at(固定道具::载具零件)->数量 = e.持有;
    记录事件::背包已变.触发();
    EXPECT_EQ(z->修理零件需要数量, e.零件);
    EXPECT_EQ(文本(*z, "修理零件"), 格式化("{0}载具零件", e.零件));

    const auto 存前 = 保存次数();
    驱动.frames(1);
    ASSERT_TRUE(驱动.press("修理按钮"));
    驱动.frames(1);
    EXPECT_EQ(p->载具->耐久, e.耐久后);
    EXPECT_EQ(p->背包.at(固定道具::载具零件)->数量, e.持有 - e.零件);
    EXPECT_GT(保存次数(), 存前);
    EXPECT_EQ(文本(*z, "载具文本").find(格式化("耐久：{0}/{1}", e.耐久后, e.上限)) != std::string::npos, true);
  }
}

// 更换载具 never loses a vehicle: the old one stands where the new one stood, or under a key of
// its own when the new one came from outside the map; the vehicle box follows.
TEST_F(主页测试, 更换载具把旧车留下) {
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  p->据点列表.clear();
  auto& 表 = 资源::单例().道具字典;
  auto 停着的 = std::make_shared<据点>(深拷贝(表.at(807)));
  p->据点列表.insert(停着的->索引, 停着的);
  const auto 键 = 停着的->索引;
  auto 旧车 = p->载具;

  行动::更换载具(*p, 停着的->d, *停着的);
  EXPECT_EQ(p->载具->名字, "皮卡");
  ASSERT_EQ(p->据点列表.size(), 1u);
  EXPECT_EQ(p->据点列表.at(键)->d, 旧车);
  EXPECT_EQ(文本(*z, "载具文本").rfind("皮卡　", 0), 0u);

  auto 礼物 = 深拷贝(表.at(815));  // the longest vehicle line the table makes
  p->背包.at(固定道具::燃油)->数量 = 40;
  行动::更换载具(*p, 礼物, 据点());
  EXPECT_EQ(p->载具->名字, "装甲运兵车");
  ASSERT_EQ(p->据点列表.size(), 2u);
  const auto& [新键, 留下] = *std::next(p->据点列表.begin());
  EXPECT_NE(新键, 键);
  EXPECT_EQ(新键, 留下->索引);
  EXPECT_EQ(留下->d->名字, "皮卡");
  驱动.frames(1);
  驱动.screenshot(截图("main_screen_swap.png"));
}

TEST_F(主页测试, 关闭后监听全部撤回) {
  const auto 前 = 事件::单例().监听数量("生命已变");
  const auto 前载具 = 事件::单例().监听数量("载具已变");
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(事件::单例().监听数量("生命已变"), 前 + 1);
  z->关闭();
  驱动.frames(1);
  for (const char* 名 : {"时间已变", "生命已变", "疲劳已变", "饥饿已变", "水分已变", "载具已变", "背包已变"})
    EXPECT_NO_THROW(事件::单例().触发事件(名)) << 名;
  EXPECT_NO_THROW(p->生命(30));
  EXPECT_EQ(事件::单例().监听数量("生命已变"), 前);
  EXPECT_EQ(事件::单例().监听数量("载具已变"), 前载具);
  EXPECT_FALSE(UI::单例().主页);
  EXPECT_FALSE(UI::单例().战斗父级);
}

TEST_F(主页测试, 读到已死的幸存者只开一个失败面板) {
  p->_生命 = 0;
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(对局::单例().失败);
  auto& 层 = UI::单例().层级(0);
  EXPECT_EQ(数节点(层, "战斗失败"), 1);
  EXPECT_EQ(标题(), "游戏失败");
  p->生命(-3);  // still dead: no second panel
  事件::单例().触发事件("生命已变");
  EXPECT_EQ(数节点(层, "战斗失败"), 1);
  驱动.frames(2);
  驱动.screenshot(截图("main_screen_dead_on_load.png"));
}

// Hunger and thirst kill without any battle: hours spent on the main screen until life is
// gone open the defeat panel once, over the screen, and later hours open no other.
TEST_F(主页测试, 饥渴致死只开一个失败面板) {
  p->_饥饿 = 0;
  p->_水分 = 0;
  p->_生命 = 9;
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  auto& 战斗层 = z->获取对象("战斗");
  for (int h = 0; h < 6; ++h) {
    p->消耗时间(1, 1, 1);
    EXPECT_EQ(数节点(战斗层, "战斗失败"), p->生命() <= 0 ? 1 : 0) << "hour " << h << ", life " << p->_生命;
  }
  EXPECT_LE(p->_生命, 0);
  EXPECT_EQ(数节点(UI::单例().层级(0), "战斗失败"), 1);
  EXPECT_EQ(数节点(UI::单例().层级(3), "战斗失败"), 0);
  EXPECT_EQ(文本(*z, "生命文本"), "生命：0/100");
}

// An item picked up flies from where it was found into the backpack button and is gone.
TEST_F(主页测试, 道具图标飞进背包) {
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  auto& 起点 = z->获取对象("设置");
  auto 面包 = 深拷贝(资源::单例().道具字典.at(1));
  面包->数量 = 3;
  事件::单例().触发事件("生成道具图标", 面包, 起点.ref(), 1);
  auto& 背包 = z->获取对象("背包");
  plat::Node* icon = nullptr;
  for (const auto& c : 背包.children())
    if (c->get<图标移动>()) icon = c.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->find("数量文本")->get<plat::Text>()->text, "*3");
  const auto 起 = 起点.rect().worldRect(), 现 = icon->rect().worldRect();
  EXPECT_NEAR(起.x + 起.w / 2, 现.x + 现.w / 2, 0.5f) << "it starts on its origin";
  EXPECT_NEAR(起.y + 起.h / 2, 现.y + 现.h / 2, 0.5f);
  驱动.frames(4);
  驱动.screenshot(截图("main_screen_icon.png"));
  驱动.seconds(2);
  for (const auto& c : 背包.children()) EXPECT_EQ(c->get<图标移动>(), nullptr) << "landed and removed";
}

// The four buttons open their screens over the main screen (placeholders until they are
// built), and every click saves.
TEST_F(主页测试, 四个按钮各开其页) {
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  auto& 层 = UI::单例().层级(0);
  for (const char* 名 : {"角色", "背包", "地图", "设置"}) {
    SCOPED_TRACE(名);
    const auto 存前 = 保存次数();
    const auto 前 = 层.childCount();
    ASSERT_TRUE(驱动.press(名));
    ASSERT_EQ(层.childCount(), 前 + 1);
    auto 新页 = 层.children().back();
    EXPECT_EQ(新页->get<游戏主页>(), nullptr);
    驱动.frames(1);
    EXPECT_GT(保存次数(), 存前);
    新页->destroy();
    驱动.frames(1);
  }
}

}  // namespace
}  // namespace 测试
