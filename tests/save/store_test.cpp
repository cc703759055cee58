// The save store on a real data directory: the start-up fallbacks, one write per frame, the
// weights, deleting slots, failed writes, and the hooks the layers below call.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
#include "world/requests.h"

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
  fs::path 临时() const { return 目录 / "temp_cd.txt"; }

  bool 记过(plat::LogKind k, const std::string& 开头) {
    std::lock_guard l(锁);
    return std::any_of(日志.begin(), 日志.end(), [&](const auto& e) { return e.first == k && e.second.rfind(开头, 0) == 0; });
  }

  // Saves the current 对局.存档 and waits for the disk.
  void 存盘() {
    存档::单例().保存存档();
    存档::单例().等待写完();
    走帧();
  }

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

TEST_F(存档测试, CorruptMainFileFallsBackToTemporaryThenNextSaveConsumesIt) {
  工具::写文件(主(), {0, 1, 2, 3, 4});
  auto 备份 = 样例存档();
  备份->存档权重 = 42;
  工具::写文件(临时(), 编码存档(*备份));

  auto d = 存档::单例().读取存档();
  EXPECT_EQ(d->存档权重, 42);
  EXPECT_TRUE(记过(plat::LogKind::Warning, "cannot read the save file: "));
  EXPECT_TRUE(记过(plat::LogKind::Info, "read the temporary save file"));
  EXPECT_TRUE(fs::exists(主())) << "an unreadable file stays where it is";
  EXPECT_EQ(工具::读文件(目录 / "cd.txt.unreadable"), (std::vector<uint8_t>{0, 1, 2, 3, 4}))
      << "and a copy of it survives the save that replaces it";

  对局::单例().存档 = d;
  存盘();
  EXPECT_FALSE(fs::exists(临时()));
  EXPECT_EQ(存档JSON(*盘上(主())), 存档JSON(*d));
}

TEST_F(存档测试, ReadOrderIsMainThenTemporaryThenFresh) {
  auto a = 样例存档(), b = 样例存档();
  a->存档权重 = 1;
  b->存档权重 = 2;
  工具::写文件(主(), 编码存档(*a));
  工具::写文件(临时(), 编码存档(*b));
  EXPECT_EQ(存档::单例().读取存档()->存档权重, 1);
  EXPECT_TRUE(记过(plat::LogKind::Info, "read the save file"));

  fs::remove(主());
  EXPECT_EQ(存档::单例().读取存档()->存档权重, 2);

  工具::写文件(临时(), {9, 9});
  auto d = 存档::单例().读取存档();
  EXPECT_EQ(d->通用点, 20);
  EXPECT_TRUE(fs::exists(临时()));
  // A file that is there and cannot be read is a fault, unlike a first start.
  EXPECT_TRUE(记过(plat::LogKind::Warning, "no save file could be read; starting with new save data"));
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
  索引分配::重置();
  存档::单例().读取存档();
  EXPECT_GE(索引分配::当前(), 34) << "the fixture's cards go up to 34";
}

TEST_F(存档测试, StartUpRemovesWritesCutOffByADeadProcess) {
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
