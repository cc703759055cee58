// The defeat panel: the world's death check opens its game-over form (main button locked for
// five seconds, revive by advert, delete the slot and go home) and a battle's escape opens the
// plain confirm form. Adverts are off here (免广告设置键 = 1), so a revive's reward runs at once.

#include <gtest/gtest.h>

#include "battle/defeat.h"
#include "core/disabled_look.h"
#include "core/events.h"
#include "core/panel_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "slot_fixture.h"
#include "world/game_in_play.h"
#include "world/requests.h"

namespace 测试 {
namespace {

class 失败面板测试 : public 存档测试 {
 protected:
  // The defeat panel's title (several screens have a node named 标题).
  static std::string 标题() {
    auto* n = plat::Scene::current().root().findDeep("战斗失败");
    return n ? n->find("窗口/标题")->get<plat::Text>()->text : "(no defeat panel)";
  }
  void SetUp() override {
    存档测试::SetUp();
    驱动.setDt(0.25f);  // whole seconds in exact frames
    事件::单例().添加监听事件("回首页", 监听键{this, "回首页"}, std::function<void()>([this] { ++回首页次数; }));
    事件::单例().添加监听事件("探索条件已变", 监听键{this, "探索条件已变"},
                             std::function<void()>([this] { ++探索按钮次数; }));
  }
  void TearDown() override {
    事件::单例().移除监听事件<>("回首页", 监听键{this, "回首页"});
    事件::单例().移除监听事件<>("探索条件已变", 监听键{this, "探索条件已变"});
    存档测试::TearDown();
  }
  // Life runs out with no main screen open: the panel goes on the top layer.
  战斗失败* 死去() {
    p->生命(0);
    驱动.frames(1);
    EXPECT_TRUE(对局::单例().失败);
    auto* n = UI::单例().层级(3).find("战斗失败");
    return n ? n->get<战斗失败>() : nullptr;
  }
  int 回首页次数 = 0;
  int 探索按钮次数 = 0;
};

TEST_F(失败面板测试, 游戏失败时删档按钮先锁五秒) {
  auto* f = 死去();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->失败类型, 0);
  EXPECT_EQ(标题(), "游戏失败");
  EXPECT_EQ(驱动.text("失败按钮文本"), "删档重开");
  EXPECT_TRUE(驱动.enabled("满血复活"));
  EXPECT_FALSE(驱动.enabled("删档重开"));
  EXPECT_EQ(驱动.text("倒计时"), "5");
  驱动.screenshot(截图("defeat_game_over.png"));

  // A press while locked does nothing; then one number a second (the press took under one).
  EXPECT_FALSE(驱动.press("删档重开"));
  for (const char* 剩 : {"4", "3", "2", "1"}) {
    驱动.seconds(1);
    EXPECT_EQ(驱动.text("倒计时"), 剩);
    EXPECT_FALSE(驱动.enabled("删档重开"));
  }
  EXPECT_TRUE(cd->存档字典.contains(槽名));
  驱动.seconds(1);
  EXPECT_EQ(驱动.text("倒计时"), "");
  EXPECT_TRUE(驱动.enabled("删档重开"));
  EXPECT_EQ(f->获取组件<plat::Image>("删档重开")->sprite, "图片/框/按钮_危险") << "its own red once unlocked";

  // A second death meanwhile opens nothing more.
  p->生命(-5);
  EXPECT_EQ(数节点(UI::单例().层级(3), "战斗失败"), 1);

  ASSERT_TRUE(驱动.press("删档重开"));
  EXPECT_FALSE(cd->存档字典.contains(槽名)) << "the lost game's slot is deleted";
  EXPECT_FALSE(对局::单例().失败);
  EXPECT_EQ(回首页次数, 1);
  驱动.frames(1);
  EXPECT_EQ(UI::单例().层级(3).find("战斗失败"), nullptr);
}

TEST_F(失败面板测试, 看完广告满血复活) {
  auto* f = 死去();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(驱动.press("满血复活"));
  EXPECT_EQ(p->生命(), p->生命上限);
  EXPECT_FALSE(对局::单例().失败);
  EXPECT_EQ(探索按钮次数, 1);
  EXPECT_TRUE(cd->存档字典.contains(槽名));
  EXPECT_EQ(回首页次数, 0);
  驱动.frames(1);
  EXPECT_EQ(UI::单例().层级(3).find("战斗失败"), nullptr);

  // Revived, the next death opens the panel again.
  EXPECT_NE(死去(), nullptr);
}

// After an escape the same main button reads 确定 and only closes; nothing to revive, no lock.
// The registry's opening starts the game-over lock; the escape form takes it away again.
TEST_F(失败面板测试, 逃跑只有确定) {
  auto* f = dynamic_cast<战斗失败*>(面板注册表::打开(战斗失败::模板, UI::单例().层级(1)));
  ASSERT_NE(f, nullptr);
  f->初始化1(1);
  驱动.frames(1);
  EXPECT_EQ(f->失败类型, 1);
  EXPECT_FALSE(f->倒计时中());
  EXPECT_EQ(标题(), "战斗失败");
  EXPECT_EQ(驱动.text("失败按钮文本"), "确定");
  EXPECT_EQ(驱动.text("倒计时"), "");
  EXPECT_FALSE(驱动.enabled("满血复活"));
  EXPECT_TRUE(显示为禁用(f->获取对象("满血复活"))) << "a revive that cannot be had looks it";
  EXPECT_TRUE(驱动.enabled("删档重开"));
  EXPECT_FALSE(显示为禁用(f->获取对象("删档重开")));
  EXPECT_EQ(f->获取组件<plat::Image>("删档重开")->sprite, "图片/框/按钮_次") << "a plain confirm, not the danger red";
  驱动.screenshot(截图("defeat_escape.png"));
  驱动.seconds(6);
  EXPECT_EQ(驱动.text("倒计时"), "") << "no countdown comes back";

  ASSERT_TRUE(驱动.press("删档重开"));
  EXPECT_TRUE(cd->存档字典.contains(槽名));
  EXPECT_EQ(回首页次数, 0);
  EXPECT_FALSE(对局::单例().失败);
  驱动.frames(1);
  EXPECT_EQ(UI::单例().层级(1).find("战斗失败"), nullptr);
}

}  // namespace
}  // namespace 测试
