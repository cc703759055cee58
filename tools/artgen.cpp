// hf-artgen: paints every picture the game asks for into the generated resource folder.
//   hf-artgen --items resources/XML/道具.xml --map tools/emoji.map --out build/x/resources
// Item pictures exist twice, "图片/{索引}" (what the screens load) and "图片/{名字}".

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "art_frames.h"
#include "art_paint.h"
#include "emoji_map.h"
#include "glyphs.h"
#include "item_table.h"
#include "manifest.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

// Once parse returns, items and map are set, and out can be empty only together with list.
struct Options {
  fs::path items, map, out;
  // Zero or less lets main choose the thread count; a positive number is taken as given, without
  // the cap of 8.
  int jobs = 0;
  bool list = false;
};

// Either paint or sameAs does the work: run never calls paint when sameAs is set, so it may be
// null there. paint runs on a worker thread, possibly beside others, so it should own what it
// captures and leave the fonts alone.
struct Job {
  std::string path;  // resource path without extension
  std::function<Canvas()> paint;
  std::string sidecar;  // nine-slice borders, empty for none
  std::string sameAs;   // instead of painting, link to this job's picture
};

const std::vector<std::string> kInteriorCards = {"柜子", "室内僵尸", "床",   "npc",    "种植",     "厨房",
                                                 "武器台", "防具台",   "药品台", "酿酒", "雨水收集", "丢弃物品"};
const std::vector<std::string> kIcons = {"生命", "疲劳", "饥饿", "水分", "背包", "角色", "地图", "设置",
                                         "时间", "载重", "汽油", "建材", "金币", "广告", "锁"};

