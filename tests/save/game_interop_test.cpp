// Save files both ways against Mono's BinaryFormatter: the peer (game_peer/*.cs) declares the
// game's classes, reads what hourfall writes and writes what hourfall reads. Fingerprints are
// compared line by line with hourfall-save summary. Mono's reader grows with the square of
// the object count, so the files here are small.

#include <gtest/gtest.h>

#include "game_graphs.h"
#include "run_tool.h"
#include "save/codec.h"
#include "save/save_report.h"

namespace fs = std::filesystem;
using namespace 工具;

namespace {

class 互通 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string mcs = 找程序("mcs");
    mono_ = 找程序("mono");
    if (mcs.empty() || mono_.empty()) {
      跳过_ = "mcs or mono is not installed";
      return;
    }
    目录_ = fs::path(HF_GAME_PEER_DIR) / ("run-" + std::to_string(::getpid()));
    fs::remove_all(目录_);
    fs::create_directories(目录_);
    std::string cmd = 引号(mcs) + " -nologo -warn:4 -out:" + 引号((目录_ / "peer.exe").string());
    for (const char* 目录 : {"game_peer", "peer_shared"})
      for (const auto& e : fs::directory_iterator(fs::path(HF_TEST_SOURCE_DIR) / 目录))
        if (e.path().extension() == ".cs") cmd += " " + 引号(e.path().string());
    std::string out;
    if (运行(cmd, out) != 0) 编译错误_ = "mcs failed:\n" + out;
  }
  static void TearDownTestSuite() {
    if (!目录_.empty()) fs::remove_all(目录_);
  }
  void SetUp() override {
    if (!跳过_.empty()) GTEST_SKIP() << 跳过_;
    ASSERT_TRUE(编译错误_.empty()) << 编译错误_;
  }

  static int 对端(const std::string& 参数, std::string& out) {
    return 运行(引号(mono_) + " " + 引号((目录_ / "peer.exe").string()) + " " + 参数, out, false);
  }
  static fs::path 文件(const std::string& 名) { return 目录_ / 名; }

  static fs::path 写我们的(const std::string& 名, const 存档数据& d) {
    fs::path p = 文件(名);
    写文件(p, 编码存档(d));
    return p;
  }
  static std::vector<std::string> 对端指纹(const fs::path& p) {
    std::string out;
    EXPECT_EQ(对端("summary " + 引号(p.string()), out), 0) << out;
    return 行(out);
  }
  static std::vector<std::string> 工具指纹(const fs::path& p) {
    std::string out;
    EXPECT_EQ(运行(引号(HF_SAVE_TOOL) + " summary " + 引号(p.string()), out, false), 0) << out;
    return 行(out);
  }

  static inline std::string mono_, 跳过_, 编译错误_;
  static inline fs::path 目录_;
};

TEST_F(互通, MonoReadsOurFileValueByValueAndShareByShare) {
  fs::path p = 写我们的("ours-fixture.bin", *样例存档());
  std::string out;
  EXPECT_EQ(对端("check " + 引号(p.string()), out), 0) << out;
}

// The check is worth something: a changed value and a broken sharing are both reported.
TEST_F(互通, MonoNoticesAChangedValueAndABrokenSharing) {
  auto d = 样例存档();
  auto a = d->玩家();
  a->npc列表.at(13)->_好感 = 7;
  a->参战npc.insert_or_assign(12, std::make_shared<npc>(*a->npc列表.at(12)));
  fs::path p = 写我们的("ours-changed.bin", *d);
  std::string out;
  EXPECT_EQ(对端("check " + 引号(p.string()), out), 1) << out;
  EXPECT_NE(out.find("npc列表[13]._好感: expected 0, found 7"), std::string::npos) << out;
  EXPECT_NE(out.find("参战npc[12]: should be the object met before"), std::string::npos) << out;
}

TEST_F(互通, FingerprintsAgreeLineByLine) {
  载入游戏数据表();
  const std::vector<std::pair<const char*, std::shared_ptr<存档数据>>> 图 = {
      {"fixture", 样例存档()},
      {"world", 合成存档({.槽数 = 2, .据点数 = 2, .层数 = 2, .好友数 = 3, .种子 = 11})},
  };
  for (const auto& [名, d] : 图) {
    SCOPED_TRACE(名);
    fs::path p = 写我们的(std::string("ours-") + 名 + ".bin", *d);
    auto 我们 = 工具指纹(p);
    EXPECT_EQ(我们, 存档指纹(*d));
    EXPECT_EQ(对端指纹(p), 我们);
  }
}

