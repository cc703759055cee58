// The bot's eyes and its report: what it reads off a screen, which texts it calls unfinished,
// and the numbers of its summary.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/ui.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "report.h"
#include "screen.h"

namespace {

// The fixture takes its boot function as a `void (*)()` template argument, so this wrapper fixes
// the `false` argument and gives the call that shape.
void 启动游戏场景() { 启动游戏(false); }

class 机器人屏幕测试 : public 游戏测试基<启动游戏场景> {
 protected:
  plat::Node& 加文字(plat::Node& parent, const std::string& name, const std::string& text) {
    auto n = plat::Node::create(name);
    n->setParent(&parent);
    n->add<plat::Text>()->setText(text);
    return *n;
  }
  // The label is a child node named "文字", yet an empty label is reported under the button's own
  // path, 检查/空按钮.
  plat::Node& 加按钮(plat::Node& parent, const std::string& name, const std::string& label) {
    auto n = plat::Node::create(name);
    n->setParent(&parent);
    n->add<plat::Button>();
    加文字(*n, "文字", label);
    return *n;
  }
};

TEST_F(机器人屏幕测试, 未完成的文字一处一条) {
  // Layer 0 needs no cleanup here: the fixture's TearDown destroys the children of layers 0 to 3.
  auto& layer = UI::单例().层级(0);
  auto root = plat::Node::create("检查");
  root->setParent(&layer);
  // The order of these nodes matters, because the checks below index the findings in the order the
  // nodes were added.
  加文字(*root, "原样", "搜索：{0}h");
  加文字(*root, "非数", "生命：NaN/100");
  加文字(*root, "负一", "数量：-1");
  加文字(*root, "乘负一", "获得腐烂的指甲×-1");
  加按钮(*root, "空按钮", "");
  // Finished texts: a stat that really is negative, a fuel toast, ten below zero, a named key.
  加文字(*root, "负数值", "水分　-1\n饥饿　40");
  // A trailing -1 alone is not enough to be reported: 数量：-1 and ×-1 are findings, this one is not.
  加文字(*root, "油", "油-1");
  // -10 starts with the same characters as -1, so a plain substring search would wrongly report
  // it.
  加文字(*root, "十", "数量：-10");
  // Only the exact case NaN counts; a search ignoring case would hit the start of this name.
  加文字(*root, "名", "Nancy");
  加按钮(*root, "好按钮", "搜索");
  驱动.frames(1);

  plat::Driver d;
  bot::屏幕 s(d);
  std::vector<std::string> found;
  // The booted game may show texts of its own, so only findings whose path lies under this test's
  // root are kept.
  for (const auto& f : s.检查文字())
    if (f.find("检查/") != std::string::npos) found.push_back(f);
  ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(found);
  EXPECT_NE(found[0].find("raw format in"), std::string::npos);
  EXPECT_NE(found[0].find("检查/原样"), std::string::npos);
  EXPECT_NE(found[1].find("NaN in"), std::string::npos);
  EXPECT_NE(found[2].find("-1 count in"), std::string::npos);
  EXPECT_NE(found[3].find("检查/乘负一"), std::string::npos);
  EXPECT_NE(found[4].find("empty label on"), std::string::npos);
  EXPECT_NE(found[4].find("检查/空按钮"), std::string::npos);
}

TEST_F(机器人屏幕测试, 读出状态条和生存时间) {
  auto& layer = UI::单例().层级(0);
  auto root = plat::Node::create("读数");
  root->setParent(&layer);
  加文字(*root, "生命文本", "生命：37/120");
  加文字(*root, "生存时间", "生存时间\n\n12日7时");
  驱动.frames(1);
  plat::Driver d;
  bot::屏幕 s(d);
  EXPECT_EQ(s.状态("生命文本").值, 37);
  EXPECT_EQ(s.状态("生命文本").上限, 120);
  // Days and hours become hours alone: 12 days 7 hours is 295.
  EXPECT_EQ(s.生存小时(), 12 * 24 + 7);
  // An unknown bar name gives a reading with maximum 0 instead of failing.
  EXPECT_EQ(s.状态("没有这个").上限, 0);
}

TEST(机器人读数, 标签后的数) {
  struct 例 {
    const char* 文本;
    const char* 标签;
    std::optional<int> 数;
  };
  // The number must follow the label, so the 1 of 搜索：1h is passed over for 数量：4. A minus sign is
  // kept, and a missing label or nothing after it gives nullopt.
  for (const 例& e : {例{"搜索：1h\n数量：4", "数量：", 4}, 例{"等级：12\n数量：3", "等级：", 12},
                      例{"水分　-5\n饥饿　40", "水分　", -5}, 例{"3级尸潮", "", 3}, 例{"无", "数量：", std::nullopt},
                      例{"数量：", "数量：", std::nullopt}})
    EXPECT_EQ(bot::读数(e.文本, e.标签), e.数) << e.文本;
}

TEST(机器人报告, 汇总和表格) {
  std::vector<bot::对局结果> rs;
  for (int i = 0; i < 5; ++i) {
    bot::对局结果 r;
    r.种子 = i + 1;
    r.风格 = "careful";
    r.天数 = 10.0 * (i + 1);  // 10 20 30 40 50
    r.结束原因 = i == 4 ? "days" : "death";
    r.城市 = i >= 3 ? 1 : 0;
    r.等级 = i;
    // Three games have the flag, but the summary's last count also demands city 1, so it is 2 of
    // 5.
    r.首城领主 = i >= 2;  // games 3-5; game 3 never left city 0
    rs.push_back(r);
  }
  EXPECT_EQ(bot::汇总(rs), "games 5: days median 30.0, quartiles 20.0 / 40.0; reached city 1: 2/5 (40%); "
            "beat city 0's lord and reached city 1: 2/5 (40%)");
  // Games are grouped by the city they ended in: 10, 20, 30 days give median 20, and 40, 50
  // average to 45. Reaching city 1 also counts as reaching city 0.
  EXPECT_EQ(bot::分城汇总(rs),
            "city 0: reached 5/5, ended here 3 (median 20.0 days: death 3)\n"
            "city 1: reached 2/5, ended here 2 (median 45.0 days: death 1 days 1)\n");
  std::ostringstream csv;
  bot::写CSV(csv, {rs[0], rs[4]});
  EXPECT_EQ(csv.str(),
            "seed,style,days,ended_by,cities,lords,level,friends\n"
            "1,careful,10.0,death,0,0,0,0\n"
            "5,careful,50.0,days,1,0,4,0\n");

  // What a child hands back reads back the same, findings included.
  rs[2].发现 = {"stuck: cannot leave 据点内面板", "text: raw format in a\tb"};
  // The tab inside the second finding comes back as a space, so only that text differs after the
  // round trip.
  bot::对局结果 back;
  ASSERT_TRUE(bot::解码(bot::编码(rs[2]), back));
  EXPECT_EQ(bot::单局行(back), bot::单局行(rs[2]));
  EXPECT_TRUE(back.首城领主);
  ASSERT_EQ(back.发现.size(), 2u);
  EXPECT_EQ(back.发现[1], "text: raw format in a b");
  EXPECT_FALSE(bot::解码("garbage", back));
}

}  // namespace
