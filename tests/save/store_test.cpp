// The save store on a real data directory: the start-up fallbacks, one write per frame, the
// weights, deleting slots, failed writes, and the hooks the layers below call.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "data/context.h"
#include "game_graphs.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "run_tool.h"
#include "save/codec.h"
#include "save/save_report.h"
#include "save/store.h"
#include "world/game_in_play.h"
#include "world/ids.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/save_status.h"

namespace fs = std::filesystem;

namespace {

class 存档测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    载入游戏数据表();
    plat::Scene::current().reset();
    目录 = fs::temp_directory_path() / ("hourfall-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(目录);
    fs::create_directories(目录);
    plat::Files::setDataDir(目录);
    钩子 = plat::Log::addHook([this](plat::LogKind k, const std::string& m, const std::string&) {
      std::lock_guard l(锁);
      日志.push_back({k, m});
    });
    对局::单例().存档 = nullptr;
    存档状况::单例().重置();
  }
  void TearDown() override {
    plat::Files::failStepForTest(plat::Files::Step::None);
    if (存档::已创建()) 存档::单例().等待写完();
    plat::Log::removeHook(钩子);
    plat::Scene::current().reset();
    对局::单例().存档 = nullptr;
    fs::remove_all(目录);
  }

  static void 走帧(int n = 1) {
    auto& s = plat::Scene::current();
    for (int i = 0; i < n; ++i) {
      s.beginFrame(1.0f / 60);
      s.runStarts();
      s.runUpdates(1.0f / 60);
      s.runTasks(1.0f / 60);
      s.flushDestroyed();
    }
  }

  fs::path 主() const { return 目录 / "cd.txt"; }
  static std::vector<fs::path> 以此开头(const fs::path& 目录, const std::string& 前缀) {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(目录))
      if (e.path().filename().string().rfind(前缀, 0) == 0) r.push_back(e.path());
    return r;
  }
  fs::path 临时() const { return 目录 / "temp_cd.txt"; }

  bool 记过(plat::LogKind k, const std::string& 开头) {
    std::lock_guard l(锁);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the details after the prefix do not matter.
    return std::any_of(日志.begin(), 日志.end(), [&](const auto& e) { return e.first == k && e.second.rfind(开头, 0) == 0; });
  }

  // Saves the current 对局.存档 and waits for the disk.
  void 存盘() {
    存档::单例().保存存档();
    存档::单例().等待写完();
    // Ends the frame, because a second request in the same frame would be held for the next one.
    走帧();
  }

  // Decodes the file itself, so checks see what was written and not the graph in memory.
  std::shared_ptr<存档数据> 盘上(const fs::path& p) { return 解码存档(工具::读文件(p)); }

  fs::path 目录;
  int 钩子 = 0;
  std::mutex 锁;
  std::vector<std::pair<plat::LogKind, std::string>> 日志;
};

TEST_F(存档测试, FirstStartWithNoFilesGivesNewGameDefaults) {
  auto d = 存档::单例().读取存档();
  ASSERT_TRUE(d);
  // A first start is no fault: told, not warned of.
  EXPECT_TRUE(记过(plat::LogKind::Info, "no save file yet; starting with new save data"));
  EXPECT_FALSE(记过(plat::LogKind::Warning, "no save file could be read; starting with new save data"));
  EXPECT_EQ(d->通用点, 20);
  EXPECT_EQ(d->基础通用点, 20);
  EXPECT_EQ(d->广告通用点, 0);
  EXPECT_TRUE(d->每日礼包可领取);
  EXPECT_EQ(d->下次可领取每日礼包时间.时刻.ticks, 0);
  EXPECT_FALSE(d->存档索引);
  EXPECT_EQ(d->玩家(), nullptr);
  std::vector<std::string> 名;
  for (const auto& [k, v] : d->开局属性) {
    名.push_back(k);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 50);
  }
  EXPECT_EQ(名, d->技能名称());
  EXPECT_EQ(名.size(), 10u);
  const auto& 表 = 资源::单例().开局礼包列表;
  ASSERT_EQ(d->开局礼包列表.size(), 表.size());
  for (std::size_t i = 0; i < 表.size(); ++i) {
    EXPECT_EQ(d->开局礼包列表[i]->已激活, 表[i]->免费);
    EXPECT_NE(d->开局礼包列表[i], 表[i]);  // a copy: activating it leaves the table alone
  }
  EXPECT_TRUE(fs::is_empty(目录)) << "nothing is written before the first save request";
}

