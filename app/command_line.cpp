/*
 * Turns the program's arguments into one settings record and refuses what it cannot read exactly.
 * 解析 walks the list once and hands number, size and scale texts to small converters; an unknown
 * option, a missing value or a malformed one ends it with std::invalid_argument carrying a message
 * for the user. 像素尺寸 is asked afterwards and settles the final size from what was given. 用法 builds
 * the help text.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/script.h"

namespace {

template <class T>
T 数(const std::string& opt, const std::string& text) {
  T v{};
  // from_chars takes no leading space or plus sign, and a minus only for signed types, so "-5"
  // fails for the unsigned seed. ptr must reach the end, which refuses "12x"; a number too large
  // for T sets ec and gets the same message.
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size())
    throw std::invalid_argument(opt + ": \"" + text + "\" is not a whole number");
  return v;
}

std::pair<int, int> 尺寸(const std::string& text) {
  // Splits at the first x: "540x1170" gives 540 and 1170. A second x stays in the height, as in
  // "540x1170x2", and a missing side is an empty text; 数 refuses both.
  auto x = text.find('x');
  if (x == std::string::npos) throw std::invalid_argument("--size: expected WxH, e.g. 540x1170, not \"" + text + "\"");
  int w = 数<int>("--size", text.substr(0, x)), h = 数<int>("--size", text.substr(x + 1));
  if (w < 64 || h < 64 || w > 16384 || h > 16384)
    throw std::invalid_argument("--size: " + text + " is outside 64 to 16384 pixels per side");
  return {w, h};
}

float 比例(const std::string& text) {
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size())
    throw std::invalid_argument("--scale: \"" + text + "\" is not a number");
  // Written as a negated range so that "nan", which from_chars can read, is refused too: both
  // comparisons with it are false.
  if (!(v >= 0.1f && v <= 4.0f)) throw std::invalid_argument("--scale: " + text + " is outside 0.1 to 4");
  return v;
}

}  // namespace

命令行 命令行::解析(const std::vector<std::string>& args) {
  命令行 c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop's own step then passes it. a still refers to the
    // option, which keeps the messages right. The value is taken as it stands, even one that looks
    // like an option.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    // --help and --version only set a flag, so a bad option after them still throws. When an
    // option is repeated the last value counts, except that --resources adds to its list.
    if (a == "--headless") c.headless = true;
    else if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--check-data") c.checkData = true;
    else if (a == "--version") c.version = true;
    else if (a == "--show-fps") c.showFps = true;
    else if (a == "--script") c.script = value();
    else if (a == "--screenshot") c.screenshot = value();
    else if (a == "--frames") {
      c.frames = 数<int>(a, value());
      if (*c.frames < 0) throw std::invalid_argument("--frames: negative count");
    } else if (a == "--seed") c.seed = 数<uint64_t>(a, value());
    else if (a == "--data-dir") c.dataDir = value();
    else if (a == "--resources") c.resources.push_back(value());
    else if (a == "--resource-trace") c.resourceTrace = value();
    else if (a == "--size") c.size = 尺寸(value());
    else if (a == "--scale") c.scale = 比例(value());
    else if (a == "--lang") {
      const std::string& v = value();
      c.language = plat::parseLanguage(v);
      if (!c.language) throw std::invalid_argument("--lang: \"" + v + "\" is not zh or en");
    } else if (a == "--check-texts") c.checkTexts = true;
    else throw std::invalid_argument("unknown option \"" + a + "\" (see --help)");
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (c.size && c.scale) throw std::invalid_argument("--size and --scale both set the size; give one");
  return c;
}

std::pair<int, int> 命令行::像素尺寸() const {
  if (size) return *size;
  // Without a scale, headless gives 1080x2340 and a window 540x1170; --scale 0.4 gives 432x936.
  // The smallest scale 解析 accepts gives 108x234, above the floor of 64.
  float f = scale.value_or(headless ? 1.0f : 0.5f);
  return {std::max(64, int(std::lround(1080 * f))), std::max(64, int(std::lround(2340 * f)))};
}

// The defaults and ranges in this text are written by hand and have to follow 比例 and 像素尺寸 when
// those change. The list of script commands is appended from the interpreter's own help.
std::string 命令行::用法() {
  return "Usage: hourfall [options]\n"
         "Without options the game opens its window. With --script, --frames or --screenshot it is\n"
         "driven at a fixed 1/60 s step: the script runs, then the frames, then the screenshot; a\n"
         "headless run then exits, a windowed one goes on as usual unless --frames was given.\n"
         "  --headless          run without a window (off-screen canvas, silent audio)\n"
         "  --script FILE       run a script of driver commands (below); its first failing line\n"
         "                      ends the run with status 1\n"
         "  --frames N          run N frames (after the script, if any); a windowed run then exits\n"
         "  --screenshot FILE   write the canvas as PNG after the first frames (30 when neither a\n"
         "                      script nor --frames says otherwise)\n"
         "  --seed N            fix the game's random source\n"
         "  --data-dir DIR      where saves and settings live (default: XDG data home/hourfall)\n"
         "  --resources DIR     an extra resource folder, searched before the game's own (repeatable);\n"
         "                      those are ../share/hourfall beside the program, or the build tree's\n"
         "  --resource-trace FILE  append every resource the run reads to FILE, once each, relative\n"
         "                      to its folder (the browser build packs the front page's first)\n"
         "  --scale F           window (or off-screen canvas) size as F times the 1080x2340 design\n"
         "                      canvas, 0.1 to 4 (default 0.5 windowed, 1 headless), e.g. --scale 0.4\n"
         "  --size WxH          the same in pixels, e.g. 540x1170 (the canvas is letterboxed to fit)\n"
         "  --check-data        load the nine data tables, check every promise between them, print\n"
         "                      each problem on its own line and exit (status 1 on any problem)\n"
         "  --show-fps          the frame rate beside the version label (also the stored setting\n"
         "                      显示帧率 = 1); players never see it otherwise\n"
         "  --lang zh|en        the language of this run (the settings page stores a choice; without\n"
         "                      one, LANGUAGE, LC_ALL, LC_MESSAGES or LANG: en* is English)\n"
         "  --check-texts       report every drawn text that runs past its box, and in English every\n"
         "                      one still Chinese (survivors' names excepted), on standard error;\n"
         "                      the run then ends with status 1\n"
         "  --version           print the version and exit\n"
         "  --help              this text\n"
         "\n" +
         脚本解释器::内置帮助();
}