// The 32-bit FNV-1a hash, so a name gives the same seed on every run and platform, which std::hash
// does not promise. Reading bytes as unsigned char keeps UTF-8 bytes above 127 from being
// sign-extended.
uint32_t seedOf(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Value tier 0..4 by rank within the item's category: values of food and of rifles live
// on different scales, and every category should have its common and its rare finds.
std::map<int, int> tiers(const std::vector<gen::Item>& items) {
  std::map<std::string, std::vector<long long>> pools;
  for (const auto& it : items) pools[it.category].push_back(it.value);
  for (auto& [k, v] : pools) std::sort(v.begin(), v.end());
  std::map<int, int> out;
  for (const auto& it : items) {
    const auto& pool = pools[it.category];
    // Counts the strictly cheaper items of the category, so items of equal value share a tier.
    double below = static_cast<double>(std::lower_bound(pool.begin(), pool.end(), it.value) - pool.begin());
    double p = below / static_cast<double>(pool.size());
    // With 20 distinct positive values, the cheapest 8 (p up to 0.35) get tier 0, the next 5 tier
    // 1, then 4 in tier 2, 2 in tier 3 and the dearest (p = 0.95) tier 4. A category of fewer than
    // 20 items therefore never reaches tier 4, and a lone item has p = 0 and stays at tier 0.
    int t = it.value <= 0 ? 0 : p < 0.40 ? 0 : p < 0.65 ? 1 : p < 0.85 ? 2 : p < 0.95 ? 3 : 4;
    out[it.key] = t;
  }
  return out;
}

// A name can be a file name unless it reaches outside its folder or hides.
bool usableFileName(const std::string& name) {
  // The empty test must come first, since front() on an empty string is undefined. Refusing a
  // leading dot also covers "." and "..".
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.front() != '.' && name.find('\0') == std::string::npos;
}

class Painter {
 public:
  Painter(Glyphs& glyphs) : glyphs_(glyphs) {}

  // Resolves the glyphs now, on this thread: SDL_ttf must not be called from the workers.
  Motif motif(const Look& look) {
    Motif m;
    m.main = styled(look, glyphs_.emoji(look.emoji));
    // A pointer to the canvas held by Glyphs, not a copy, so the Glyphs object must outlive every
    // job that carries this motif.
    m.badge = look.badge.empty() ? nullptr : &glyphs_.emoji(look.badge);
    m.scale = look.scale;
    for (const auto& e : look.crowd) m.crowd.push_back(styled(look, glyphs_.emoji(e)));
    // Scenes can rely on at least one figure in crowd.
    if (m.crowd.empty()) m.crowd.push_back(m.main);
    return m;
  }

 private:
  Glyphs& glyphs_;
};

// Resolves all looks and glyphs on the calling thread and packs them into closures that hold
// copies, leaving only painting for run. Problems with names become notes and do not stop the run.
std::vector<Job> plan(const std::vector<gen::Item>& items, const EmojiMap& map, Painter& painter,
                      std::vector<std::string>& notes) {
  std::vector<Job> jobs;
  auto tier = tiers(items);
  std::set<std::string> keys;
  // All keys are collected before any name is judged, so a name such as "12" is refused even when
  // the item with key 12 comes later in the table; otherwise both would claim the same file.
  for (const auto& it : items) keys.insert(std::to_string(it.key));
  std::set<std::string> names;
  for (const auto& it : items) {
    bool fallback = false;
    Look look = map.forItem(it, &fallback);
    if (fallback)
      notes.push_back("索引 " + std::to_string(it.key) + " \"" + it.name + "\" (" + it.category +
                      "): no word of the name is in the emoji map; drawn with " + look.emoji);
    Motif m = painter.motif(look);
    std::string cat = it.category;
    int t = tier[it.key];
    auto paint = [m, cat, t, seed = seedOf(it.name)] { return itemTile(m, cat, t, seed); };
    std::string byKey = "图片/" + std::to_string(it.key);
    jobs.push_back({byKey, paint, {}, {}});
    if (!usableFileName(it.name) || keys.count(it.name)) {
      notes.push_back("索引 " + std::to_string(it.key) + ": name \"" + it.name + "\" cannot be a file name; only 图片/" +
                      std::to_string(it.key) + " is written");
    } else if (!names.insert(it.name).second) {
      notes.push_back("索引 " + std::to_string(it.key) + ": name \"" + it.name +
                      "\" is used by an earlier item; 图片/" + it.name + " shows the earlier one");
    } else {
      // The name becomes a link to the picture under the key, so each item tile is painted once.
      jobs.push_back({"图片/" + it.name, nullptr, {}, byKey});
    }
    if (it.category == "载具")
      jobs.push_back({"图片/卡牌/" + std::to_string(it.key),
                      [m, seed = seedOf(it.name)] { return banner(m, Banner::Vehicle, seed); }, {}, {}});
  }
  for (const auto& name : kInteriorCards) {
    Motif m = painter.motif(map.named("卡牌", name));
    jobs.push_back({"图片/卡牌/" + name, [m, name] { return cardArt(m, name, seedOf(name)); }, {}, {}});
  }
  const std::pair<const char*, Banner> banners[] = {
      {"据点", Banner::Building}, {"尸潮", Banner::Horde}, {"尸潮boss", Banner::HordeLord},
      {"幸存者", Banner::Survivors}};
  for (const auto& [name, kind] : banners) {
    Motif m = painter.motif(map.named("卡牌", name));
    jobs.push_back({std::string("图片/卡牌/") + name, [m, kind, n = std::string(name)] { return banner(m, kind, seedOf(n)); }, {}, {}});
  }
  for (const auto& name : kIcons) {
    Motif m = painter.motif(map.named("图标", name));
    jobs.push_back({"图片/图标/" + name, [m] { return icon(m); }, {}, {}});
  }
  Motif app = painter.motif(map.named("图标", "应用"));
  Motif zombie = painter.motif(map.named("卡牌", "室内僵尸"));
  jobs.push_back({"图片/应用图标", [app, zombie] { return appIcon(app, zombie.main, 512); }, {}, {}});
  // The home-screen icons of the browser build's web app manifest.
  jobs.push_back({"图片/应用图标192", [app, zombie] { return appIcon(app, zombie.main, 192); }, {}, {}});
  jobs.push_back({"图片/应用图标遮罩", [app, zombie] { return appIcon(app, zombie.main, 512, true); }, {}, {}});
  for (auto& f : frames()) {
    // Built while f still holds its image, because the next line moves the image out.
    auto sidecar = nineSidecarText(f);
    jobs.push_back({f.path, [img = std::move(f.image)] { return img; }, sidecar, {}});
  }
  return jobs;
}

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // This also catches a file that could not be opened, since the stream is then already in a
  // failed state.
  if (!out) throw std::runtime_error("cannot write " + gen::utf8(file));
}