// A damaged main file is moved aside under a name with the time, the temporary file stands in
// for it, and the front page's report holds every save until the player has seen it.
TEST_F(存档测试, CorruptMainFileIsKeptAndTheTemporaryFileStandsInAfterTheReport) {
  工具::写文件(主(), {0, 1, 2, 3, 4});
  auto 备份 = 样例存档();
  备份->存档权重 = 42;
  工具::写文件(临时(), 编码存档(*备份));

  auto d = 存档::单例().读取存档();
  EXPECT_EQ(d->存档权重, 42);
  EXPECT_TRUE(记过(plat::LogKind::Warning, "cannot read the save file: "));
  EXPECT_TRUE(记过(plat::LogKind::Info, "read the temporary save file"));
  const auto 留存 = 以此开头(目录, "cd-damaged-");
  ASSERT_EQ(留存.size(), 1u);
  EXPECT_EQ(工具::读文件(留存[0]), (std::vector<uint8_t>{0, 1, 2, 3, 4})) << "the damaged bytes as they were";
  const auto& 状况 = 存档状况::单例();
  EXPECT_TRUE(状况.读档报告待确认);
  EXPECT_NE(状况.读档报告.find(留存[0].filename().string()), std::string::npos) << 状况.读档报告;
  EXPECT_NE(状况.读档报告.find("临时存档"), std::string::npos) << 状况.读档报告;

  对局::单例().存档 = d;
  存盘();
  EXPECT_FALSE(fs::exists(主())) << "nothing is written before the player has seen the report";
  存档状况::单例().确认读档报告();
  存档::单例().等待写完();
  走帧();
  EXPECT_FALSE(fs::exists(临时()));
  EXPECT_EQ(存档JSON(*盘上(主())), 存档JSON(*d));
}

// Main, then temporary, then the backup the last good start left, then fresh data; the damaged
// copies of one file stay bounded, newest kept.
TEST_F(存档测试, ReadOrderIsMainThenTemporaryThenBackupThenFresh) {
  auto a = 样例存档(), b = 样例存档();
  a->存档权重 = 1;
  b->存档权重 = 2;
  工具::写文件(主(), 编码存档(*a));
  工具::写文件(临时(), 编码存档(*b));
  EXPECT_EQ(存档::单例().读取存档()->存档权重, 1);
  EXPECT_TRUE(记过(plat::LogKind::Info, "read the save file"));
  EXPECT_FALSE(存档状况::单例().读档报告待确认);
  EXPECT_EQ(工具::读文件(目录 / 存档::备份文件名), 工具::读文件(主())) << "a good main file becomes the backup";

  fs::remove(主());
  EXPECT_EQ(存档::单例().读取存档()->存档权重, 2);

  工具::写文件(主(), {9, 9});
  工具::写文件(临时(), {8, 8});
  EXPECT_EQ(存档::单例().读取存档()->存档权重, 1);
  EXPECT_TRUE(记过(plat::LogKind::Info, "read the backup save file"));
  EXPECT_NE(存档状况::单例().读档报告.find("备份"), std::string::npos);

  for (int i = 0; i < 存档::保留损坏文件数 + 2; ++i) {
    工具::写文件(主(), {7, uint8_t(i)});
    存档::单例().读取存档();
  }
  EXPECT_EQ(以此开头(目录, "cd-damaged-").size(), std::size_t(存档::保留损坏文件数));

  fs::remove(目录 / 存档::备份文件名);
  工具::写文件(主(), {6});
  auto d = 存档::单例().读取存档();
  EXPECT_EQ(d->通用点, 20);
  // A file that is there and cannot be read is a fault, unlike a first start.
  EXPECT_TRUE(记过(plat::LogKind::Warning, "no save file could be read; starting with new save data"));
  EXPECT_NE(存档状况::单例().读档报告.find("新的一局"), std::string::npos);
}

// One bad byte in a survivor's name costs that text its byte, not the game.
TEST_F(存档测试, InvalidUtf8InANameIsReadAsReplacementAndTheRestLoads) {
  auto a = 样例存档();
  ASSERT_FALSE(a->玩家()->npc列表.empty());
  const int32_t 谁 = a->玩家()->npc列表.begin()->first;
  a->玩家()->npc列表.at(谁)->名称 = "阿花QQ";
  auto 字节 = 编码存档(*a);
  const std::string 文 = "阿花QQ";
  const std::vector<uint8_t> 名(文.begin(), 文.end());
  auto at = std::search(字节.begin(), 字节.end(), 名.begin(), 名.end());
  ASSERT_NE(at, 字节.end());
  at[名.size() - 1] = 0xFF;
  工具::写文件(主(), 字节);

  auto d = 存档::单例().读取存档();
  ASSERT_TRUE(d->玩家());
  EXPECT_EQ(d->玩家()->npc列表.at(谁)->名称, "阿花Q\xEF\xBF\xBD");
  EXPECT_EQ(d->存档字典.size(), a->存档字典.size());
  EXPECT_TRUE(存档状况::单例().读档报告待确认);
  EXPECT_NE(存档状况::单例().读档报告.find("1段文字"), std::string::npos) << 存档状况::单例().读档报告;
  EXPECT_EQ(工具::读文件(主()), 字节) << "the mended file is not written over before the report is seen";
}

