// The backpack's other forms: equipment mode as a battle opens it (one category, "切换", no
// discard, gone after one equip, the battle told), and "放置" inside a location, which puts the
// items on the current floor's pile.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/panel_registry.h"
#include "people_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "screens/player/backpack.h"
#include "world/card.h"

namespace {

class 背包方式测试 : public 测试::人物测试 {
 protected:
  背包* 打开(const std::string& 方式 = {}) {
    auto* s = dynamic_cast<背包*>(面板注册表::打开(背包::模板, UI::单例().层级(1), 方式));
    EXPECT_NE(s, nullptr);
    驱动.frames(1);
    return s;
  }
  bool 提示着() { return 驱动.find("空栏提示").activeInHierarchy(); }
  // A path under the open backpack itself (the main screen behind it has a "背包" button of
  // its own).
  bool 显示着(const std::string& 名) {
    plat::Node* 根 = 驱动.find("物品视口").parent();
    plat::Node* n = 根 ? 根->find(名) : nullptr;
    return n && n->activeInHierarchy();
  }
};

TEST_F(背包方式测试, 战斗里切换武器一次就走) {
  我有(302) = 1;  // 木棍, 8
  我有(316) = 1;  // 高频振动刀, the best
  我有(306) = 2;  // 棒球棍, 35
  我有(310) = 1;  // 武士刀, 140
  我有(503) = 1;  // armour: not in the weapons list
  我有(0) = 4;    // water: neither
  p->武器 = 302;
  打开("武器");
  EXPECT_EQ(驱动.text("标题"), "切换武器");
  EXPECT_EQ(子名("物品列表"), (std::vector<std::string>{"316", "310", "306", "302"}));
  EXPECT_EQ(驱动.text("使用文本"), "切换");
  for (const char* 名 : {"按钮行/丢弃", "按钮行/批量丢弃", "按钮行/批量使用", "分类/0", "分类/4"})
    EXPECT_FALSE(显示着(名)) << 名;
  for (const char* 名 : {"按钮行/使用", "装备提示"}) EXPECT_TRUE(显示着(名)) << 名;
  EXPECT_EQ(驱动.find("物品列表").find("302")->find("已装备文本")->get<plat::Text>()->text, "已装备");
  // No battle opens it yet from a script; the look is kept from here.
  驱动.screenshot(截图("backpack_equipment.png"));

  测试::事件簿 簿({"装备已变", "背包已变"});
  const auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("使用"));  // the most valuable is chosen: the knife
  驱动.frames(1);
  EXPECT_EQ(p->武器, 316);
  EXPECT_EQ(我有(316), 1) << "equipping uses nothing up";
  EXPECT_GE(簿.次数("装备已变"), 1);
  EXPECT_EQ(驱动.tryFind("物品列表"), nullptr) << "one switch, then back to the battle";
  EXPECT_GT(保存次数(), 存前);

  // Armour the same way; an unknown form is the opener's error.
  打开("防具");
  EXPECT_EQ(子名("物品列表"), (std::vector<std::string>{"503"}));
  ASSERT_TRUE(驱动.press("使用"));
  驱动.frames(1);
  EXPECT_EQ(p->防具, 503);
  EXPECT_THROW(面板注册表::打开(背包::模板, UI::单例().层级(1), "材料"), std::invalid_argument);
}

TEST_F(背包方式测试, 平常模式装备留在页面标记跟着走) {
  我有(302) = 1;
  我有(316) = 1;
  p->武器 = 302;
  auto* s = 打开();
  EXPECT_EQ(驱动.text("标题"), "背包");
  s->获取组件<plat::Toggle>("3")->setIsOn(true);
  驱动.frames(1);
  ASSERT_TRUE(驱动.press("使用"));
  驱动.frames(1);
  EXPECT_EQ(p->武器, 316);
  EXPECT_EQ(驱动.find("物品列表").find("316")->find("已装备文本")->get<plat::Text>()->text, "已装备");
  EXPECT_EQ(驱动.find("物品列表").find("302")->find("已装备文本")->get<plat::Text>()->text, "");
}

// An empty list says so: a tab with nothing, a tab whose last piece just went, and a battle's
// switch with nothing to switch to.
TEST_F(背包方式测试, 空的一栏写明没有东西) {
  我有(0) = 1;
  打开();
  EXPECT_FALSE(提示着());
  ASSERT_TRUE(驱动.press("丢弃"));
  驱动.frames(1);
  EXPECT_TRUE(提示着());
  EXPECT_EQ(驱动.text("空栏提示"), "这一栏还没有物品\n搜索据点、打败丧尸都能带回物资");
}

TEST_F(背包方式测试, 切换防具却一件没有) {
  我有(302) = 1;
  打开("防具");
  EXPECT_TRUE(子名("物品列表").empty());
  EXPECT_TRUE(提示着());
  EXPECT_EQ(驱动.text("空栏提示"), "背包里没有防具");
}

TEST_F(背包方式测试, 据点内放置到当前楼层的道具牌) {
  站在楼里(1);
  // Water already lies here from an earlier visit.
  auto 水 = 深拷贝(p->背包.at(0));
  水->数量 = 2;
  auto 旧堆 = std::make_shared<据点2>(水);
  楼->据点内卡牌[1].insert(旧堆->索引, 旧堆);
  我有(0) = 5;
  我有(4) = 3;
  打开();
  EXPECT_EQ(驱动.text("丢弃文本"), "放置");
  EXPECT_EQ(子名("物品列表"), (std::vector<std::string>{"4", "0"}));

  测试::事件簿 簿({"背包已变"});
  // One biscuit: a new pile card on this floor.
  ASSERT_TRUE(驱动.press("丢弃"));
  驱动.frames(1);
  ASSERT_EQ(簿.道具牌.size(), 1u);
  auto 新堆 = 簿.道具牌[0];
  EXPECT_EQ(新堆->类型, 卡牌类型::丢弃物品);
  EXPECT_EQ(新堆->d->索引, 4);
  EXPECT_EQ(新堆->d->数量, 1);
  EXPECT_TRUE(楼->据点内卡牌.at(1).contains(新堆->索引));
  EXPECT_TRUE(楼->据点内卡牌.at(0).empty());

  // Three waters through the picker: the old pile grows.
  ASSERT_TRUE(驱动.find("物品列表").find("0")->get<plat::Button>()->click());
  ASSERT_TRUE(驱动.press("批量丢弃"));
  驱动.frames(1);
  ASSERT_TRUE(驱动.press("加一"));
  ASSERT_TRUE(驱动.press("加一"));
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_EQ(旧堆->d->数量, 5);
  EXPECT_EQ(我有(0), 2);
  ASSERT_EQ(簿.道具牌.size(), 2u);
  EXPECT_EQ(簿.道具牌[1], 旧堆);
  EXPECT_EQ(楼->据点内卡牌.at(1).size(), 2u);
  EXPECT_EQ(簿.次数("背包已变"), 2);
}

}  // namespace
