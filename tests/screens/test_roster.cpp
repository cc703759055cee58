// The party roster from the main screen: the player's card first, friends by level, a present
// that makes a friend recruitable, recruiting with exactly ten and with too few, the party
// countdown, the advert for every friend, and the empty roster.

#include <gtest/gtest.h>

#include <string>

#include "core/format.h"
#include "core/panel_registry.h"
#include "people_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/location/barter.h"
#include "screens/location/roster.h"

namespace {

// Drives the roster panel through its real nodes and checks both what the cards show and what the
// game data holds afterwards. Friends and item counts are set up first, then the panel is opened
// through the registry, and cards are found by the friend's index, which is also the node's name.
// Clicks go to the button inside one card, and a frame runs before results are read. Cards are
// looked up again after a change, so no reference is kept across a redraw.
class 队伍界面测试 : public 测试::人物测试 {
 protected:
  玩家弹窗* 打开() {
    auto* s = dynamic_cast<玩家弹窗*>(面板注册表::打开(玩家弹窗::模板, UI::单例().层级(1)));
    EXPECT_NE(s, nullptr);
    驱动.frames(1);
    return s;
  }
  plat::Node& 卡(const std::shared_ptr<npc>& f) { return *驱动.find("角色列表").find(std::to_string(f->索引)); }
  std::string 卡文本(plat::Node& c) { return c.find("背景/文本")->get<plat::Text>()->text; }
  std::vector<std::string> 按钮(plat::Node& c) {
    std::vector<std::string> v;
    for (const auto& b : c.find("背景/按钮列表")->children()) v.push_back(b->name());
    return v;
  }
  // Searches inside the one card because several cards carry buttons of the same name. A missing
  // node, a node without a Button and a refused click all give false.
  bool 按(plat::Node& c, const std::string& 名) {
    auto* b = c.find("背景/按钮列表")->find(名);
    return b && b->get<plat::Button>() && b->get<plat::Button>()->click();
  }
};

// Levels 3, 5, 4 must come out as b, c, a. Creation order would give a, b, c and descending
// affection (60, 61, 62) would give c, b, a, so neither can pass for sorting by level.
TEST_F(队伍界面测试, 玩家在前好友按等级从高到低) {
  auto a = 交朋友(3, 60);
  auto b = 交朋友(5, 61);
  auto c = 交朋友(4, 62);
  打开();
  EXPECT_EQ(子名("角色列表"), (std::vector<std::string>{"玩家", std::to_string(b->索引), std::to_string(c->索引),
                                                       std::to_string(a->索引)}));
  auto& 我 = *驱动.find("角色列表").find("玩家");
  EXPECT_EQ(我.find("背景/标题")->get<plat::Text>()->text, "玩家");
  EXPECT_EQ(卡文本(我), 格式化("等级：{0}\n武器：{1}\n防具：{2}", p->等级->等级, p->背包.at(p->武器)->名字,
                               p->背包.at(p->防具)->名字));
  EXPECT_EQ(按钮(我), (std::vector<std::string>{"查看详情"}));
  EXPECT_EQ(卡(b).find("背景/标题")->get<plat::Text>()->text, b->名称);
  EXPECT_EQ(卡文本(卡(b)), 格式化("等级：5\n武器：{0}\n防具：{1}\n好感：61\n喜好：{2}", b->武器 ? b->武器->名字 : "无",
                                  b->防具 ? b->防具->名字 : "无", b->喜好->名字));
  EXPECT_FALSE(驱动.find("空列表提示").activeInHierarchy());

  // 查看详情 opens the character sheet beside the roster.
  ASSERT_TRUE(按(我, "查看详情"));
  驱动.frames(2);
  EXPECT_NE(驱动.tryFind("属性列表"), nullptr);
}

TEST_F(队伍界面测试, 礼物让好友可邀请正好十个便入队) {
  auto f = 交朋友(1, 79, 9);  // likes 巧克力
  我有(0) = 1;
  我有(9) = 10;
  打开();
  EXPECT_EQ(按钮(卡(f)), (std::vector<std::string>{"赠送礼物"})) << "79 is not yet enough";

  // A present of one water: floor(4 × 0.579) = 2 → 81.
  const auto 存前 = 保存次数();
  ASSERT_TRUE(按(卡(f), "赠送礼物"));
  驱动.frames(2);
  EXPECT_GT(保存次数(), 存前) << "the roster saves before the gift panel opens";
  ASSERT_NE(驱动.tryFind("交易页面"), nullptr);
  // The gift takes three steps in this order: pick item 0, confirm with 确定, then complete with 交易.
  // Affection is compared only after the last.
  ASSERT_TRUE(驱动.find("玩家物品列表").find("0")->get<plat::Button>()->click());
  驱动.frames(1);
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(1);
  ASSERT_TRUE(驱动.press("交易"));
  驱动.frames(1);
  EXPECT_EQ(f->好感(), 81);
  EXPECT_NE(卡文本(卡(f)).find("好感：81"), std::string::npos) << "the card is redrawn";
  ASSERT_EQ(按钮(卡(f)), (std::vector<std::string>{"赠送礼物", "邀请参战"}));
  auto* 价 = 卡(f).find("背景/按钮列表/邀请参战/喜好");
  EXPECT_EQ(价->get<plat::Text>()->text, "消耗10个巧克力");

  // Exactly ten: all of them go, a hundred hours in the party, saved.
  const auto 存前2 = 保存次数();
  ASSERT_TRUE(按(卡(f), "邀请参战"));
  驱动.frames(1);
  EXPECT_EQ(我有(9), 0);
  EXPECT_TRUE(f->在队伍里);
  EXPECT_EQ(f->离队倒计时, 100);
  EXPECT_TRUE(p->参战npc.contains(f->索引));
  EXPECT_EQ(按钮(卡(f)), (std::vector<std::string>{"赠送礼物", "100h后离队"}));
  EXPECT_GT(保存次数(), 存前2);
}

TEST_F(队伍界面测试, 喜好不够十个不能邀请) {
  // Affection 90 gets the invite button shown, so the nine items, one short of the price, are the
  // only obstacle.
  auto f = 交朋友(2, 90, 9);
  我有(9) = 9;
  打开();
  // Toasts are cleared first because the whole list is compared below.
  清弹条();
  ASSERT_TRUE(按(卡(f), "邀请参战"));
  驱动.frames(1);
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"道具数量不足"}));
  EXPECT_EQ(我有(9), 9);
  EXPECT_FALSE(f->在队伍里);
  EXPECT_EQ(按钮(卡(f)), (std::vector<std::string>{"赠送礼物", "邀请参战"}));
}