// A full disk: the old file stays byte for byte, the player is told in plain words, the store
// tries again by itself, and the notice goes once a save gets through.
TEST_F(存档测试, FullDiskLeavesTheOldFileAndANoticeUntilASaveSucceeds) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  存盘();
  const auto 旧 = 工具::读文件(主());
  const auto& 状况 = 存档状况::单例();
  EXPECT_FALSE(状况.写入失败);

  plat::Files::failStepForTest(plat::Files::Step::Full);
  d->通用点 += 1;
  存盘();
  EXPECT_EQ(工具::读文件(主()), 旧);
  EXPECT_TRUE(状况.写入失败);
  EXPECT_TRUE(状况.有未保存进度);
  EXPECT_EQ(状况.失败原因, "存储空间已满");
  EXPECT_NE(状况.失败提示().find("存储空间已满"), std::string::npos);

  // Still full: the retries fail and the notice stays.
  走帧(int(存档::重试秒数 * 60) + 2);
  存档::单例().等待写完();
  走帧();
  EXPECT_GE(存档::单例().统计数据().失败次数, 2);
  EXPECT_TRUE(状况.写入失败);
  EXPECT_EQ(工具::读文件(主()), 旧);

  // Room again: the next retry gets through without another request.
  plat::Files::failStepForTest(plat::Files::Step::None);
  走帧(int(存档::重试秒数 * 60) + 2);
  存档::单例().等待写完();
  走帧();
  EXPECT_FALSE(状况.写入失败);
  EXPECT_FALSE(状况.有未保存进度);
  EXPECT_EQ(盘上(主())->通用点, d->通用点);
}

// A huge file or one that does not start like a save is refused by its size and first bytes,
// before it is read whole, and kept like any damaged file.
TEST_F(存档测试, HugeOrForeignFilesAreRefusedBeforeTheyAreRead) {
  const auto 好 = 编码存档(*样例存档());
  auto 外来 = 好;
  外来[9] = 2;  // format version 2.0
  struct 例 {
    const char* 名;
    std::function<void()> 做;
    const char* 因为;
  } 例表[] = {
      {"huge", [&] {
         工具::写文件(主(), 好);
         fs::resize_file(主(), 存档最大字节数 + 1);  // sparse: nothing of it is on disk
       }, "more than any save"},
      {"foreign header", [&] { 工具::写文件(主(), 外来); }, "does not start like a save file"},
      {"a folder", [&] { fs::create_directories(主()); }, "is a folder"},
  };
  for (const auto& c : 例表) {
    SCOPED_TRACE(c.名);
    c.做();
    auto d = 存档::单例().读取存档();
    EXPECT_EQ(d->存档字典.size(), 0u);
    EXPECT_TRUE(记过(plat::LogKind::Warning, std::string("cannot read the save file: ")));
    {
      std::lock_guard l(锁);
      EXPECT_TRUE(std::any_of(日志.begin(), 日志.end(), [&](const auto& e) { return e.second.find(c.因为) != std::string::npos; }));
    }
    EXPECT_FALSE(fs::exists(主())) << "moved aside, not left to be written over";
    for (const auto& p : 以此开头(目录, "cd-damaged-")) fs::remove_all(p);
  }
}

// A save that reads but breaks the promises between its records, as another tool may write
// one: dangling keys are dropped and said, a slot that cannot be played is refused with the
// file kept, and what is left plays.
TEST_F(存档测试, BrokenPromisesBetweenRecordsAreMendedOrTheSlotRefused) {
  auto a = 样例存档();
  ASSERT_GE(a->存档字典.size(), 2u);
  auto& p = *a->玩家();
  p.参战npc.insert(9999, nullptr);
  auto 怪 = std::make_shared<道具>();
  怪->名字 = "不存在的东西";
  p.背包.insert(987654, 怪);
  p.战斗收获.insert(987654, 3);
  p.武器 = 987654;
  std::string 坏键;
  for (auto& [k, q] : a->存档字典)
    if (q.get() != &p) {
      坏键 = k;
      q->等级 = nullptr;
      break;
    }
  const auto 字节 = 编码存档(*a);
  工具::写文件(主(), 字节);

  auto d = 存档::单例().读取存档();
  ASSERT_TRUE(d->玩家());
  const auto& q = *d->玩家();
  EXPECT_FALSE(q.参战npc.contains(9999));
  EXPECT_FALSE(q.背包.contains(987654));
  EXPECT_FALSE(q.战斗收获.contains(987654));
  EXPECT_TRUE(q.背包.contains(q.武器));
  for (const auto& [k, d2] : 资源::单例().道具字典) EXPECT_TRUE(q.背包.contains(k)) << "every table item, " << k;
  EXPECT_FALSE(d->存档字典.contains(坏键)) << "the slot without a level is refused";
  const auto& 报告 = 存档状况::单例().读档报告;
  EXPECT_TRUE(存档状况::单例().读档报告待确认);
  for (const char* 话 : {"移出战斗队伍", "游戏里没有的物品", "默认武器", "缺少角色等级", "原文件已另存为"})
    EXPECT_NE(报告.find(话), std::string::npos) << 话 << " in: " << 报告;
  const auto 副本 = 以此开头(目录, "cd-refused-");
  ASSERT_EQ(副本.size(), 1u);
  EXPECT_EQ(工具::读文件(副本[0]), 字节);
  EXPECT_EQ(工具::读文件(主()), 字节) << "nothing written before the report is seen";
}

