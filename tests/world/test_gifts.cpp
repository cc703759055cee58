// The settings page's gifts: the newcomer gift, the daily gift shared by every slot, and what a
// gift code grants, once per slot or, for the device-wide switches, again and again.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/ads.h"
#include "fixture.h"
#include "platform/base/settings.h"
#include "world/gifts.h"

namespace 测试 {
namespace {

using namespace 行动;

plat::DateTime 时刻(int d, int h, int m = 0, int s = 0) { return *plat::DateTime::make(2024, 6, d, h, m, s); }
plat::TimeSpan 秒(int64_t s) { return {s * plat::TimeSpan::kTicksPerSecond}; }

class 礼包测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    // The items the gifts name, on top of the small tables.
    auto& 表 = 资源::单例().道具字典;
    for (auto d : {物品(4, "消耗品", "压缩饼干", 5), 物品(35, "消耗品", "功能饮料", 5), 物品(36, "消耗品", "罐装咖啡", 5),
                   物品(38, "消耗品", "桶装水", 5), 物品(50, "消耗品", "军用自热火锅", 20),
                   物品(51, "消耗品", "蛋白营养粉", 20), 物品(820, "载具", "末日战车", 8000, 0)})
      表.insert(d->索引, d);
    新幸存者();
    q = std::make_shared<玩家>();
    q->初始化();
    // The device-wide switches go to a settings file of this test's own.
    设置文件 = std::filesystem::temp_directory_path() / ("hf_gifts_" + std::to_string(::getpid()) + ".txt");
    plat::Settings::open(设置文件);
    plat::Settings::setInt("全地图解锁", 0);
    plat::Settings::setInt(免广告设置键, 0);
  }
  void TearDown() override {
    世界测试::TearDown();
    std::filesystem::remove(设置文件);
  }
  std::vector<int32_t> 背包数(const 玩家& r) const {
    std::vector<int32_t> v;
    for (const auto& [k, d] : r.背包) v.push_back(d->数量);
    return v;
  }

  std::shared_ptr<玩家> q;  // a second slot of the same save file
  std::filesystem::path 设置文件;
};

TEST_F(礼包测试, 新手礼包每个存档一次) {
  事件记录 记录;
  ASSERT_TRUE(领取新手礼包(*p));
  EXPECT_EQ(p->背包.at(50)->数量, 1);
  EXPECT_EQ(p->背包.at(51)->数量, 1);
  EXPECT_EQ(p->背包.at(38)->数量, 10);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"获得军用自热火锅×1", "获得蛋白营养粉×1", "获得桶装水×10"}));
  EXPECT_TRUE(记录.有("保存"));

  记录.清空();
  const auto 前 = 背包数(*p);
  EXPECT_FALSE(领取新手礼包(*p));
  EXPECT_EQ(背包数(*p), 前);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{已领取提示});
  EXPECT_FALSE(记录.有("保存"));

  EXPECT_TRUE(领取新手礼包(*q)) << "another slot has its own";
}

// One claim a day for the whole save file, across its slots; the countdown runs on the device
// clock and opens the gift when its time comes.
TEST_F(礼包测试, 每日礼包一天一次_各存档共用倒计时) {
  bool 可领取 = true;
  plat::DateTime 下次{};
  每日礼包状态 s{可领取, 下次};
  事件记录 记录;

  ASSERT_TRUE(领取每日礼包(*p, s, 时刻(1, 20)));
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"获得纯净水×20", "获得压缩饼干×20", "获得功能饮料×5", "获得罐装咖啡×5"}));
  EXPECT_EQ(p->背包.at(4)->数量, 20);
  EXPECT_EQ(p->背包.at(36)->数量, 5);
  EXPECT_FALSE(可领取);
  EXPECT_EQ(下次, 时刻(2, 20));

  记录.清空();
  const auto 前 = 背包数(*q);
  EXPECT_FALSE(领取每日礼包(*q, s, 时刻(2, 19, 59, 59))) << "the other slot waits for the same countdown";
  EXPECT_EQ(记录.弹条, std::vector<std::string>{今日已领提示});
  EXPECT_EQ(背包数(*q), 前);

  struct 例 {
    plat::DateTime 现在;
    std::optional<plat::TimeSpan> 剩余;
  };
  const 例 表[] = {
      {时刻(1, 20) + plat::TimeSpan::fromSeconds(0.5), plat::TimeSpan::fromSeconds(86399.5)},
      {时刻(2, 3, 54, 51), 秒(16 * 3600 + 5 * 60 + 9)},
      {时刻(2, 19, 59, 59), 秒(1)},
  };
  for (const auto& c : 表) EXPECT_EQ(每日礼包倒计时(s, c.现在), c.剩余);
  EXPECT_FALSE(可领取);

  EXPECT_EQ(每日礼包倒计时(s, 时刻(2, 20)), std::nullopt);
  EXPECT_TRUE(可领取);
  EXPECT_EQ(每日礼包倒计时(s, 时刻(2, 20)), std::nullopt) << "and stays open";
  EXPECT_TRUE(领取每日礼包(*q, s, 时刻(2, 21)));
}

TEST_F(礼包测试, 倒计时到点后不开页面也能领) {
  bool 可领取 = false;
  plat::DateTime 下次 = 时刻(2, 20);
  EXPECT_TRUE(领取每日礼包(*p, {可领取, 下次}, 时刻(3, 8)));
  EXPECT_EQ(下次, 时刻(4, 8));
}