// A file the peer makes from its own classes loads into the graph we build ourselves.
TEST_F(互通, MonoFileMadeFromScratchLoads) {
  fs::path p = 文件("mono-fixture.bin");
  std::string out;
  ASSERT_EQ(对端("write " + 引号(p.string()), out), 0) << out;
  auto d = 解码存档(读文件(p));
  EXPECT_EQ(存档JSON(*d), 存档JSON(*样例存档()));
  EXPECT_EQ(工具指纹(p), 对端指纹(p));
  // Mono's file gives each copy of the water its own attribute map; loaded, they are one.
  const 玩家& a = *d->玩家();
  ASSERT_TRUE(a.npc列表.at(13) && a.npc列表.at(13)->背包.contains(0) && a.背包.contains(0));
  EXPECT_EQ(a.npc列表.at(13)->背包.at(0)->属性字典, a.背包.at(0)->属性字典);
}

// Mono reads our file and writes its own; we read that back into an equal graph.
TEST_F(互通, MonoRewriteOfOurFileComesBackEqual) {
  载入游戏数据表();
  auto d = 合成存档({.槽数 = 1, .据点数 = 3, .层数 = 2, .好友数 = 4, .种子 = 5});
  fs::path 我们 = 写我们的("ours-world.bin", *d);
  fs::path 他们 = 文件("mono-world.bin");
  std::string out;
  ASSERT_EQ(对端("rewrite " + 引号(我们.string()) + " " + 引号(他们.string()), out), 0) << out;
  auto r = 解码存档(读文件(他们));
  EXPECT_EQ(存档JSON(*r), 存档JSON(*d));
  EXPECT_EQ(工具指纹(他们), 存档指纹(*d));
  // Ours is the smaller file for the same graph (texts and attribute maps written once).
  EXPECT_LT(fs::file_size(我们), fs::file_size(他们));
}

// hourfall-save convert turns a file Mono wrote into the game's own layout, the graph and its
// fingerprint unchanged and still readable by Mono; a file it cannot load leaves OUT alone.
TEST_F(互通, ConvertedMonoFileKeepsItsFingerprint) {
  载入游戏数据表();
  auto d = 合成存档({.槽数 = 1, .据点数 = 3, .层数 = 2, .好友数 = 4, .种子 = 9});
  fs::path 他们 = 文件("mono-convert.bin"), 转换后 = 文件("converted.bin");
  std::string out;
  ASSERT_EQ(对端("rewrite " + 引号(写我们的("ours-convert.bin", *d).string()) + " " + 引号(他们.string()), out), 0) << out;
  const std::string 工具 = 引号(HF_SAVE_TOOL);
  ASSERT_EQ(运行(工具 + " convert " + 引号(他们.string()) + " " + 引号(转换后.string()), out, false), 0) << out;
  EXPECT_EQ(读文件(转换后), 编码存档(*解码存档(读文件(他们))));
  EXPECT_EQ(工具指纹(转换后), 工具指纹(他们));
  EXPECT_EQ(对端指纹(转换后), 存档指纹(*d));

  // In place, and refused input.
  ASSERT_EQ(运行(工具 + " convert " + 引号(他们.string()) + " " + 引号(他们.string()), out, false), 0) << out;
  EXPECT_EQ(读文件(他们), 读文件(转换后));
  fs::path 坏 = 文件("not-a-save.bin");
  写文件(坏, std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(运行(工具 + " convert " + 引号(坏.string()) + " " + 引号(转换后.string()), out), 1);
  EXPECT_NE(out.find("not-a-save.bin"), std::string::npos) << out;
  EXPECT_EQ(读文件(转换后), 读文件(他们));
}

// A simulated life, written by hourfall-sim, reads in Mono with the same fingerprint.
TEST_F(互通, SimulatorSaveReadsInMono) {
  fs::path p = 文件("sim.bin");
  std::string out;
  int rc = 运行(引号(HF_SIM_EXE) + " --seed 3 --hours 300 --out " + 引号(p.string()), out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(对端指纹(p), 工具指纹(p));
}

}  // namespace