// Each broken promise between records, as a file re-saved from another tool can hold one, on a
// save the rules made: read through the store, the slot plays (every key names a record again)
// and the report says what was mended, or the slot is refused and the file kept.
TEST_F(存档测试, EveryDanglingReferenceIsMendedAndSaidOrTheSlotRefused) {
  using 改 = std::function<void(存档数据&, 玩家&)>;
  auto 首据点 = [](玩家& p) { return p.据点列表.begin()->second; };
  auto 各卡 = [](玩家& p, const std::function<void(据点2&)>& f) {
    for (auto& [k, j] : p.据点列表)
      for (auto& [层, 牌] : j->据点内卡牌)
        for (auto& [c, 卡] : 牌) f(*卡);
  };
  struct 例 {
    const char* 名;
    改 改动;
    const char* 报告含;
    bool 拒绝 = false;
  };
  const 例 表[] = {
      {"空的卡牌", [&](存档数据&, 玩家& p) { 首据点(p)->据点内卡牌[0].insert(77777, nullptr); }, "空的卡牌"},
      {"没有幸存者的幸存者卡", [&](存档数据&, 玩家& p) { 各卡(p, [](据点2& c) { if (c.类型 == 卡牌类型::幸存者) c.npc = nullptr; }); },
       "空的卡牌"},
      {"没有等级行的工作台",
       [&](存档数据&, 玩家& p) {
         auto c = std::make_shared<据点2>();
         c->类型 = 卡牌类型::武器台;
         c->索引 = 66666;
         首据点(p)->据点内卡牌[0].insert(66666, c);
       },
       "已按建成时的等级恢复"},
      {"不存在的楼层", [&](存档数据&, 玩家& p) { 首据点(p)->当前探索层数 = 99; }, "已回到第1层"},
      {"不在楼层上的作物", [&](存档数据&, 玩家& p) { p.生长据点.insert(88888, {0, 首据点(p)->索引}); }, "不再计时"},
      {"空的丧尸", [&](存档数据&, 玩家& p) { 首据点(p)->僵尸列表.push_back(nullptr); }, "空的丧尸记录"},
      {"编号与键不符", [&](存档数据&, 玩家& p) { 首据点(p)->索引 += 1000; }, "已按位置改正"},
      {"不存在的所在据点",
       [](存档数据&, 玩家& p) {
         p.主页类型 = 主页类型::据点内;
         p.玩家所在据点索引 = 99999;
       },
       "回到了据点列表"},
      {"队友不是名单上的那份",
       [](存档数据&, 玩家& p) {
         auto [k, n] = *p.npc列表.begin();
         p.参战npc.insert_or_assign(k, std::make_shared<npc>(*n));
       },
       "已按名单上的算"},
      {"好友背包里的空物品", [](存档数据&, 玩家& p) { p.npc列表.begin()->second->背包.insert(987654, nullptr); }, "好友的背包里去掉了"},
      {"解锁的城市过多", [](存档数据&, 玩家& p) { p.解锁地图数量 = 99; }, "已按实有的算"},
      {"开局属性缺了", [](存档数据& cd, 玩家&) { cd.开局属性.clear(); }, "已重新准备"},
      {"所在城市不在表里", [](存档数据&, 玩家& p) { p.所在地图->索引 = 77; }, "所在的城市找不到了", true},
  };
  for (const auto& c : 表) {
    SCOPED_TRACE(c.名);
    存档状况::单例().重置();
    for (const auto& f : 以此开头(目录, "cd-")) fs::remove(f);
    auto a = 合成存档({.槽数 = 1, .据点数 = 2, .层数 = 2, .好友数 = 3, .种子 = 5});
    auto& p = *a->玩家();
    ASSERT_FALSE(p.npc列表.empty());
    c.改动(*a, p);
    const auto 字节 = 编码存档(*a);
    工具::写文件(主(), 字节);

    auto d = 存档::单例().读取存档();
    const auto& 报告 = 存档状况::单例().读档报告;
    EXPECT_NE(报告.find(c.报告含), std::string::npos) << 报告;
    EXPECT_EQ(工具::读文件(主()), 字节) << "nothing written before the report is seen";
    if (c.拒绝) {
      EXPECT_EQ(d->玩家(), nullptr);
      EXPECT_EQ(以此开头(目录, "cd-refused-").size(), 1u);
      continue;
    }
    ASSERT_TRUE(d->玩家());
    auto& q = *d->玩家();
    // What the rules look up now names a record.
    for (const auto& [k, j] : q.据点列表) {
      EXPECT_EQ(j->索引, k);
      EXPECT_TRUE(j->据点内卡牌.empty() || j->据点内卡牌.contains(j->当前探索层数));
      for (const auto& [层, 牌] : j->据点内卡牌)
        for (const auto& [ck, 卡] : 牌) {
          ASSERT_TRUE(卡);
          EXPECT_TRUE(卡->类型 != 卡牌类型::幸存者 || 卡->npc);
          EXPECT_TRUE(!卡牌类型::是工作台(卡->类型) || 卡->工作台);
        }
      for (const auto& z : j->僵尸列表) EXPECT_TRUE(z);
    }
    for (const auto& [k, 位置] : q.生长据点) EXPECT_TRUE(q.据点列表.at(位置.second)->据点内卡牌.at(位置.first).contains(k));
    for (const auto& [k, n] : q.参战npc) EXPECT_EQ(n, q.npc列表.at(k));
    for (const auto& [k, n] : q.npc列表)
      for (const auto& [i, 物] : n->背包) EXPECT_TRUE(物 && 资源::单例().道具字典.contains(i));
    EXPECT_TRUE(q.主页类型 != 主页类型::据点内 || q.当前所在据点());
    for (const auto& 名 : d->技能名称()) EXPECT_TRUE(d->开局属性.contains(名)) << 名;
    // And the rules run on it: an hour passes, growing included.
    q.消耗时间(1, 0, 1);
  }
}