// Works in three passes: paint in parallel, link the second names, then list the files. A painting
// error throws after the first pass, so nothing is linked or listed.
void run(const std::vector<Job>& jobs, const fs::path& out, int threads, std::vector<std::string>& written) {
  std::atomic<size_t> next{0};
  std::mutex errMutex;
  std::string error;
  auto worker = [&] {
    // Each next++ atomically claims one index, so no two workers paint the same job and a slow
    // picture does not hold up the others.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (!jobs[i].sameAs.empty()) continue;
      try {
        fs::path png = out / gen::fromUtf8(jobs[i].path + ".png");
        jobs[i].paint().savePng(png);
        if (!jobs[i].sidecar.empty()) writeText(out / gen::fromUtf8(jobs[i].path + ".png.9"), jobs[i].sidecar);
      } catch (const std::exception& e) {
        // An exception leaving a thread function would terminate the program, so it is kept as
        // text for the calling thread. Only the first is reported, and the worker carries on with
        // the remaining jobs.
        std::lock_guard lock(errMutex);
        if (error.empty()) error = jobs[i].path + ": " + e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
  // After the joins, error can be read without the lock and every link source has been painted.
  for (auto& t : pool) t.join();
  if (!error.empty()) throw std::runtime_error(error);
  // The same picture under a second name: a hard link where the file system has them.
  for (const auto& j : jobs) {
    if (j.sameAs.empty()) continue;
    fs::path from = out / gen::fromUtf8(j.sameAs + ".png"), to = out / gen::fromUtf8(j.path + ".png");
    std::error_code ec;
    // A hard link cannot be created over an existing name, so the one from an earlier run goes
    // first. The link call sets ec anew, so only its own result decides whether to copy.
    fs::remove(to, ec);
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }
  // Linked names are listed too, because replaceManifest removes files of the previous list that
  // are absent from this one.
  for (const auto& j : jobs) {
    written.push_back(j.path + ".png");
    if (!j.sidecar.empty()) written.push_back(j.path + ".png.9");
  }
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own i: for "--jobs 4" it returns "4" and leaves i there, so the loop
    // continues after the value.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--items") o.items = gen::fromUtf8(value());
    else if (a == "--map") o.map = gen::fromUtf8(value());
    else if (a == "--out") o.out = gen::fromUtf8(value());
    else if (a == "--jobs") o.jobs = std::stoi(value());
    else if (a == "--list") o.list = true;
    else if (a == "--help" || a == "-h") {
      std::puts("hf-artgen --items ITEMS.xml --map EMOJI.map --out DIR [--jobs N]\n"
                "Paints item, card, icon and frame pictures (PNG, nine-slice borders in .png.9) into DIR.\n"
                "hf-artgen --items ITEMS.xml --map EMOJI.map --list\n"
                "Prints the emoji and value tier each item gets, and the map rule that chose it.");
      std::exit(0);
    } else {
      throw std::runtime_error("unknown argument " + a + " (see --help)");
    }
  }
  if (o.items.empty() || o.map.empty() || (o.out.empty() && !o.list))
    throw std::runtime_error("--items, --map and --out are required");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto start = std::chrono::steady_clock::now();
    Options o = parse(argc, argv);
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    auto items = gen::readItems(o.items);
    auto map = EmojiMap::load(o.map);
    // Listing ends before Glyphs is built, so it needs no fonts and writes no pictures.
    if (o.list) {
      auto tier = tiers(items);
      for (const auto& it : items) {
        bool fallback = false;
        Look look = map.forItem(it, &fallback);
        std::printf("%5d  %-4s tier %d  %s%s  %s%s\n", it.key, it.category.c_str(), tier[it.key], look.emoji.c_str(),
                    look.badge.empty() ? "" : ("+" + look.badge).c_str(), it.name.c_str(), fallback ? "  (category default)" : "");
      }
      return 0;
    }
    Glyphs glyphs;
    for (const auto& seq : map.allSequences()) glyphs.emoji(seq);  // a typo anywhere in the map fails now
    // glyphs is declared before the jobs and lives until the try block ends, which keeps the badge
    // pointers valid throughout run.
    Painter painter(glyphs);
    std::vector<std::string> notes;
    auto jobs = plan(items, map, painter, notes);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    int threads = o.jobs > 0 ? o.jobs : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::string> written;
    run(jobs, o.out, threads, written);
    // Reached only when run did not throw, so a failed run leaves the previous manifest in place.
    gen::replaceManifest(o.out, "pictures", written);
    for (const auto& n : notes) std::fprintf(stderr, "hf-artgen: note: %s\n", n.c_str());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The picture count includes linked names, so an item with a usable name of its own counts at
    // least twice.
    std::printf("hf-artgen: %zu pictures for %zu items in %.1f s\n", jobs.size(), items.size(), secs);
    IMG_Quit();
    SDL_Quit();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hf-artgen: error: %s\n", e.what());
    return 1;
  }
}
