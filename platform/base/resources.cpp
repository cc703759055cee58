/*
 * Turns resource names into files by searching an ordered list of roots, and works out those roots
 * from where the program sits. Each lookup ends in findIn(), which searches a copy of the root
 * list, so setRoots() is never held up by disk access. Roots, arrival state and tracing have a
 * mutex each, and no code here takes one while holding another.
 */
#include "platform/base/resources.h"
#include "platform/base/files.h"
#include "platform/base/page.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

namespace plat {
namespace {

std::mutex rootsMutex;
std::vector<std::filesystem::path> rootList;

std::mutex arrivalMutex;
bool moreArriving = false;
// Entries are only ever added, so whatever a listener captures must stay valid for the rest of the
// run.
std::vector<std::function<void()>> arrivalListeners;

std::mutex traceMutex;
std::atomic<bool> tracing{false};  // every lookup asks; only a traced run takes the lock
std::ofstream traceFile;
// Names already written to the current trace file; a repeated lookup adds no second line.
std::set<std::string> traced;

// The file is tested again under the lock because traceTo() may close it after the flag was read.
// With root "res", the file "res/a/b.png" is written as "a/b.png". Flushing each line keeps the
// list usable if the program is killed.
void trace(const std::filesystem::path& root, const std::filesystem::path& file) {
  if (!tracing) return;
  std::lock_guard lock(traceMutex);
  if (!traceFile.is_open()) return;
  auto u = file.lexically_relative(root).u8string();
  std::string rel(u.begin(), u.end());
  if (traced.insert(rel).second) traceFile << rel << '\n' << std::flush;
}

// Relative, without "..", so a resource name can never reach outside a root.
bool safeRelative(const std::filesystem::path& p) {
  // On Windows "C:x" and "\x" are not absolute, yet joining them to a root would replace part of
  // it; the last two tests catch those.
  if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// "png" and ".png" both give ".png". An empty extension stays empty, so it stands for the bare
// name.
std::string dotted(std::string_view ext) {
  if (ext.empty() || ext.front() == '.') return std::string(ext);
  return "." + std::string(ext);
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isFile(const std::filesystem::path& p) {
  // With an error code, a path that is missing or cannot be examined gives false instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// Builds the candidate names once, then tries all of them in one root before going to the next.
// For "a" with "png" and "jpg", an "a.jpg" in the first root wins over an "a.png" in the second.
std::optional<std::filesystem::path> findIn(std::string_view rel, const std::vector<std::string>& exts) {
  if (rel.empty()) return std::nullopt;
  std::vector<std::string> names;
  bool asGiven = exts.empty();
  for (const auto& e : exts) {
    std::string d = dotted(e);
    if (!d.empty() && endsWith(rel, d)) asGiven = true;
    names.push_back(std::string(rel) + d);
  }
  // The name as given goes first: "a.png" with "png" tries "a.png", then "a.png.png".
  if (asGiven) names.insert(names.begin(), std::string(rel));
  auto relPath = Resources::utf8Path(names.front());
  // Must come before the join below: root / path drops the root when the path is absolute.
  if (!safeRelative(relPath)) return std::nullopt;
  for (const auto& root : Resources::roots()) {
    for (const auto& n : names) {
      auto candidate = root / Resources::utf8Path(n);
      if (isFile(candidate)) {
        trace(root, candidate);
        return candidate;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void Resources::setRoots(std::vector<std::filesystem::path> roots) {
  std::lock_guard lock(rootsMutex);
  rootList = std::move(roots);
}

std::vector<std::filesystem::path> Resources::roots() {
  std::lock_guard lock(rootsMutex);
  return rootList;
}

std::optional<std::filesystem::path> Resources::find(std::string_view rel,
                                                     std::initializer_list<const char*> exts) {
  std::vector<std::string> v;
  // A null entry counts as an empty extension, which tries the bare name.
  for (const char* e : exts) v.emplace_back(e ? e : "");
  return findIn(rel, v);
}

std::optional<std::filesystem::path> Resources::find(std::string_view rel, const std::vector<std::string>& exts) {
  return findIn(rel, exts);
}

// Changes the flag only; arrived() is the one that also calls the listeners.
void Resources::setArriving(bool more) {
  std::lock_guard lock(arrivalMutex);
  moreArriving = more;
}

bool Resources::arriving() {
  std::lock_guard lock(arrivalMutex);
  return moreArriving;
}

void Resources::arrived(bool more) {
  // The listeners run from a copy after the lock is released, so one may call arriving() or
  // onArrival() without deadlock. They already see the new flag; one added meanwhile first runs at
  // the next arrival.
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard lock(arrivalMutex);
    moreArriving = more;
    listeners = arrivalListeners;
  }
  for (auto& f : listeners) f();
}

void Resources::onArrival(std::function<void()> lookAgain) {
  std::lock_guard lock(arrivalMutex);
  arrivalListeners.push_back(std::move(lookAgain));
}

void Resources::traceTo(const std::filesystem::path& file) {
  std::lock_guard lock(traceMutex);
  // Each call starts afresh: names seen before are forgotten, while append mode keeps what the
  // file already holds. If opening fails, tracing stays off.
  traceFile.close();
  traced.clear();
  if (!file.empty()) traceFile.open(file, std::ios::app);
  tracing = traceFile.is_open();
}

// Compares path text only. With root "/g/res", "/g/res/../x" normalizes to "/g/x", whose relative
// form "../x" is refused. A relative root is taken from the current directory.
bool Resources::insideRoots(const std::filesystem::path& absolute) {
  if (!absolute.is_absolute()) return false;
  auto p = absolute.lexically_normal();
  for (const auto& root : roots()) {
    auto rel = p.lexically_relative(std::filesystem::absolute(root).lexically_normal());
    if (!rel.empty() && safeRelative(rel)) return true;
  }
  return false;
}

std::optional<std::string> Resources::readText(std::string_view relWithExt) {
  auto given = utf8Path(relWithExt);
  std::optional<std::filesystem::path> path;
  if (given.is_absolute()) {
    // An absolute path skips find(), so reading it adds nothing to the trace.
    if (insideRoots(given) && isFile(given)) path = given;
  } else {
    path = find(relWithExt, {});
  }
  if (!path) return std::nullopt;
  return Files::readAll(*path);
}

namespace {
std::string& programName() {
  static std::string name;
  return name;
}

// Where argv[0] points: a path as given, or the first match on PATH.
std::filesystem::path fromProgramName() {
  const std::string& name = programName();
  if (name.empty()) return {};
  std::error_code ec;
  // A name with a slash is a path from the current directory; a bare one was found through PATH,
  // so the same search is repeated below.
  if (name.find('/') != std::string::npos) return std::filesystem::weakly_canonical(name, ec);
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const auto colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    // An empty PATH entry means the current directory: ":/usr/bin" tries "./name" first.
    auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (std::filesystem::is_regular_file(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
  }
  return {};
}
}  // namespace

// Takes no lock, so call it before other threads may ask for executable().
void Resources::setProgramName(std::string argv0) { programName() = std::move(argv0); }

std::filesystem::path Resources::executable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without /proc (a bare chroot, some sandboxes) the program's own name still tells.
  return ec ? fromProgramName() : p;
}

std::vector<std::filesystem::path> Resources::besideExecutable(std::string_view app) {
  // The browser build's page preloads every resource there (scripts/web).
  if (page::inBrowser()) return {"/resources"};
  const auto exe = executable();
  if (exe.empty()) return {};
  const auto bin = exe.parent_path();
  std::error_code ec;
  // For /opt/g/bin/game and app "game" this is /opt/g/share/game. Failing that, the list file is
  // looked for in /opt/g/bin, /opt/g and /opt, and the first one that opens decides, even if it
  // names no folder.
  const auto installed = bin.parent_path() / "share" / utf8Path(app);
  if (std::filesystem::is_directory(installed, ec)) return {installed};
  const auto list = utf8Path(std::string(app) + "-resources.txt");
  auto dir = bin;
  for (int up = 0; up <= 2 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::ifstream in(dir / list);
    if (!in) continue;
    std::vector<std::filesystem::path> roots;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) roots.push_back(utf8Path(line));
    return roots;
  }
  return {};
}

std::filesystem::path Resources::utf8Path(std::string_view text) {
  // A path built from char8_t is read as UTF-8; plain char would go through the system's narrow
  // encoding, which on Windows is often something else.
  std::u8string u(text.begin(), text.end());
  return std::filesystem::path(u);
}

std::string Resources::pathUtf8(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace plat