TEST_F(队伍界面测试, 广告给每个好友加三十显示封顶) {
  auto a = 交朋友(2, 75);
  auto b = 交朋友(3, 20);
  b->在队伍里 = true;
  b->离队倒计时 = 37;
  打开();
  EXPECT_EQ(按钮(卡(b)), (std::vector<std::string>{"赠送礼物", "37h后离队"}));
  const auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("好感增加广告"));  // adverts are off in the fixture: the reward is at once
  驱动.frames(1);
  // The stored value is not capped: 75 + 30 = 105, while the card shows 100.
  EXPECT_EQ(a->_好感, 105);
  EXPECT_NE(卡文本(卡(a)).find("好感：100"), std::string::npos);
  EXPECT_NE(卡文本(卡(b)).find("好感：50"), std::string::npos);
  EXPECT_EQ(按钮(卡(a)), (std::vector<std::string>{"赠送礼物", "邀请参战"}));
  EXPECT_EQ(按钮(卡(b)), (std::vector<std::string>{"赠送礼物", "37h后离队"})) << "a party member is never offered again";
  EXPECT_GT(保存次数(), 存前) << "the reward is saved when it is given";
}

TEST_F(队伍界面测试, 没有好友时说明怎么交朋友) {
  打开();
  EXPECT_EQ(子名("角色列表"), (std::vector<std::string>{"玩家"}));
  // The player's own card does not count as a friend, so the hint shows although the list has one
  // entry.
  EXPECT_TRUE(驱动.find("空列表提示").activeInHierarchy());
  ASSERT_TRUE(驱动.press("关闭按钮"));
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("角色列表"), nullptr);
}

}  // namespace
