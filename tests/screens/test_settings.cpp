// The settings page as the main screen opens it: volumes, the two gifts with the daily
// countdown on a clock the test walks by hand, gift codes from the test configuration (whose
// codes are known), and the way back to the front page.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/ads.h"
#include "core/events.h"
#include "core/gift_codes.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "data/context.h"
#include "platform/base/clock.h"
#include "platform/base/resources.h"
#include "platform/base/settings.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "screens/player/settings.h"
#include "world/game_in_play.h"
#include "world/gifts.h"
#include "world/location.h"
#include "world/save_data.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }
using 基 = 游戏测试基<启动游戏场景>;

const plat::DateTime 开始 = *plat::DateTime::make(2024, 6, 1, 20, 0, 0);

class 设置页 : public 基 {
 protected:
  static void SetUpTestSuite() {
    基::SetUpTestSuite();
    // The scripts' test configuration in front of the shipped resources: its gift codes are known.
    plat::Resources::setRoots({std::filesystem::path(HF_TEST_SOURCE_DIR) / "resources", HF_SOURCE_RESOURCES,
                               HF_GENERATED_RESOURCES});
    对局::单例().读取();
  }

  void SetUp() override {
    plat::Clock::fix(开始);
    对局::单例().存档 = std::make_shared<存档数据>();
    p = 新存档("甲");
    plat::Settings::setInt("全地图解锁", 0);
    plat::Settings::setInt(免广告设置键, 0);
    音效::单例().设置音量(5);
    音效::单例().改变音效音量(5);
  }
  void TearDown() override {
    plat::Clock::fix(std::nullopt);
    基::TearDown();
  }

  // A slot with a set-up survivor and a bicycle, made the current one.
  std::shared_ptr<玩家> 新存档(const std::string& 键) {
    auto q = std::make_shared<玩家>();
    q->初始化();
    q->开档时间 = 键;
    q->载具 = std::make_shared<道具>(*资源::单例().道具字典.at(801));
    auto& cd = *对局::单例().存档;
    cd.存档字典.insert(键, q);
    cd.存档索引 = 键;
    return q;
  }

  设置* 打开() {
    auto* page = dynamic_cast<设置*>(面板注册表::打开(设置::模板, UI::单例().层级(1)));
    驱动.frames(1);
    return page;
  }
  void 输入(设置& page, const std::string& 码) {
    page.获取组件<plat::InputField>("礼包码输入框")->setText(码);
  }
  std::vector<std::string> 兑换(设置& page, const std::string& 码) {
    清弹条();
    输入(page, 码);
    EXPECT_TRUE(驱动.press("领取礼包码按钮"));
    return 当前弹条();
  }
  int32_t 持有(int32_t k) const { return p->背包.at(k)->数量; }

  std::shared_ptr<玩家> p;
};

TEST_F(设置页, 打开时显示两个音量并开始倒计时) {
  音效::单例().设置音量(3);
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->进入设置页面);
  EXPECT_EQ(驱动.text("音乐"), "音乐：3");
  EXPECT_EQ(驱动.text("音效"), "音效：5");
  EXPECT_EQ(驱动.text("每日倒计时"), "") << "the gift is there to take";
  驱动.screenshot(截图("settings_open.png"));
}

