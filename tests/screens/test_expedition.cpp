// The expedition page in the main screen's scene area: rest, driving on with fuel and wear,
// the drive buttons without fuel, the two advert shortcuts, and arrival into the new city's
// location list.

#include <gtest/gtest.h>

#include "core/disabled_look.h"
#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/placeholder.h"
#include "data/fixed.h"
#include "platform/device/audio.h"
#include "platform/ui/text.h"
#include "screens/base/expedition.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "slot_fixture.h"
#include "world/notices.h"

namespace 测试 {
namespace {

class 远行测试 : public 存档测试 {
 protected:
  // On the road to city 1 with 剩余 hours left, in a car of 油耗 fuel an hour.
  void 上路(int32_t 剩余, int32_t 车, int32_t 燃油) {
    p->所在地图 = 深拷贝(资源::单例().地图字典.at(1));
    p->所在地图->剩余路程 = 剩余;
    p->远行中 = true;
    p->地图状态 = 地图状态::路上;
    p->载具 = 深拷贝(资源::单例().道具字典.at(车));
    p->背包.at(固定道具::燃油)->数量 = 燃油;
  }
  远行页面* 打开() {
    z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    驱动.frames(1);
    if (!z) return nullptr;
    auto 内容 = z->获取对象("场景").children();
    return 内容.size() == 1 ? 内容[0]->get<远行页面>() : nullptr;
  }
  std::string 路程() const { return 驱动.text("远行路程"); }
  int32_t 燃油() const { return p->背包.at(固定道具::燃油)->数量; }
  // Both drive buttons take presses and are drawn full, with or without fuel; true when the
  // label above them says the tank is empty (the car rolls on at speed 1).
  bool 没油(远行页面& page) const {
    EXPECT_TRUE(驱动.enabled("前进1小时"));
    EXPECT_TRUE(驱动.enabled("前进10小时"));
    EXPECT_FALSE(显示为禁用(page.获取对象("前进1小时")));
    const std::string t = 驱动.text("前进标签");
    EXPECT_TRUE(t == 远行页面::前进说明 || t == 远行页面::没油说明) << t;
    return t == 远行页面::没油说明;
  }
  // The new city's location list in the scene area, by the HUD's margins.
  void 期望到了新城() {
    EXPECT_FALSE(p->远行中);
    EXPECT_EQ(p->地图状态, 地图状态::城市);
    auto 内容 = z->获取对象("场景").children();
    ASSERT_EQ(内容.size(), 1u);
    EXPECT_NE(内容[0]->get<主页据点>(), nullptr) << "the new city's location list";
    EXPECT_EQ(内容[0]->rect().offsetMin(), 游戏主页::场景左下);
    EXPECT_EQ(内容[0]->rect().offsetMax(), 游戏主页::场景右上);
  }
  // The music playing now, by its resource path (loads land a frame later).
  std::string 音乐() {
    驱动.frames(2);
    auto* 放 = 音效::单例().播放器;
    return 放 && 放->clip() ? 放->clip()->path() : std::string("(none)");
  }
  游戏主页* z = nullptr;
};

TEST_F(远行测试, 休息只过时间不走路) {
  上路(30, 805, 50);
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(路程(), "剩余路程：30h");
  EXPECT_EQ(驱动.text("目的地"), "前往 临江县城");
  EXPECT_EQ(驱动.text("燃油"), "燃油：50　油耗：1/h");
  驱动.screenshot(截图("expedition.png"));
  p->_疲劳 = 10;
  EXPECT_TRUE(驱动.press("休息1小时"));
  EXPECT_EQ(p->时间(), 51);
  EXPECT_EQ(p->疲劳(), 11);
  EXPECT_TRUE(驱动.press("休息10小时"));
  EXPECT_EQ(p->时间(), 61);
  EXPECT_EQ(p->疲劳(), 21);
  EXPECT_EQ(路程(), "剩余路程：30h");
  EXPECT_EQ(燃油(), 50);
  EXPECT_EQ(p->载具->耐久, 300);
}

// Each drive: the hours pass, the road shortens, fuel goes with its toast and the car wears. A
// tank that runs dry on the way plans the rest of the road again at speed 1 (the car's remaining
// hours × its speed: 20 × 3 and 29 × 3 for the truck), and an empty tank never stops the car.
TEST_F(远行测试, 前进花时间_扣油_掉耐久) {
  struct 例 {
    int32_t 车, 燃油;
    const char* 按钮;
    int32_t 剩余后, 燃油后;
    const char* 提示;
    bool 空;
  };
  for (const 例& e : {例{805, 50, "前进1小时", 29, 49, "油-1", false}, 例{805, 50, "前进10小时", 20, 40, "油-10", false},
                      例{814, 20, "前进10小时", 60, 0, "油-20", true}, 例{814, 2, "前进1小时", 87, 0, "油-2", true},
                      例{814, 0, "前进10小时", 20, 0, "油-0", true}, 例{801, 0, "前进10小时", 20, 0, nullptr, false}}) {
    SCOPED_TRACE(::testing::Message() << "car " << e.车 << " fuel " << e.燃油 << " " << e.按钮);
    上路(30, e.车, e.燃油);
    auto* page = 打开();
    ASSERT_NE(page, nullptr);
    清弹条();
    const int32_t 时间 = p->时间(), 耐久 = p->载具->耐久;
    const int32_t 小时 = std::string(e.按钮) == "前进1小时" ? 1 : 10;
    EXPECT_TRUE(驱动.press(e.按钮));
    EXPECT_EQ(p->时间(), 时间 + 小时);
    EXPECT_EQ(p->载具->耐久, 耐久 - 小时);
    EXPECT_EQ(路程(), 格式化("剩余路程：{0}h", e.剩余后));
    EXPECT_EQ(燃油(), e.燃油后);
    EXPECT_EQ(驱动.text("燃油"), 格式化("燃油：{0}　油耗：{1}/h", e.燃油后, p->载具->油耗));
    EXPECT_EQ(当前弹条(), e.提示 ? std::vector<std::string>{e.提示} : std::vector<std::string>{});
    EXPECT_EQ(没油(*page), e.空);
    if (e.空) {
      驱动.screenshot(截图("expedition_no_fuel.png"));
      EXPECT_TRUE(驱动.enabled("休息1小时"));
      EXPECT_TRUE(驱动.enabled("油桶空投"));
      EXPECT_TRUE(驱动.enabled("飞过去"));
    }
    z->关闭();
    驱动.frames(1);
  }
}

// Ten hours with four left: all ten pass and wear the car, the road ends at -6, and the new
// city's list takes the page's place.
TEST_F(远行测试, 十小时跑完剩下的四小时就到了) {
  上路(4, 805, 50);
  ASSERT_NE(打开(), nullptr);
  EXPECT_EQ(音乐(), "游戏配乐/远行页面背景音乐") << "a slot loaded on the road plays the road's music";
  EXPECT_TRUE(驱动.press("前进10小时"));
  驱动.frames(1);
  EXPECT_EQ(音乐(), 远行页面::城市音乐) << "arrived: the city's music again";
  EXPECT_EQ(p->时间(), 60);
  EXPECT_EQ(p->载具->耐久, 290);
  EXPECT_EQ(p->所在地图->剩余路程, -6);
  EXPECT_EQ(燃油(), 40);
  期望到了新城();
}

// Fuel from elsewhere (a gift code in the settings) turns the label at once.
TEST_F(远行测试, 油桶空投和别处来的油都让车能开) {
  上路(30, 814, 0);
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(没油(*page));
  清弹条();
  EXPECT_TRUE(驱动.press("油桶空投"));  // adverts are off in the fixture: the reward comes at once
  驱动.frames(1);
  EXPECT_EQ(燃油(), 500);
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"油+500"});
  EXPECT_FALSE(没油(*page));
  EXPECT_EQ(驱动.text("燃油"), "燃油：500　油耗：3/h");

  p->背包.at(固定道具::燃油)->数量 = 0;
  记录事件::背包已变.触发();
  EXPECT_TRUE(没油(*page));
  p->背包.at(固定道具::燃油)->数量 = 7;
  记录事件::背包已变.触发();
  EXPECT_FALSE(没油(*page));
}

TEST_F(远行测试, 飞过去立刻到达) {
  上路(100, 805, 0);
  ASSERT_NE(打开(), nullptr);
  EXPECT_TRUE(驱动.press("飞过去"));
  驱动.frames(1);
  EXPECT_EQ(p->时间(), 50) << "no hours pass";
  EXPECT_EQ(p->所在地图->剩余路程, 100);
  期望到了新城();
}

// A save that says only 地图状态 1 is still on the road: the page opens and drives.
TEST_F(远行测试, 只有地图状态的存档也能开下去) {
  上路(5, 805, 50);
  p->远行中 = false;
  ASSERT_NE(打开(), nullptr);
  EXPECT_TRUE(驱动.press("前进1小时"));
  EXPECT_EQ(路程(), "剩余路程：4h");
  EXPECT_TRUE(驱动.press("前进10小时"));
  驱动.frames(1);
  期望到了新城();
}

}  // namespace
}  // namespace 测试
