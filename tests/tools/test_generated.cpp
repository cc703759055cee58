// What the build generated: every resource the code and the templates ask for exists under
// the resource roots (hand-made first, as the game searches), and the generated sounds and
// pictures are sound files and pictures the game can use.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/base/resources.h"
#include "resource_scan.h"
#include "synth.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = HF_REPO_ROOT;
const fs::path kSource = HF_SOURCE_RESOURCES;
const fs::path kGenerated = HF_GENERATED_RESOURCES;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string utf8(const fs::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

std::vector<std::string> manifest(const char* name) {
  std::ifstream in(kGenerated / ".generated" / (std::string(name) + ".txt"));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// The item table may come from outside the resource roots (HF_ITEM_TABLE); its folder's
// parent then serves as one more root for tables only.
std::vector<fs::path> tableRoots() {
  std::vector<fs::path> roots{kSource, kGenerated};
  fs::path table = fs::path(HF_ITEM_TABLE);
  if (fs::exists(table)) roots.push_back(table.parent_path().parent_path());
  return roots;
}

class Generated : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HF_ASSETS_GENERATED) GTEST_SKIP() << "assets are not generated in this build (HF_GENERATE_ASSETS=OFF)";
  }
};

// Line `line` (from 1) of a text already read.
std::string_view lineAt(std::string_view text, int line) {
  for (; line > 1; --line) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) return {};
    text.remove_prefix(nl + 1);
  }
  return text.substr(0, text.find('\n'));
}

TEST_F(Generated, EveryResourceTheCodeAndTemplatesAskForExists) {
  rscan::SourceScan scan;
  std::map<std::string, std::string> texts;  // by the file name the scan reports
  int sources = 0;
  for (const char* dir : {"platform", "core", "data", "world", "save", "battle", "screens", "app"}) {
    if (!fs::exists(kRepo / dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(kRepo / dir)) {
      auto ext = f.path().extension();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) continue;
      const std::string name = utf8(fs::relative(f.path(), kRepo));
      const std::string& text = texts[name] = slurp(f.path());
      rscan::scanSource(text, name, scan);
      ++sources;
    }
  }
  ASSERT_GT(sources, 0) << "no sources under " << kRepo;
  // Item pictures are named by key where the screens show them and by name in the
  // table's own terms; both must be there for every row.
  scan.declarations.push_back({"图片/{道具.索引}", {"item table", 0}});
  scan.declarations.push_back({"图片/{道具.名字}", {"item table", 0}});
  for (const auto& root : {kSource, kGenerated}) {
    fs::path templates = root / fs::path(u8"预制体");
    if (!fs::exists(templates)) continue;
    for (const auto& f : fs::recursive_directory_iterator(templates))
      if (f.is_regular_file() && f.path().extension() == ".xml")
        rscan::scanTemplate(slurp(f.path()), utf8(fs::relative(f.path(), root.parent_path())), scan);
  }
  rscan::Tables tables(tableRoots());
  auto plan = rscan::plan(scan, tables);
  for (const auto& p : plan.problems) ADD_FAILURE() << p;

  plat::Resources::setRoots({kSource, kGenerated});
  // A screen registered as not built yet names the template it will have; until then the
  // registry loads the shared placeholder instead, also for the screens that open it.
  std::set<std::string> 待建;
  for (const auto& r : plan.requests)
    if (auto it = texts.find(r.at.file);
        it != texts.end() && lineAt(it->second, r.at.line).find("登记待建(") != std::string_view::npos)
      待建.insert(r.path);
  std::vector<std::string> missing;
  for (const auto& r : plan.requests) {
    if (待建.count(r.path)) continue;
    auto exts = rscan::extensionsFor(r.path);
    if (!plat::Resources::find(r.path, *exts)) missing.push_back(r.path + "  (asked for at " + r.at.what() + ")");
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " resource paths have no file under " << utf8(kSource) << " or "
                               << utf8(kGenerated) << ":" << list
                               << "\nIf the code completes a path at run time, declare what it becomes with a "
                                  "\"// resource: PATTERN\" comment (see tests/tools/resource_scan.h).";
  EXPECT_GT(plan.requests.size(), 20u) << "the scan found suspiciously few paths";
  std::printf("checked %zu resource paths from %d sources, %zu declarations and the templates\n", plan.requests.size(),
              sources, scan.declarations.size());
}

// Largest sample-to-sample step within `radius` samples of `at` (wrapping around).
float largestStep(const snd::Buffer& b, size_t at, size_t radius) {
  float m = 0;
  for (size_t k = b.size() + at - radius; k < b.size() + at + radius; ++k)
    m = std::max(m, std::abs(b[(k + 1) % b.size()] - b[k % b.size()]));
  return m;
}

TEST_F(Generated, SoundsStartAndEndQuietlyAndLoopsJoinWithoutAClick) {
  auto files = manifest("sounds");
  ASSERT_FALSE(files.empty()) << "no sound manifest under " << utf8(kGenerated);
  for (const auto& rel : files) {
    SCOPED_TRACE(rel);
    int rate = 0;
    snd::Buffer b = snd::readWav(kGenerated / fs::path(std::u8string(rel.begin(), rel.end())), &rate);
    ASSERT_GT(b.size(), 100u);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    double seconds = static_cast<double>(b.size()) / rate, peak = snd::peakDb(b);
    EXPECT_LT(peak, -0.5) << "clips";
    EXPECT_GT(peak, -24.0) << "nearly silent";
    bool music = rel.rfind("游戏配乐/", 0) == 0;
    if (music) {
      EXPECT_GE(seconds, 30.0);
      EXPECT_LE(seconds, 60.0);
      // Where the loop wraps, the step must look like the music around it, not a click.
      size_t r = static_cast<size_t>(rate / 20);
      float seamStep = std::abs(b.front() - b.back());
      float nearby = std::max(largestStep(b, b.size() / 3, r), largestStep(b, b.size() - r - 2, r / 2));
      EXPECT_LE(seamStep, std::max(0.02f, 1.5f * nearby)) << "step at the seam " << seamStep;
    } else {
      EXPECT_LE(seconds, 3.0) << "effects should be short";
      EXPECT_LT(std::abs(b.front()), 0.01f) << "starts with a step";
      EXPECT_LT(std::abs(b.back()), 0.01f) << "ends with a step";
    }
  }
}

TEST_F(Generated, PicturesDecodeAndNineSliceBordersFit) {
  auto files = manifest("pictures");
  ASSERT_FALSE(files.empty()) << "no picture manifest under " << utf8(kGenerated);
  int frames = 0;
  for (const auto& rel : files) {
    SCOPED_TRACE(rel);
    fs::path file = kGenerated / fs::path(std::u8string(rel.begin(), rel.end()));
    if (file.extension() == ".9") continue;
    SDL_Surface* s = IMG_Load(utf8(file).c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_GE(s->w, 32);
    EXPECT_GE(s->h, 24);
    fs::path side = file;
    side += ".9";
    if (fs::exists(side)) {
      ++frames;
      std::ifstream in(side);
      int l = -1, t = -1, r = -1, bt = -1;
      std::string rest;
      ASSERT_TRUE(in >> l >> t >> r >> bt) << "four numbers expected";
      EXPECT_FALSE(in >> rest) << "trailing text";
      EXPECT_TRUE(l > 0 && t > 0 && r > 0 && bt > 0);
      // Something must be left to stretch in both directions.
      EXPECT_LT(l + r, s->w);
      EXPECT_LT(t + bt, s->h);
    }
    SDL_FreeSurface(s);
  }
  EXPECT_GE(frames, 5) << "the interface frames are missing their borders";
}

}  // namespace