// Each button a step within 0..10, through the sound service, which stores the volume.
TEST_F(设置页, 音量在零到十之间一步一格) {
  struct 例 {
    const char* 按钮;
    float 起, 止;
    const char* 文本名;
    const char* 文本;
    const char* 存储键;
  };
  const 例 表[] = {
      {"02", 10, 10, "音乐", "音乐：10", "音乐"}, {"01", 10, 9, "音乐", "音乐：9", "音乐"},
      {"01", 0, 0, "音乐", "音乐：0", "音乐"},    {"02", 0, 1, "音乐", "音乐：1", "音乐"},
      {"12", 10, 10, "音效", "音效：10", "音效"}, {"11", 10, 9, "音效", "音效：9", "音效"},
      {"11", 0, 0, "音效", "音效：0", "音效"},    {"12", 0, 1, "音效", "音效：1", "音效"},
  };
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  for (const auto& c : 表) {
    const bool 音乐 = std::string(c.存储键) == "音乐";
    音乐 ? 音效::单例().设置音量(c.起) : 音效::单例().改变音效音量(c.起);
    ASSERT_TRUE(驱动.press(c.按钮)) << c.按钮;
    EXPECT_EQ(音乐 ? 音效::单例().音乐音量 : 音效::单例().音效音量, c.止) << c.按钮 << " from " << c.起;
    EXPECT_EQ(plat::Settings::getFloat(c.存储键, -1), c.止) << c.按钮 << " from " << c.起;
    EXPECT_EQ(驱动.text(c.文本名), c.文本) << c.按钮 << " from " << c.起;
  }
}

TEST_F(设置页, 两个礼包各领一次_第二次只有提示) {
  打开();
  const int32_t 桶装水 = 持有(38), 纯净水 = 持有(0);
  ASSERT_TRUE(驱动.press("新手礼包"));
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"获得军用自热火锅×1", "获得蛋白营养粉×1", "获得桶装水×10"}));
  EXPECT_FALSE(p->新手礼包);
  清弹条();
  ASSERT_TRUE(驱动.press("新手礼包"));
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"当前存档已领取过该礼包"});
  EXPECT_EQ(持有(38), 桶装水 + 10);
  EXPECT_EQ(驱动.text("新手礼包文字"), "已领取");

  清弹条();
  ASSERT_TRUE(驱动.press("每日礼包"));
  EXPECT_EQ(当前弹条(), (std::vector<std::string>{"获得纯净水×20", "获得压缩饼干×20", "获得功能饮料×5", "获得罐装咖啡×5"}));
  清弹条();
  ASSERT_TRUE(驱动.press("每日礼包"));
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"今日已经领取过该礼包了"});
  EXPECT_EQ(持有(0), 纯净水 + 20);
  EXPECT_EQ(驱动.text("每日礼包文字"), "已领取");
}

// Claimed at 20:00 on the device clock: the countdown runs the day through, holds every slot of
// the save file, and the gift opens again at 20:00 the next day.
TEST_F(设置页, 每日倒计时走完二十四小时) {
  auto* page = 打开();
  ASSERT_TRUE(驱动.press("每日礼包"));
  auto& cd = *对局::单例().存档;
  EXPECT_FALSE(cd.每日礼包可领取);
  EXPECT_EQ(cd.下次可领取每日礼包时间.时刻, 开始 + 行动::每日礼包间隔);
  EXPECT_EQ(cd.下次可领取每日礼包时间.类型, 日期时间::本地);

  struct 例 {
    double 过了秒;
    const char* 显示;
  };
  const 例 表[] = {{0.4, "23:59:59"}, {3662, "22:58:58"}, {86400 - (7 * 3600 + 5 * 60 + 9), "07:05:09"},
                   {86399, "00:00:01"}};
  for (const auto& c : 表) {
    plat::Clock::fix(开始 + plat::TimeSpan::fromSeconds(c.过了秒));
    驱动.frames(1);
    EXPECT_EQ(驱动.text("每日倒计时"), c.显示) << c.过了秒;
  }
  EXPECT_NEAR(page->计算距离下次免费领取每日礼包时间().totalSeconds(), 1, 1e-6);
  plat::Clock::fix(开始 + plat::TimeSpan::fromSeconds(86400 - (7 * 3600 + 5 * 60 + 9)));
  清弹条();
  驱动.screenshot(截图("settings_countdown.png"));

  // Another slot of the same file waits for the same countdown.
  ASSERT_TRUE(驱动.press("关闭按钮"));
  驱动.frames(1);
  p = 新存档("乙");
  打开();
  清弹条();
  ASSERT_TRUE(驱动.press("每日礼包"));
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"今日已经领取过该礼包了"});

  // Closed meanwhile, opened after 20:00 the next day: empty text, and the gift is there.
  ASSERT_TRUE(驱动.press("关闭按钮"));
  驱动.frames(1);
  plat::Clock::fix(开始 + 行动::每日礼包间隔 + plat::TimeSpan::fromSeconds(90));
  打开();
  EXPECT_EQ(驱动.text("每日倒计时"), "");
  EXPECT_EQ(驱动.text("每日礼包文字"), "领取");
  EXPECT_EQ(驱动.text("新手礼包文字"), "领取") << "a new slot has its newcomer gift";
  EXPECT_TRUE(cd.每日礼包可领取);
  清弹条();
  ASSERT_TRUE(驱动.press("每日礼包"));
  EXPECT_EQ(当前弹条().size(), 4u);
}