TEST(存档状况白话, NamesTheCauseInPlainWords) {
  const std::pair<const char*, const char*> 表[] = {
      {"cannot write /d/cd.txt.tmp1-0: No space left on device", "存储空间已满"},
      {"cannot write /d/cd.txt.tmp1-0: Disk quota exceeded", "存储空间已满"},
      {"cannot create /d/cd.txt.tmp1-0: Read-only file system", "存档文件夹只能读不能写"},
      {"cannot create /d/cd.txt.tmp1-0: Permission denied", "存档文件夹不能写入"},
      {"cannot replace /d/cd.txt: Is a directory", "存档文件的位置被一个文件夹占着"},
      {"cannot sync /d/x: Input/output error", "写入存档时出错"},
  };
  for (const auto& [系统, 白话] : 表) EXPECT_EQ(存档状况::白话(系统), 白话) << 系统;
}

TEST_F(存档测试, TwoRequestsInOneFrameWriteOnceAndTheNextFrameWritesTheLaterChange) {
  对局::单例().存档 = 样例存档();
  auto& s = 存档::单例();
  s.保存存档();
  对局::单例().存档->通用点 = 99;  // after the first request: not in this frame's file
  s.保存存档();
  s.保存存档();
  EXPECT_TRUE(s.存档中);
  s.等待写完();
  EXPECT_EQ(s.统计数据().保存次数, 1);
  EXPECT_EQ(盘上(主())->通用点, 20);

  // The later request is not lost: the next frame writes it, once, without being asked again.
  走帧();
  s.等待写完();
  EXPECT_EQ(s.统计数据().保存次数, 2);
  EXPECT_EQ(盘上(主())->通用点, 99);
  走帧();
  走帧();
  EXPECT_FALSE(s.存档中);
  EXPECT_EQ(s.统计数据().保存次数, 2);
  EXPECT_EQ(s.统计数据().写入次数, 2);
}

TEST_F(存档测试, SavingNowWritesAtOnceEvenWithinASavingFrame) {
  对局::单例().存档 = 样例存档();
  auto& s = 存档::单例();
  s.保存存档();
  对局::单例().存档->通用点 = 77;
  s.立即保存();  // quitting: no next frame to wait for
  EXPECT_EQ(盘上(主())->通用点, 77);
}

