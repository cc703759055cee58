// hf-soundgen: synthesizes every sound and music loop the game plays into the generated
// resource folder (16-bit mono WAV, 44.1 kHz).
//   hf-soundgen --items resources/XML/道具.xml --out build/x/resources [--report]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "item_table.h"
#include "manifest.h"
#include "music.h"
#include "sfx.h"
#include "synth.h"

namespace {

using namespace snd;
namespace fs = std::filesystem;

// Loudness targets: interface sounds sit under the action, music under everything.
constexpr double kUiLufs = -20, kActionLufs = -17, kMusicLufs = -19, kCeilingDb = -1;

// Carries one sound from plan() to a worker thread in main(). Nothing is synthesized until make()
// runs, so the callable has to own copies of whatever it captures. The loop flag decides three
// things: circular limiting, an early place in the queue and the seam figures in the report.
struct Job {
  std::string path;  // resource path without extension
  std::function<Buffer()> make;
  double lufs;
  bool loop = false;
  std::string note = {};  // shown by --report
};

// Weapons the battle gives a shot sound: ranged ones above key 401 (401 and below are silent).
std::vector<gen::Item> shotWeapons(const std::vector<gen::Item>& items) {
  std::vector<gen::Item> out;
  for (const auto& it : items)
    if (it.category == "武器" && it.key > 401) out.push_back(it);
  return out;
}

std::vector<Job> plan(const std::vector<gen::Item>& items) {
  std::vector<Job> jobs = {
      {"按钮音效/按钮", buttonClick, kUiLufs},
      {"按钮音效/三工作台合成成功", craftSuccess, kUiLufs},
      {"按钮音效/打开厨房弹窗", kitchenOpen, kUiLufs},
      {"按钮音效/据点内返回按钮", backButton, kUiLufs},
  };
  // These lambdas run on other threads after the loop has ended, so i is captured by value; a
  // reference would dangle.
  for (int i = 1; i <= 3; ++i)
    jobs.push_back({"僵尸出场音效/僵尸低吼出现" + std::to_string(i), [i] { return zombieGrowl(i); }, kActionLufs - 1});
  for (int i = 1; i <= 7; ++i)
    jobs.push_back({"僵尸挨打音效/僵尸受攻击" + std::to_string(i), [i] { return zombieHit(i); }, kActionLufs});
  for (int i = 1; i <= 6; ++i)
    jobs.push_back({"僵尸死亡音效/僵尸死亡" + std::to_string(i), [i] { return zombieDeath(i); }, kActionLufs});
  auto weapons = shotWeapons(items);
  std::vector<double> damage;
  for (const auto& w : weapons) damage.push_back(w.number("伤害"));
  std::sort(damage.begin(), damage.end());
  for (const auto& w : weapons) {
    double d = w.number("伤害");
    // Size follows the position among the sorted damages, not the damage itself, so one extreme
    // weapon does not squeeze the others together. Damages 10, 20, 20, 40 give 0, 1/3, 1/3 and 1,
    // because lower_bound finds the first of equal values. A single weapon would divide by zero,
    // so it takes the middle value 0.5.
    double rank = damage.size() > 1 ? (std::lower_bound(damage.begin(), damage.end(), d) - damage.begin()) /
                                          static_cast<double>(damage.size() - 1)
                                    : 0.5;
    Weapon kind = weaponKind(w);
    // The item key serves as file name and seed, so a weapon keeps its seed when other rows are
    // added. Its rank can still shift, since that depends on the whole set.
    jobs.push_back({"远程武器音效/" + std::to_string(w.key),
                    [kind, rank, key = w.key] { return weaponShot(kind, rank, static_cast<uint64_t>(key)); },
                    kActionLufs, false, std::string(weaponKindName(kind)) + " " + w.name});
  }
  jobs.push_back({"游戏配乐/主页面城市据点内", [] { return renderLoop(homeTheme(), 1); }, kMusicLufs, true});
  jobs.push_back({"游戏配乐/追着丧尸跑战斗", [] { return renderLoop(battleTheme(), 2); }, kMusicLufs, true});
  jobs.push_back({"游戏配乐/远行页面背景音乐", [] { return renderLoop(travelTheme(), 3); }, kMusicLufs, true});
  return jobs;
}

// How far the loop jumps where it wraps, against the largest step anywhere inside it.
std::pair<double, double> seam(const Buffer& b) {
  // Needs a non-empty buffer because of front() and back(). A jump of 0.01 against a largest inner
  // step of 0.05 is no sharper than the waveform itself.
  double inside = 0;
  for (size_t i = 1; i < b.size(); ++i) inside = std::max(inside, static_cast<double>(std::abs(b[i] - b[i - 1])));
  return {std::abs(b.front() - b.back()), inside};
}

void report(const Job& j, const Buffer& b) {
  std::printf("%-34s %6.2f s  %6.1f LUFS  peak %5.1f dBFS", j.path.c_str(), b.size() / double(kRate), loudness(b), peakDb(b));
  if (!j.note.empty()) std::printf("  %s", j.note.c_str());
  if (j.loop) {
    auto [jump, inside] = seam(b);
    std::printf("  seam step %.4f (largest inside %.4f)", jump, inside);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto start = std::chrono::steady_clock::now();
    fs::path itemsFile, out;
    bool wantReport = false;
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      // Checked before the ++i below, so an option in last place cannot read past the end of argv.
      if ((a == "--items" || a == "--out") && i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      if (a == "--items") itemsFile = gen::fromUtf8(argv[++i]);
      else if (a == "--out") out = gen::fromUtf8(argv[++i]);
      else if (a == "--report") wantReport = true;
      else if (a == "--help" || a == "-h") {
        std::puts("hf-soundgen --items ITEMS.xml --out DIR [--report]\n"
                  "Synthesizes button, zombie, weapon sounds and the music loops (WAV) into DIR.\n"
                  "--report prints length, loudness, peak and, for loops, the step at the seam.");
        return 0;
      } else throw std::runtime_error("unknown argument " + a + " (see --help)");
    }
    if (itemsFile.empty() || out.empty()) throw std::runtime_error("--items and --out are required");
    auto items = gen::readItems(itemsFile);
    auto jobs = plan(items);
    // One slot per job, sized before the threads start. Each worker writes only the slot whose
    // index it took, so no lock is needed. Without --report the slots stay empty.
    std::vector<Buffer> results(jobs.size());
    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::string error;
    auto worker = [&] {
      // The atomic post-increment hands each index to exactly one worker. With 3 jobs the calls
      // yield 0, 1 and 2, and the later values end the loops.
      for (size_t i = next++; i < jobs.size(); i = next++) {
        // An exception leaving a thread function would terminate the program. Only the first
        // message is kept, and the remaining jobs still run.
        try {
          Buffer b = jobs[i].make();
          normalise(b, jobs[i].lufs, kCeilingDb, jobs[i].loop);
          writeWav(out / gen::fromUtf8(jobs[i].path + ".wav"), b);
          // The move comes last because writeWav still needs the samples. Without a report the
          // buffer is freed here, so finished sounds do not pile up in memory.
          if (wantReport) results[i] = std::move(b);
        } catch (const std::exception& e) {
          std::lock_guard lock(errMutex);
          if (error.empty()) error = jobs[i].path + ": " + e.what();
        }
      }
    };
    // Music loops are the long jobs: start them first so they overlap the effects.
    std::stable_partition(jobs.begin(), jobs.end(), [](const Job& j) { return j.loop; });
    // The reordering must be finished before the first thread starts, since the workers index jobs
    // without a lock. Results use the new positions too, which keeps the report in step.
    std::vector<std::thread> pool;
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound still leaves
    // one worker to drain the queue.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // All threads are joined, so error can be read without the mutex. A failed job stops the run
    // before the manifest is replaced, though files of other jobs may already be on disk.
    if (!error.empty()) throw std::runtime_error(error);
    std::vector<std::string> written;
    for (const auto& j : jobs) written.push_back(j.path + ".wav");
    gen::replaceManifest(out, "sounds", written);
    if (wantReport)
      for (size_t i = 0; i < jobs.size(); ++i) report(jobs[i], results[i]);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("hf-soundgen: %zu sounds in %.1f s\n", jobs.size(), secs);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hf-soundgen: error: %s\n", e.what());
    return 1;
  }
}
