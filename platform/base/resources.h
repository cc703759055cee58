#pragma once
// Where resource paths resolve. Roots are searched in order and the first root holding the
// file wins, so hand-made files under resources/ win over generated ones in the build folder.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Resources {
 public:
  static void setRoots(std::vector<std::filesystem::path> roots);
  static std::vector<std::filesystem::path> roots();

  // `rel` is a UTF-8 path relative to a root ("图片/卡牌/柜子"); `exts` are tried in order
  // for each root, with or without the dot (".png" or "png"). An empty list, or a `rel`
  // that already ends with one of them, also tries `rel` as given. Absolute paths and ".."
  // components never resolve.
  static std::optional<std::filesystem::path> find(std::string_view rel,
                                                   std::initializer_list<const char*> exts);
  static std::optional<std::filesystem::path> find(std::string_view rel,
                                                   const std::vector<std::string>& exts);
  // `relWithExt` as for find(), or a path find() returned (absolute, inside a root).
  static std::optional<std::string> readText(std::string_view relWithExt);
  static bool insideRoots(const std::filesystem::path& absolute);

  // The running program's own file (empty when the system cannot say).
  static std::filesystem::path executable();
  // argv[0], for finding the executable where /proc/self/exe cannot be read.
  static void setProgramName(std::string argv0);
  // Where a program finds its resources when none are given: <exe>/../share/<app> when it is
  // installed there; else, run from its build tree, the folders listed one a line in the
  // "<app>-resources.txt" the build writes at its top, found beside the executable or up to
  // two folders above it. Empty when neither is there.
  static std::vector<std::filesystem::path> besideExecutable(std::string_view app);

  // The browser build's resources arrive in parts: what the front page needs before the game
  // starts, the rest in the background after it shows. Until the last part is in, a path that
  // does not resolve may still come, so it is not reported as missing; whoever cached such a
  // miss (pictures, sounds, fonts) registers here to look again when a part arrives.
  static void setArriving(bool more);
  static bool arriving();
  static void arrived(bool more);  // a part is in; `more` when others are still on their way
  static void onArrival(std::function<void()> lookAgain);

  // Appends every resource path find() resolves to `file`, once each, relative to its root
  // (the browser build's packer learns from it what the first screens read). Empty stops.
  static void traceTo(const std::filesystem::path& file);

  // UTF-8 text to a path and back, whatever the locale.
  static std::filesystem::path utf8Path(std::string_view text);
  static std::string pathUtf8(const std::filesystem::path& p);
};

}  // namespace plat