TEST_F(存档测试, EachSaveStampsTheCurrentSlotWithTheNextWeight) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  auto a = d->玩家();
  const int32_t w = d->存档权重;
  存盘();
  EXPECT_EQ(a->权重, w);
  存盘();
  EXPECT_EQ(a->权重, w + 1);
  EXPECT_EQ(d->存档权重, w + 2);
  EXPECT_EQ(盘上(主())->玩家()->权重, w + 1);

  d->存档索引.reset();
  存盘();
  EXPECT_EQ(d->存档权重, w + 2) << "no current slot: nothing to stamp";
  EXPECT_EQ(a->权重, w + 1);
}

TEST_F(存档测试, DeletingTheCurrentSlotKeepsItsKeyAndRewritesTheFile) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  安装存档钩子();  // the deletion asks for its save through the world
  const std::string 当前 = *d->存档索引;
  d->删除存档();
  存档::单例().等待写完();
  EXPECT_EQ(d->存档索引, 当前);
  EXPECT_EQ(d->玩家(), nullptr);
  auto 盘 = 盘上(主());
  EXPECT_FALSE(盘->存档字典.contains(当前));
  EXPECT_EQ(盘->存档字典.size(), 1u);

  走帧();
  d->删除存档("2023-12-31 11:59:59");
  存档::单例().等待写完();
  EXPECT_TRUE(盘上(主())->存档字典.empty());
  世界请求::单例().保存存档 = nullptr;
  对局::单例().读取存档 = nullptr;
}

TEST_F(存档测试, FailedWriteKeepsTheOldFileAndLaterSavesTryAgain) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  存盘();
  工具::写文件(临时(), {1, 2, 3});
  const auto 旧 = 工具::读文件(主());

  for (auto 步 : {plat::Files::Step::Write, plat::Files::Step::Sync, plat::Files::Step::Rename}) {
    plat::Files::failStepForTest(步);
    d->通用点 += 1;
    存盘();
    plat::Files::failStepForTest(plat::Files::Step::None);
    EXPECT_FALSE(存档::单例().存档中);
    EXPECT_EQ(工具::读文件(主()), 旧);
    EXPECT_TRUE(fs::exists(临时())) << "the fallback stays until a save succeeds";
  }
  EXPECT_TRUE(记过(plat::LogKind::Error, "saving failed: "));
  EXPECT_EQ(存档::单例().统计数据().失败次数, 3);

  存盘();
  EXPECT_EQ(盘上(主())->通用点, d->通用点);
  EXPECT_FALSE(fs::exists(临时()));
  for (const auto& e : fs::directory_iterator(目录))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A graph that no file can hold (a text that is not UTF-8) fails at once, in the same frame.
TEST_F(存档测试, GraphThatCannotBeWrittenClearsTheFlagAtOnce) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  d->玩家()->背包.at(0)->名字 = "\xff\xfe";
  存档::单例().保存存档();
  EXPECT_FALSE(存档::单例().存档中);
  EXPECT_TRUE(记过(plat::LogKind::Error, "saving failed: "));
  EXPECT_FALSE(fs::exists(主()));

  d->玩家()->背包.at(0)->名字 = "纯净水";
  存档::单例().保存存档();
  存档::单例().等待写完();
  EXPECT_TRUE(fs::exists(主()));
}

// A big graph is saved by a forked child: the file holds the state at the request whatever
// the game changes meanwhile, the child's failures are logged and retried like any write, and
// a request while a child works is written by the next child, after it.
TEST_F(存档测试, ForkedSavesWriteTheStateAtTheRequestInOrder) {
  auto d = 样例存档();
  对局::单例().存档 = d;
  auto& s = 存档::单例();
  s.分叉字节数 = 0;
  工具::写文件(临时(), {1, 2, 3});
  d->通用点 = 5;
  s.保存存档();
  d->通用点 = 6;  // after the fork: not in this file
  存档::单例().等待写完();
  走帧();
  EXPECT_EQ(盘上(主())->通用点, 5);
  EXPECT_FALSE(fs::exists(临时())) << "a finished save consumes the fallback";
  EXPECT_EQ(s.统计数据().上次字节数, fs::file_size(主()));
  const auto 旧 = 工具::读文件(主());

  工具::写文件(临时(), {1, 2, 3});
  plat::Files::failStepForTest(plat::Files::Step::Rename);
  存盘();
  plat::Files::failStepForTest(plat::Files::Step::None);
  d->玩家()->背包.at(0)->名字 = "\xff\xfe";
  存盘();
  d->玩家()->背包.at(0)->名字 = "纯净水";
  EXPECT_EQ(工具::读文件(主()), 旧);
  EXPECT_TRUE(fs::exists(临时()));
  EXPECT_EQ(s.统计数据().失败次数, 2);
  EXPECT_TRUE(记过(plat::LogKind::Error, "saving failed: "));

  s.保存存档();
  d->通用点 = 7;
  s.保存存档();  // while the child works: the next one writes it
  for (int i = 0; i < 100 && s.存档中; ++i) {
    s.等待写完();
    走帧();
  }
  EXPECT_FALSE(s.存档中);
  EXPECT_EQ(盘上(主())->通用点, 7);
  EXPECT_FALSE(fs::exists(临时()));
  for (const auto& e : fs::directory_iterator(目录))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  s.分叉字节数 = std::size_t(4) << 20;
}