TEST_F(设置页, 礼包码_对的_重复的_错的) {
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  const int32_t 建材 = 持有(705);
  // Typed as a player types it.
  ASSERT_TRUE(驱动.press("礼包码输入框"));
  驱动.type("TEST705");
  驱动.screenshot(截图("settings_code.png"));
  ASSERT_TRUE(驱动.press("领取礼包码按钮"));
  EXPECT_EQ(当前弹条(), std::vector<std::string>{"获得建材×500"});
  EXPECT_EQ(持有(705), 建材 + 500);
  EXPECT_EQ(p->礼包列表, std::vector<std::string>{"TEST705"});
  EXPECT_EQ(驱动.text("礼包码输入框"), "") << "a redeemed code leaves the field";

  EXPECT_EQ(兑换(*page, "TEST705"), std::vector<std::string>{"当前存档已领取过该礼包"});
  EXPECT_EQ(持有(705), 建材 + 500);
  for (const char* 错 : {"", "test705", "TEST705 ", " TEST705", "TEST70", "NOPE"}) {
    EXPECT_EQ(兑换(*page, 错), std::vector<std::string>{设置::错误礼包码提示}) << "[" << 错 << "]";
    EXPECT_EQ(驱动.text("礼包码输入框"), 错) << "a refused code stays to be corrected";
  }
  EXPECT_EQ(持有(705), 建材 + 500);
  EXPECT_EQ(p->礼包列表.size(), 1u);

  // The same code in another slot grants again.
  auto 甲 = p;
  p = 新存档("乙");
  EXPECT_EQ(兑换(*page, "TEST705"), std::vector<std::string>{"获得建材×500"});
  EXPECT_EQ(甲->礼包列表.size(), 1u);
}

// Every code of the test list: its toast and what it changed.
TEST_F(设置页, 每种礼包码奖励) {
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  struct 例 {
    const char* 码;
    int32_t 道具, 数量;
    const char* 提示;
  };
  const 例 物品码[] = {
      {"TEST705", 705, 500, "获得建材×500"},      {"TEST704", 704, 1000, "获得汽油×1000"},
      {"TEST604", 604, 100, "获得奢侈食材×100"},  {"TEST102", 102, 100, "获得绷带×100"},
      {"TEST206", 206, 20, "获得变异脊髓×20"},    {"TEST105", 105, 10, "获得急救包×10"},
      {"TEST316", 316, 3, "获得高频振动刀×3"},    {"TEST509", 509, 1, "获得特种作战护甲×1"},
      {"TEST60", 60, 1, "获得陈年茅台×1"},        {"TEST61", 61, 1, "获得满汉全席罐头×1"},
      {"TEST407", 407, 1, "获得狙击步枪×1"},
  };
  for (const auto& c : 物品码) {
    const int32_t 前 = 持有(c.道具);
    EXPECT_EQ(兑换(*page, c.码), std::vector<std::string>{c.提示}) << c.码;
    EXPECT_EQ(持有(c.道具), 前 + c.数量) << c.码;
  }

  std::vector<int32_t> 前;
  for (const auto& [k, d] : p->背包) 前.push_back(d->数量);
  EXPECT_EQ(兑换(*page, "TESTALL"), std::vector<std::string>{"全部物资+5"});
  std::size_t i = 0;
  for (const auto& [k, d] : p->背包) EXPECT_EQ(d->数量, 前[i++] + 5) << k;

  for (int 次 = 0; 次 < 2; ++次) {
    EXPECT_EQ(兑换(*page, "TESTMAP"), std::vector<std::string>{"超级雷达已解锁"});
    EXPECT_EQ(兑换(*page, "TESTNOAD"), std::vector<std::string>{"免广告功能已开启"});
  }
  EXPECT_EQ(plat::Settings::getInt("全地图解锁"), 1);
  EXPECT_EQ(plat::Settings::getInt(免广告设置键), 1);
  EXPECT_EQ(p->礼包列表.size(), std::size(物品码) + 1) << "the device-wide switches are not claimed per slot";
}

