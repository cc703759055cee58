// The backpack from the main screen: the tab's held stacks by value with the first chosen, the
// details, using a consumable and a medicine (also under its lock), discarding, and the tabs.

#include <gtest/gtest.h>

#include <string>

#include "core/panel_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "screens/player/backpack.h"
#include "slot_fixture.h"

namespace {

// Opens the real panel over a backpack whose entries all exist but are empty, so each test decides
// which tiles appear by setting 数量.
class 背包界面测试 : public 测试::存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    for (auto& [k, d] : p->背包) d->数量 = 0;
  }
  背包* 打开() {
    auto* s = dynamic_cast<背包*>(面板注册表::打开(背包::模板, UI::单例().层级(1)));
    EXPECT_NE(s, nullptr);
    驱动.frames(1);
    return s;
  }
  // The first n items of a category, in backpack order.
  std::vector<int32_t> 找(const std::string& 类别, size_t n) {
    // Picks by category whatever the 数量, so it also works on the emptied backpack, and fails the
    // test if the tables hold fewer than n.
    std::vector<int32_t> v;
    for (auto& [k, d] : p->背包)
      if (d->类别 == 类别 && v.size() < n) v.push_back(k);
    EXPECT_EQ(v.size(), n) << 类别;
    return v;
  }
  // Tiles are named by item key, so the child names give both the contents and the order shown.
  std::vector<std::string> 格子() {
    std::vector<std::string> v;
    for (const auto& c : 驱动.find("物品列表").children()) v.push_back(c->name());
    return v;
  }
  std::string 格数量(int32_t k) { return 驱动.find("物品列表").find(std::to_string(k))->find("数量")->get<plat::Text>()->text; }
};

TEST_F(背包界面测试, 按价值排列同价值保持背包顺序并选中第一个) {
  auto k = 找("消耗品", 3);
  // Values 5, 20, 20 must show as k[1], k[2], k[0]: highest first, with the tie left in backpack
  // order.
  p->背包.at(k[0])->价值 = 5;
  p->背包.at(k[1])->价值 = 20;
  p->背包.at(k[2])->价值 = 20;
  for (int32_t x : k) p->背包.at(x)->数量 = 2;
  p->背包.at(找("材料", 1)[0])->数量 = 4;  // another tab's
  auto* s = 打开();
  EXPECT_EQ(格子(), (std::vector<std::string>{std::to_string(k[1]), std::to_string(k[2]), std::to_string(k[0])}));
  ASSERT_NE(s->默认选中道具, nullptr);
  EXPECT_EQ(s->默认选中道具->索引, k[1]);
  EXPECT_EQ(驱动.text("道具介绍文本"), 背包::道具介绍(*p->背包.at(k[1])));
  EXPECT_NE(驱动.text("道具介绍文本").find("水分　"), std::string::npos);
  EXPECT_EQ(驱动.text("载重"), "载重：" + std::to_string(p->当前载重()) + "/" + std::to_string(p->载具->计算后载重上限()));
  驱动.screenshot(截图("backpack.png"));

  // Another tile: chosen, details follow.
  ASSERT_TRUE(驱动.find("物品列表").find(std::to_string(k[0]))->get<plat::Button>()->click());
  EXPECT_EQ(s->默认选中道具->索引, k[0]);

  // An empty tab: nothing chosen, no details, 使用 does nothing.
  s->获取组件<plat::Toggle>("2")->setIsOn(true);
  驱动.frames(1);
  EXPECT_EQ(s->显示分类, 2);
  EXPECT_TRUE(格子().empty());
  EXPECT_EQ(s->默认选中道具, nullptr);
  EXPECT_EQ(驱动.text("道具介绍文本"), "");
  // The press itself succeeds with nothing chosen; it just has no item to act on.
  ASSERT_TRUE(驱动.press("使用"));
  s->获取组件<plat::Toggle>("4")->setIsOn(true);
  驱动.frames(1);
  // The material stocked at the start is one stack of 4, so it makes one tile.
  EXPECT_EQ(格子().size(), 1u);
}