TEST_F(存档测试, SavesInSlicesHoldOneMomentAndANewerRequestOrTheLastFlushWins) {
  auto d = 合成存档({.槽数 = 1, .据点数 = 4, .层数 = 3, .好友数 = 4, .种子 = 3});
  对局::单例().存档 = d;
  auto& s = 存档::单例();
  s.分步 = true;
  s.分步字节数 = 0;
  s.分步毫秒 = 0;  // the least a frame can take: a few containers
  const auto 走完 = [&] {
    int n = 0;
    for (; s.存档中 && n < 100000; ++n) 走帧();
    return n;
  };
  const auto 无残留 = [&] {
    for (const auto& e : fs::directory_iterator(目录))
      if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
  };

  // In slices, the same bytes as a save in one go; nothing is on disk until the last one.
  工具::写文件(临时(), {1, 2, 3});
  s.保存存档();
  走帧();
  EXPECT_FALSE(fs::exists(主()));
  EXPECT_GT(走完(), 3) << "a save of this size is spread over frames";
  EXPECT_EQ(工具::读文件(主()), 编码存档(*d));
  EXPECT_FALSE(fs::exists(临时())) << "a finished save consumes the fallback";
  EXPECT_TRUE(无残留());

  // A change and its request drop the slices of the state before: one file, the newer state.
  const auto 前 = s.统计数据();
  d->通用点 = 41;
  s.保存存档();
  走帧(2);
  d->通用点 = 42;
  s.保存存档();
  走完();
  EXPECT_EQ(盘上(主())->通用点, 42);
  EXPECT_EQ(s.统计数据().保存次数, 前.保存次数 + 1);
  EXPECT_EQ(s.统计数据().写入次数, 前.写入次数 + 1);
  EXPECT_TRUE(无残留());

  // The page going away finishes the save under way at once; the frames after it write nothing.
  d->通用点 = 43;
  s.保存存档();
  走帧(2);
  s.写完();
  EXPECT_EQ(盘上(主())->通用点, 43);
  const auto 写后 = s.统计数据().写入次数;
  走完();
  EXPECT_EQ(s.统计数据().写入次数, 写后);

  // Saving now (quitting) takes the graph as it is, over a save in slices.
  d->通用点 = 44;
  s.保存存档();
  走帧(2);
  d->通用点 = 45;
  s.立即保存();
  EXPECT_EQ(盘上(主())->通用点, 45);
  走完();
  EXPECT_EQ(盘上(主())->通用点, 45);
  EXPECT_TRUE(无残留());

  // Requests that keep superseding each other past the limit get a save in one go.
  s.分步最长秒数 = 0;
  d->通用点 = 46;
  s.保存存档();
  s.等待写完();
  EXPECT_EQ(盘上(主())->通用点, 46);
  走完();

  s.分步 = false;
  s.分步字节数 = std::size_t(1) << 20;
  s.分步毫秒 = 3;
  s.分步最长秒数 = 2;
}

TEST_F(存档测试, HooksConnectTheLayersBelow) {
  auto d = 样例存档();
  工具::写文件(主(), 编码存档(*d));
  安装存档钩子();
  auto& z = 对局::单例();
  z.存档 = z.读取存档();
  ASSERT_TRUE(z.存档);
  EXPECT_EQ(z.玩家()->开档时间, "2024-03-05 09:15:30");
  z.存档->存档索引 = "2023-12-31 11:59:59";
  EXPECT_EQ(z.玩家()->开档时间, "2023-12-31 11:59:59");

  const auto 前 = 存档::单例().统计数据().保存次数;
  世界请求::单例().请求保存();
  世界请求::单例().请求保存();
  EXPECT_EQ(存档::单例().统计数据().保存次数, 前 + 1);
  世界请求::单例().保存存档 = nullptr;
  z.读取存档 = nullptr;
  z.存档 = nullptr;
}

TEST_F(存档测试, LoadingMovesNumberingPastTheFile) {
  工具::写文件(主(), 编码存档(*样例存档()));
  // Numbering starts over, so only the load can move it past the cards in the file; otherwise a
  // new card could take an index already in use.
  索引分配::重置();
  存档::单例().读取存档();
  EXPECT_GE(索引分配::当前(), 34) << "the fixture's cards go up to 34";
}