// The gift's vehicle is swapped in and the bicycle stays on the map; once per slot.
TEST_F(设置页, 载具礼包换车_旧车留在地图上) {
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  const auto 单车 = p->载具;
  EXPECT_EQ(兑换(*page, "TESTCAR"), std::vector<std::string>{"获得末日战车×1"});
  ASSERT_NE(p->载具, nullptr);
  EXPECT_EQ(p->载具->索引, 820);
  ASSERT_FALSE(p->据点列表.empty());
  EXPECT_EQ(p->据点列表.back().second->d, 单车);

  const auto 地点数 = p->据点列表.size();
  EXPECT_EQ(兑换(*page, "TESTCAR"), std::vector<std::string>{"当前存档已领取过该礼包"});
  EXPECT_EQ(p->据点列表.size(), 地点数) << "a refused code leaves nothing behind";

  p = 新存档("乙");
  EXPECT_EQ(兑换(*page, "TESTCAR"), std::vector<std::string>{"获得末日战车×1"}) << "another slot may take it";
  EXPECT_EQ(p->载具->索引, 820);
}

TEST_F(设置页, 返回主页面触发回首页并关闭) {
  int 回首页 = 0;
  const 监听键 键{this, "回首页"};
  事件::单例().添加监听事件<>("回首页", 键, [&] { ++回首页; });
  auto* page = 打开();
  ASSERT_NE(page, nullptr);
  plat::ComponentRef<设置> 页(page);
  ASSERT_TRUE(驱动.press("返回主页面"));
  EXPECT_EQ(回首页, 1);
  // The front page may already have taken the scene over (and the page with it).
  EXPECT_TRUE(!页 || !页->进入设置页面);
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("设置"), nullptr);
  事件::单例().移除监听事件<>("回首页", 键);

  打开();
  ASSERT_TRUE(驱动.press("关闭按钮"));
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("设置"), nullptr);
  EXPECT_EQ(回首页, 1) << "closing only goes back to the game";
}

// The shipped list: fifteen codes as digests, each a reward the tables can give, one of each
// kind, and none of the test codes among them.
TEST_F(设置页, 发行配置的礼包码都是有效摘要) {
  const auto 原根 = plat::Resources::roots();
  plat::Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
  const auto 表 = 礼包码表::读取();
  plat::Resources::setRoots(原根);
  EXPECT_TRUE(表.问题.empty()) << 表.问题.front();
  ASSERT_EQ(表.条目.size(), 15u);
  std::map<std::string, int> 各类;
  for (const auto& e : 表.条目) {
    EXPECT_NO_THROW(行动::解析礼包奖励(e.种类, e.道具, e.数量)) << e.来源;
    ++各类[e.种类];
  }
  EXPECT_EQ(各类, (std::map<std::string, int>{{"道具", 11}, {"载具", 1}, {"全部物资", 1}, {"全地图解锁", 1}, {"免广告", 1}}));
  for (const char* 码 : {"TEST705", "TESTCAR", "TESTALL", "TESTMAP", "TESTNOAD"}) EXPECT_EQ(表.查找(码), nullptr) << 码;
}

}  // namespace
