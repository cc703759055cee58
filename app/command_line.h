#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/locale.h"

struct 命令行 {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool checkData = false;  // check the data tables and exit
  bool showFps = false;    // the frame rate beside the version label
  std::string script;
  std::string screenshot;
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::vector<std::string> resources;  // extra roots, searched before the built-in ones
  std::string resourceTrace;           // where to list every resource the run reads
  std::optional<std::pair<int, int>> size;
  std::optional<float> scale;
  std::optional<plat::Language> language;  // --lang: this run only, nothing stored
  bool checkTexts = false;  // every drawn text must fit its box (and, not in Chinese, be translated)  // window (or off-screen) size as a share of the 1080 x 2340 canvas

  // Throws std::invalid_argument with a message fit for the user.
  static 命令行 解析(const std::vector<std::string>& args);
  // Pixels of the window (or the off-screen canvas).
  std::pair<int, int> 像素尺寸() const;
  static std::string 用法();
};
