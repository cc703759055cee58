// The player record: clamped stats, deficits taken from life, gauge events, levelling, points
// and the death check.

#include <gtest/gtest.h>

#include "fixture.h"
#include "world/game_in_play.h"

namespace 测试 {
namespace {

using 名单 = std::vector<std::string>;

class 玩家测试 : public 世界测试 {};

// One stat write: the raw value kept, what life became, and the events fired, in order.
TEST_F(玩家测试, 属性写入表) {
  struct 例 {
    const char* 说明;
    void (玩家::*写)(int32_t);
    int32_t 玩家::*存储;
    int32_t 写入;
    int32_t 原生命;
    int32_t 期望存储;
    int32_t 期望生命;
    名单 事件;
  };
  const 例 表[] = {
      {"饥饿 above the maximum is stored raw", &玩家::饥饿, &玩家::_饥饿, 150, 50, 150, 50, {"饥饿已变"}},
      {"饥饿 exactly 0 takes nothing", &玩家::饥饿, &玩家::_饥饿, 0, 50, 0, 50, {"饥饿已变"}},
      {"饥饿 deficit comes off life first", &玩家::饥饿, &玩家::_饥饿, -7, 50, 0, 43, {"生命已变", "饥饿已变"}},
      {"水分 deficit", &玩家::水分, &玩家::_水分, -1, 50, 0, 49, {"生命已变", "水分已变"}},
      {"疲劳 deficit larger than life", &玩家::疲劳, &玩家::_疲劳, -80, 50, 0, 0, {"生命已变", "疲劳已变"}},
  };
  for (const auto& c : 表) {
    SCOPED_TRACE(c.说明);
    SetUp();
    p->生命上限 = p->饥饿上限 = p->水分上限 = p->疲劳上限 = 100;
    p->_生命 = c.原生命;
    事件记录 记录;
    对局::单例().失败 = true;  // keep the death check out of this table
    (p.get()->*c.写)(c.写入);
    EXPECT_EQ((*p).*c.存储, c.期望存储);
    EXPECT_EQ(p->生命(), c.期望生命);
    EXPECT_EQ(记录.名称, c.事件);
  }
}

TEST_F(玩家测试, 读数钳制且生命存原值) {
  p->生命上限 = 100;
  p->疲劳上限 = 80;
  p->_疲劳 = 130;
  EXPECT_EQ(p->疲劳(), 80);
  p->_疲劳 = -4;
  EXPECT_EQ(p->疲劳(), 0);
  p->生命(250);
  EXPECT_EQ(p->_生命, 250);
  EXPECT_EQ(p->生命(), 100);
  p->生命(-30);
  EXPECT_EQ(p->_生命, -30);
  EXPECT_EQ(p->生命(), 0);
}

TEST_F(玩家测试, 死亡检查只打开一次失败面板) {
  p->生命上限 = 100;
  int 打开 = 0;
  世界请求::单例().打开失败面板 = [&] {
    ++打开;
    // The panel reads the flag as already set when it opens.
    EXPECT_TRUE(对局::单例().失败);
  };
  p->生命(10);
  EXPECT_EQ(打开, 0);
  p->生命(0);
  EXPECT_EQ(打开, 1);
  p->饥饿上限 = 100;
  p->饥饿(-20);  // a deficit while already dead
  p->生命(-5);
  EXPECT_EQ(打开, 1);
  EXPECT_EQ(世界请求::单例().失败面板请求数, 1);
  // The revival clears the flag; the next death opens a new panel.
  对局::单例().失败 = false;
  p->生命(100);
  p->生命(0);
  EXPECT_EQ(打开, 2);
}

TEST_F(玩家测试, 未接钩子时记录失败请求) {
  p->生命上限 = 100;
  p->生命(0);
  EXPECT_TRUE(对局::单例().失败);
  EXPECT_EQ(世界请求::单例().失败面板请求数, 1);
}

TEST_F(玩家测试, 一次大量强化点连升两级每级一个弹条) {
  新幸存者();
  ASSERT_EQ(p->等级->索引, 0);
  const int32_t 分配 = p->分配点;
  const int32_t 生命上限 = p->生命上限;
  事件记录 记录;
  p->强化点(250);  // rows 0 and 1 each need 100
  EXPECT_EQ(p->等级->索引, 2);
  EXPECT_EQ(p->强化点(), 50);
  EXPECT_EQ(记录.弹条, (名单{"恭喜你升级啦", "恭喜你升级啦"}));
  EXPECT_EQ(p->分配点, 分配 + 4);
  EXPECT_EQ(p->生命上限, 生命上限 + 10);
  // The stats are refilled by the same amount, after clamping to the new maximum.
  EXPECT_EQ(p->生命(), p->生命上限);

  // Row 3 is level 100: points pile up there.
  p->强化点(p->强化点() + 100);
  EXPECT_EQ(p->等级->等级, 100);
  记录.清空();
  p->强化点(10000);
  EXPECT_EQ(p->等级->等级, 100);
  EXPECT_EQ(p->强化点(), 10000);
  EXPECT_TRUE(记录.弹条.empty());
}

TEST_F(玩家测试, 无等级时写强化点不升级) {
  p->强化点(1000);
  EXPECT_EQ(p->强化点(), 1000);
  EXPECT_EQ(p->等级, nullptr);
}

TEST_F(玩家测试, 可用强化点先花通用点) {
  struct 例 {
    int32_t 通用, 分配, 后通用, 后分配;
  };
  for (const auto& c : {例{2, 3, 1, 3}, 例{0, 3, 0, 2}, 例{0, 0, 0, 0}, 例{1, 0, 0, 0}}) {
    p->通用点 = c.通用;
    p->分配点 = c.分配;
    EXPECT_EQ(p->可用强化点(), c.通用 + c.分配);
    p->可用强化点(p->可用强化点() - 1);
    EXPECT_EQ(p->通用点, c.后通用);
    EXPECT_EQ(p->分配点, c.后分配);
  }
}

TEST_F(玩家测试, 时间文本与载重) {
  for (auto [小时, 文本] : {std::pair{0, "0日0时"}, {23, "0日23时"}, {24, "1日0时"}, {50, "2日2时"}}) {
    p->_时间 = 小时;
    EXPECT_EQ(p->时间文本(), 文本);
  }
  新幸存者();
  p->载具->载重 = 101;
  p->后勤 = 0;
  EXPECT_EQ(p->背包载重上限(), 101);
  p->后勤 = 100;
  EXPECT_EQ(p->背包载重上限(), 151);  // floor(1.5 * 101)
  p->后勤 = 30;
  EXPECT_EQ(p->背包载重上限(), 124);  // floor((30/130 + 1) * 101) = floor(124.307...)

  p->背包.at(1)->数量 = 151;  // weight 1 each
  EXPECT_EQ(p->当前载重(), 151);
  p->后勤 = 100;
  EXPECT_FALSE(p->负重超了());  // equal is not over
  p->进入背包(1, 1);
  EXPECT_TRUE(p->负重超了());
}

TEST_F(玩家测试, 按名称找到整数字段) {
  for (const char* 名 : 玩家::技能名称) {
    int32_t* f = p->整数字段(名);
    ASSERT_NE(f, nullptr) << 名;
    *f = 7;
  }
  EXPECT_EQ(p->研究, 7);
  EXPECT_EQ(p->近战, 7);
  EXPECT_EQ(p->整数字段("生命上限"), &p->生命上限);
  EXPECT_EQ(p->整数字段("强化点"), nullptr) << "a property, not a field";
  EXPECT_EQ(p->整数字段("_强化点"), nullptr) << "int64";
  EXPECT_EQ(p->整数字段("载具"), nullptr);
}

TEST_F(玩家测试, 初始化的事件与起始状态) {
  事件记录 记录;
  p->初始化();
  // 100s through the properties, then level row 0 adds its 5 to each maximum and stat.
  EXPECT_EQ(记录.名称,
            (名单{"生命已变", "疲劳已变", "饥饿已变", "水分已变", "生命已变", "疲劳已变", "饥饿已变",
                  "水分已变", "时间已变"}));
  EXPECT_EQ(p->生命上限, 105);
  EXPECT_EQ(p->生命(), 105);
  EXPECT_EQ(p->水分(), 105);
  EXPECT_EQ(p->分配点, 2);
  EXPECT_EQ(p->武器, 301);
  EXPECT_EQ(p->防具, 501);
  EXPECT_EQ(p->解锁地图数量, 2);
  EXPECT_EQ(p->扣npc好感度倒计时, 24);
  EXPECT_EQ(p->npc背包刷新倒计时, 240);
  EXPECT_EQ(p->背包.size(), 资源::单例().道具字典.size());
  EXPECT_NE(p->背包.at(1), 资源::单例().道具字典.at(1));  // private copies
  ASSERT_FALSE(p->据点列表.empty());
  EXPECT_EQ(p->据点列表.begin()->second->类型, 据点类型::家);
  // The home does not count toward the map's progress; whatever the refresh added does.
  EXPECT_EQ(p->所在地图->当前探索度, static_cast<int32_t>(p->据点列表.size()) - 1);
  EXPECT_NE(p->所在地图, 资源::单例().地图字典.at(0));
}

}  // namespace
}  // namespace 测试
