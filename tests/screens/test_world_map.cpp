// The world map over the main screen: which cities are open, the details box and its hours at
// the vehicle's speed, and the departure that hands the scene area to the expedition page.

#include <gtest/gtest.h>

#include "core/deep_copy.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "data/fixed.h"
#include "core/disabled_look.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/text.h"
#include "screens/base/expedition.h"
#include "screens/base/location_list.h"
#include "screens/base/main_screen.h"
#include "screens/base/world_map.h"
#include "slot_fixture.h"
#include "world/location.h"

namespace 测试 {
namespace {

class 地图测试 : public 存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    plat::Settings::setInt("全地图解锁", 0);
    p->解锁地图数量 = 2;
    p->背包.at(固定道具::燃油)->数量 = 50;
  }
  void TearDown() override {
    plat::Settings::setInt("全地图解锁", 0);
    存档测试::TearDown();
  }
  游戏主页* 打开主页() {
    auto* z = dynamic_cast<游戏主页*>(面板注册表::打开(游戏主页::模板, UI::单例().层级(0)));
    驱动.frames(1);
    return z;
  }
  地图脚本* 打开地图() {
    EXPECT_TRUE(驱动.press("地图"));
    驱动.frames(1);
    auto* n = UI::单例().层级(0).find("地图");
    return n ? n->get<地图脚本>() : nullptr;
  }
  static std::string 文本(地图脚本& m, const char* 名称) { return m.获取组件<plat::Text>(名称)->text; }
  static bool 灰(地图脚本& m, int c) { return 显示为禁用(m.获取对象(std::to_string(c))); }
  static bool 详情可见(地图脚本& m) { return m.获取对象("地图详情").rect().anchoredPosition == m.显示位置; }
};

TEST_F(地图测试, 开放的城市亮_锁住的城市变灰说明怎样开放且不理点击) {
  ASSERT_NE(打开主页(), nullptr);
  auto* m = 打开地图();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(详情可见(*m)) << "the details box starts hidden";
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(灰(*m, c), c >= 2) << "city " << c;
    if (c >= 2)
      EXPECT_EQ(m->获取对象(std::to_string(c)).find("车程")->get<plat::Text>()->text,
                c == 2 ? 地图脚本::待击败领主提示 : 地图脚本::待前一城提示)
          << "city " << c;
    EXPECT_EQ(m->获取对象(std::to_string(c)).find("锁")->activeSelf(), c >= 2) << "city " << c;
  }
  EXPECT_TRUE(m->获取对象("0").find("当前")->activeSelf()) << "the survivor is in city 0";
  驱动.screenshot(截图("world_map.png"));

  EXPECT_FALSE(驱动.press("2"));
  EXPECT_FALSE(详情可见(*m));
  EXPECT_EQ(m->地图索引, 0);
  EXPECT_TRUE(驱动.press("1"));
  EXPECT_TRUE(详情可见(*m));
  EXPECT_EQ(m->地图索引, 1);
  EXPECT_TRUE(驱动.press("取消"));
  EXPECT_FALSE(详情可见(*m));

  // The setting opens every city, whatever the progress.
  plat::Settings::setInt("全地图解锁", 1);
  m->更新地图UI();
  for (int c = 0; c < 8; ++c) EXPECT_FALSE(灰(*m, c)) << "city " << c;
  EXPECT_TRUE(驱动.press("7"));
  EXPECT_EQ(m->地图索引, 7);
  EXPECT_TRUE(详情可见(*m));
}

// The struck-through base hours, the hours at the vehicle's speed (a car without fuel
// crawls at 1) and the boss hint on the last open city and on city 6.
TEST_F(地图测试, 详情框的小时与领主提示) {
  plat::Settings::setInt("全地图解锁", 1);
  auto& 表 = 资源::单例().地图字典;
  const int32_t 原路程 = 表.at(1)->路程;
  表.at(1)->路程 = 9;
  ASSERT_NE(打开主页(), nullptr);
  auto* m = 打开地图();
  ASSERT_NE(m, nullptr);
  struct 例 {
    int32_t 车, 燃油;
    float 速度;
    int32_t 城市, 解锁数;
    const char *划掉, *当前, *提示;
  };
  const char* 提示 = 地图脚本::解锁提示;
  for (const 例& e : {例{805, 50, 2.0f, 1, 2, "　9h　", "　4h　", 提示}, 例{805, 0, 2.0f, 1, 2, "　9h　", "　9h　", 提示},
                      例{805, 50, 3.0f, 3, 2, "　90h　", "　30h　", ""}, 例{801, 0, 0.5f, 3, 4, "　90h　", "　180h　", 提示},
                      例{805, 50, 4.0f, 0, 2, "　30h　", "　7h　", ""}, 例{805, 50, 4.0f, 6, 2, "　150h　", "　37h　", 提示}}) {
    SCOPED_TRACE(::testing::Message() << "car " << e.车 << " speed " << e.速度 << " city " << e.城市);
    p->载具 = 深拷贝(资源::单例().道具字典.at(e.车));
    p->载具->速度(e.速度);
    p->背包.at(固定道具::燃油)->数量 = e.燃油;
    p->解锁地图数量 = e.解锁数;
    EXPECT_TRUE(驱动.press(std::to_string(e.城市)));
    EXPECT_EQ(文本(*m, "地图名称"), 表.at(e.城市)->名字);
    EXPECT_EQ(文本(*m, "划掉小时"), e.划掉);
    EXPECT_EQ(文本(*m, "当前小时"), e.当前);
    EXPECT_EQ(文本(*m, "解锁文本"), e.提示);
    EXPECT_TRUE(驱动.press("取消"));
  }
  p->载具->速度(4.0f);
  EXPECT_TRUE(驱动.press("1"));
  驱动.frames(1);
  驱动.screenshot(截图("world_map_details.png"));
  表.at(1)->路程 = 原路程;
}

// Departure: the world sets out (the old city's locations, the home among them, stay behind),
// the expedition page is the one panel of the scene area, and the map is gone.
TEST_F(地图测试, 出发后远行页面接管场景区) {
  auto 家 = std::make_shared<据点>(资源::单例().家, 据点类型::家);
  p->据点列表.insert(家->索引, 家);
  p->主页类型 = 主页类型::据点列表;
  auto* z = 打开主页();
  ASSERT_NE(z, nullptr);
  ASSERT_NE(z->获取对象("场景").children()[0]->get<主页据点>(), nullptr) << "the location list is there";
  auto* m = 打开地图();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(驱动.press("1"));
  EXPECT_TRUE(驱动.press("出发"));
  驱动.frames(1);

  EXPECT_EQ(UI::单例().层级(0).find("地图"), nullptr) << "the map closed";
  EXPECT_TRUE(p->远行中);
  EXPECT_EQ(p->地图状态, 地图状态::路上);
  EXPECT_FALSE(p->初始地图);
  EXPECT_TRUE(p->据点列表.empty()) << "the home stays behind with the rest";
  ASSERT_NE(p->所在地图, nullptr);
  EXPECT_EQ(p->所在地图->索引, 1);
  EXPECT_NE(p->所在地图, 资源::单例().地图字典.at(1)) << "a copy of the table's city";
  EXPECT_EQ(p->所在地图->剩余路程, 12) << "50 at speed 4";
  auto 内容 = z->获取对象("场景").children();
  ASSERT_EQ(内容.size(), 1u);
  auto* 页 = 内容[0]->get<远行页面>();
  ASSERT_NE(页, nullptr);
  EXPECT_EQ(页->获取组件<plat::Text>("远行路程")->text, "剩余路程：12h");
}

}  // namespace
}  // namespace 测试