// A clock that was far ahead at the claim (and is right again) must not lock the gift away
// for longer than a day.
TEST_F(礼包测试, 时钟往回拨_倒计时最多一天) {
  bool 可领取 = false;
  plat::DateTime 下次 = 时刻(20, 12);
  世界请求::单例().清零();
  EXPECT_EQ(每日礼包倒计时({可领取, 下次}, 时刻(1, 12)), 每日礼包间隔);
  EXPECT_EQ(下次, 时刻(2, 12));
  EXPECT_EQ(世界请求::单例().保存请求数, 1);
}

// Each kind of reward as the configuration names it, claimed once in this slot.
TEST_F(礼包测试, 礼包码的每种奖励) {
  p->背包.at(705)->数量 = 7;
  struct 例 {
    const char* 码;
    const char* 种类;
    int32_t 道具, 数量;
    const char* 提示;
  };
  const 例 表[] = {
      {"A", "道具", 705, 500, "获得建材×500"},
      {"B", "道具", 50, 1, "获得军用自热火锅×1"},
      {"C", "全部物资", 0, 0, "全部物资+5"},
  };
  事件记录 记录;
  for (const auto& c : 表) {
    记录.清空();
    EXPECT_TRUE(兑换礼包码(*p, c.码, 解析礼包奖励(c.种类, c.道具, c.数量))) << c.码;
    EXPECT_EQ(记录.弹条, std::vector<std::string>{c.提示}) << c.码;
    EXPECT_TRUE(记录.有("保存")) << c.码;
    EXPECT_TRUE(记录.有("背包已变")) << c.码 << ": the load and the repair parts on screen follow";
  }
  EXPECT_EQ(p->背包.at(705)->数量, 7 + 500 + 5);
  EXPECT_EQ(p->背包.at(50)->数量, 1 + 5);
  EXPECT_EQ(p->背包.at(602)->数量, 5) << "全部物资 raises items the player had none of";
  EXPECT_EQ(p->礼包列表, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(礼包测试, 同一存档不能再领_另一存档可以) {
  const auto r = 解析礼包奖励("道具", 705, 500);
  ASSERT_TRUE(兑换礼包码(*p, "CODE", r));
  事件记录 记录;
  const auto 前 = 背包数(*p);
  EXPECT_FALSE(兑换礼包码(*p, "CODE", r));
  EXPECT_EQ(背包数(*p), 前);
  EXPECT_EQ(p->礼包列表.size(), 1u);
  EXPECT_EQ(记录.弹条, std::vector<std::string>{已领取提示});
  EXPECT_FALSE(记录.有("保存"));

  EXPECT_TRUE(兑换礼包码(*q, "CODE", r));
  EXPECT_EQ(q->背包.at(705)->数量, 500);
}

TEST_F(礼包测试, 设备开关可以重复输入) {
  事件记录 记录;
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(兑换礼包码(*p, "MAP", 解析礼包奖励("全地图解锁", 0, 0)));
    EXPECT_TRUE(兑换礼包码(*p, "NOAD", 解析礼包奖励("免广告", 0, 0)));
  }
  EXPECT_EQ(plat::Settings::getInt("全地图解锁"), 1);
  EXPECT_EQ(plat::Settings::getInt(免广告设置键), 1);
  EXPECT_EQ(记录.弹条, (std::vector<std::string>{"超级雷达已解锁", "免广告功能已开启", "超级雷达已解锁", "免广告功能已开启"}));
  EXPECT_TRUE(p->礼包列表.empty());
}

// The gift swaps the vehicle through the world's own swap: a copy of the row comes in, the old
// one stays behind on the map under a new key.
TEST_F(礼包测试, 载具礼包更换载具_旧车留在地图上) {
  const auto 原车 = p->载具;
  const auto 原据点 = p->据点列表.size();
  事件记录 记录;
  ASSERT_TRUE(兑换礼包码(*p, "CAR", 解析礼包奖励("载具", 820, 0)));
  ASSERT_NE(p->载具, nullptr);
  EXPECT_EQ(p->载具->索引, 820);
  EXPECT_NE(p->载具, 资源::单例().道具字典.at(820));
  ASSERT_EQ(p->据点列表.size(), 原据点 + 1);
  const auto& 留下 = p->据点列表.back().second;
  EXPECT_EQ(留下->类型, 据点类型::载具);
  EXPECT_EQ(留下->d, 原车);
  EXPECT_EQ(p->据点列表.back().first, 留下->索引);
  EXPECT_TRUE(记录.有("载具已变"));
  EXPECT_EQ(记录.弹条, std::vector<std::string>{"获得末日战车×1"});
  EXPECT_EQ(p->礼包列表, std::vector<std::string>{"CAR"});

  p->载具 = nullptr;
  ASSERT_TRUE(兑换礼包码(*p, "CAR2", 解析礼包奖励("载具", 820, 0)));
  EXPECT_EQ(p->据点列表.size(), 原据点 + 1) << "no vehicle, nothing left behind";
  EXPECT_EQ(p->载具->索引, 820);
}

TEST_F(礼包测试, 配置写错的奖励说清楚哪里错) {
  struct 例 {
    const char* 种类;
    int32_t 道具, 数量;
  };
  const 例 错例[] = {{"道具", 9999, 1}, {"道具", 705, 0}, {"载具", 705, 1}, {"载具", 9999, 1}, {"金币", 0, 1}, {"", 0, 1}};
  for (const auto& c : 错例) EXPECT_THROW(解析礼包奖励(c.种类, c.道具, c.数量), std::invalid_argument) << c.种类 << c.道具;
  EXPECT_EQ(解析礼包奖励("全部物资", 0, 0).数量, 全部物资增加);
  EXPECT_FALSE(每存档一次(解析礼包奖励("免广告", 0, 0).种类));
  EXPECT_TRUE(每存档一次(解析礼包奖励("载具", 820, 0).种类));
}

}  // namespace
}  // namespace 测试