TEST_F(存档测试, StartUpRemovesWritesCutOffByADeadProcess) {
  // Three names, three cases: a process number too high to be running is removed, this process's
  // own file is kept, and a name without a number is not taken for a cut-off write.
  工具::写文件(目录 / "cd.txt.tmp999999999-4", {1});
  const fs::path 自己 = 目录 / ("cd.txt.tmp" + std::to_string(::getpid()) + "-9");
  工具::写文件(自己, {1});
  工具::写文件(目录 / "cd.txt.tmp-notes", {1});
  存档::单例().读取存档();
  EXPECT_FALSE(fs::exists(目录 / "cd.txt.tmp999999999-4"));
  EXPECT_TRUE(fs::exists(自己));
  EXPECT_TRUE(fs::exists(目录 / "cd.txt.tmp-notes"));
}

// A save requested just before the store goes away still reaches the disk.
TEST_F(存档测试, PendingWriteFinishesWhenTheStoreIsDestroyed) {
  对局::单例().存档 = 样例存档();
  存档::单例().保存存档();
  plat::Scene::current().reset();
  EXPECT_EQ(存档JSON(*盘上(主())), 存档JSON(*对局::单例().存档));
}

// A file the player brings in replaces the save file only when the game's reader takes it and
// it holds a slot; whatever it replaces is kept, and a refused file changes nothing at all.
TEST_F(存档测试, ImportTakesOnlyAReadableSaveAndKeepsWhatItReplaced) {
  auto 在玩 = 样例存档();
  对局::单例().存档 = 在玩;
  存盘();
  在玩->通用点 = 77;  // changed since the last save: the import saves it before it backs up
  const std::vector<uint8_t> 进来的 = 编码存档(*样例存档());
  auto 空档 = std::make_shared<存档数据>();
  空档->初始化开局数据();
  struct Case {
    const char* what;
    std::vector<uint8_t> 字节;
    std::string 提示;
  } refused[] = {
      {"not a save file", {'h', 'e', 'l', 'l', 'o'}, "这不是有效的存档文件，未做改动"},
      {"a save cut short", std::vector<uint8_t>(进来的.begin(), 进来的.begin() + 进来的.size() / 2),
       "这不是有效的存档文件，未做改动"},
      {"nothing at all", {}, "这不是有效的存档文件，未做改动"},
      {"a save without a slot", 编码存档(*空档), "这个存档文件里没有角色，未做改动"},
  };
  const auto 盘上原样 = 工具::读文件(主());
  for (const Case& c : refused) {
    const auto r = 存档::单例().导入存档(c.字节);
    EXPECT_FALSE(r.成功) << c.what;
    EXPECT_EQ(r.提示, c.提示) << c.what;
    EXPECT_EQ(对局::单例().存档, 在玩) << c.what;
    EXPECT_EQ(工具::读文件(主()), 盘上原样) << c.what;
    EXPECT_FALSE(fs::exists(目录 / 存档::导入前备份文件名)) << c.what;
  }

  工具::写文件(临时(), {1, 2, 3});
  const auto r = 存档::单例().导入存档(进来的);
  EXPECT_TRUE(r.成功);
  EXPECT_EQ(r.提示, "已导入" + std::to_string(对局::单例().存档->存档字典.size()) + "个存档");
  EXPECT_EQ(工具::读文件(主()), 进来的);
  EXPECT_NE(对局::单例().存档, 在玩);
  EXPECT_EQ(存档JSON(*对局::单例().存档), 存档JSON(*盘上(主())));
  EXPECT_EQ(盘上(目录 / 存档::导入前备份文件名)->通用点, 77) << "the backup holds the game as it was played";
  EXPECT_FALSE(fs::exists(临时())) << "no fallback from before the import";
  // The next save writes the imported game, not the one that was in play.
  存盘();
  EXPECT_EQ(存档JSON(*盘上(主())), 存档JSON(*对局::单例().存档));
}

TEST_F(存档测试, ExportIsTheSaveFileWithTheGameAsItIsNow) {
  对局::单例().存档 = std::make_shared<存档数据>();
  对局::单例().存档->初始化开局数据();
  EXPECT_FALSE(存档::单例().导出存档().成功) << "no slot, nothing to keep";
  对局::单例().存档 = 样例存档();
  对局::单例().存档->通用点 = 9;
  const auto r = 存档::单例().导出存档();
  ASSERT_TRUE(r.成功);
  EXPECT_EQ(r.字节, 工具::读文件(主()));
  EXPECT_EQ(解码存档(r.字节)->通用点, 9);
  // What goes out comes back in as it was.
  EXPECT_TRUE(存档::单例().导入存档(r.字节).成功);
  EXPECT_EQ(对局::单例().存档->通用点, 9);
}

}  // namespace