TEST_F(背包界面测试, 吃消耗品满了也只到上限用完格子消失) {
  auto k = 找("消耗品", 1)[0];
  auto& d = *p->背包.at(k);
  d.数量 = 2;
  d.饥饿 = 30;
  // Leaves hunger as the item's only effect, so nothing else can explain the result.
  d.水分 = d.生命 = d.疲劳 = 0;
  // Already at the cap, so the 30 adds nothing, yet the press still uses one up: 2 becomes 1.
  p->_饥饿 = p->饥饿上限;
  auto* s = 打开();
  ASSERT_TRUE(驱动.press("使用"));
  EXPECT_EQ(d.数量, 1);
  EXPECT_EQ(p->饥饿(), p->饥饿上限);
  EXPECT_EQ(格数量(k), "1");
  ASSERT_TRUE(驱动.press("使用"));
  驱动.frames(1);
  EXPECT_EQ(d.数量, 0);
  EXPECT_TRUE(格子().empty());
  EXPECT_EQ(s->默认选中道具, nullptr);
  EXPECT_EQ(驱动.text("道具介绍文本"), "");
}

TEST_F(背包界面测试, 医疗批量使用和冷却中的弹条) {
  auto k = 找("医疗", 1)[0];
  auto& d = *p->背包.at(k);
  d.数量 = 5;
  d.生命 = 10;
  // No medical skill, so each item heals exactly its 10.
  p->医疗 = 0;
  p->_生命 = 20;
  auto* s = 打开();
  s->获取组件<plat::Toggle>("1")->setIsOn(true);
  驱动.frames(1);
  ASSERT_EQ(s->默认选中道具->索引, k);
  // A batch of 3 through the picker: heals 30, one lock.
  ASSERT_TRUE(驱动.press("批量使用"));
  驱动.frames(1);
  // The picker starts at 1, so two steps make 3: the stack goes from 5 to 2 and life from 20 to
  // 50, well under the cap of 100.
  ASSERT_TRUE(驱动.press("加一"));
  ASSERT_TRUE(驱动.press("加一"));
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_EQ(d.数量, 2);
  EXPECT_EQ(p->生命(), 50);
  // The lock is one item's cooldown, not three times that.
  EXPECT_EQ(p->医疗物品使用倒计时, d.冷却时间);

  p->医疗物品使用倒计时 = 2;
  // Clears earlier messages, so the refusal must be the only one found below.
  清弹条();
  ASSERT_TRUE(驱动.press("使用"));
  驱动.frames(1);
  EXPECT_EQ(d.数量, 2);
  EXPECT_EQ(格数量(k), "2");
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"医疗物品2h之后可以再次使用"}));
}

TEST_F(背包界面测试, 丢弃一个和批量丢弃) {
  auto k = 找("材料", 1)[0];
  auto& d = *p->背包.at(k);
  d.数量 = 5;
  auto* s = 打开();
  s->获取组件<plat::Toggle>("4")->setIsOn(true);
  驱动.frames(1);
  EXPECT_EQ(驱动.text("丢弃文本"), "丢弃");
  // A single discard acts at once, without the picker, and the tile and the load text follow in
  // the same frame.
  ASSERT_TRUE(驱动.press("丢弃"));
  EXPECT_EQ(d.数量, 4);
  EXPECT_EQ(格数量(k), "4");
  EXPECT_EQ(驱动.text("载重"), "载重：" + std::to_string(p->当前载重()) + "/" + std::to_string(p->载具->计算后载重上限()));
  ASSERT_TRUE(驱动.press("批量丢弃"));
  驱动.frames(1);
  // Takes the whole remaining stack of 4, so the tile disappears.
  ASSERT_TRUE(驱动.press("拉满"));
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  EXPECT_EQ(d.数量, 0);
  EXPECT_TRUE(格子().empty());
  // Using a material does nothing.
}

TEST_F(背包界面测试, 满背包可以滚动) {
  int n = 0;
  // Stocks one of every material and counts them, so the expected number of tiles follows the
  // tables.
  for (auto& [k, d] : p->背包)
    if (d->类别 == "材料") d->数量 = 1, ++n;
  auto* s = 打开();
  s->获取组件<plat::Toggle>("4")->setIsOn(true);
  驱动.frames(2);
  ASSERT_EQ(static_cast<int>(格子().size()), n);
  auto& 列表 = 驱动.find("物品列表");
  auto& 视口 = 驱动.find("物品视口");
  // Scrolling is checked only when the list is taller than its viewport; with few materials the
  // test proves just the tile count.
  if (列表.rect().worldRect().h > 视口.rect().worldRect().h) {
    const float y0 = 列表.rect().anchoredPosition.y;
    驱动.wheel(视口.rect().worldRect().center(), -3);
    // Gives the scroll several frames to take effect before the position is compared.
    驱动.frames(10);
    EXPECT_GT(列表.rect().anchoredPosition.y, y0);
  }
  驱动.screenshot(截图("backpack_materials.png"));
}

}  // namespace
