// Writes the seed corpus of save_reader_fuzz into the directory given: the hand-made graph, a
// small world graph made from the shipped tables and a long-played one of a few hundred
// kilobytes, the size of a real save.
//
//   save_fuzz_seeds DIR

#include <cstdio>
#include <filesystem>

#include "game_graphs.h"
#include "platform/base/log.h"
#include "save/codec.h"
#include "run_tool.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: save_fuzz_seeds DIR\n", stderr);
    return 2;
  }
  plat::Log::setConsoleLevel(plat::LogKind::Error);
  const std::filesystem::path 目录 = argv[1];
  std::filesystem::create_directories(目录);
  工具::写文件(目录 / "fixture.bin", 编码存档(*样例存档()));
  载入游戏数据表();
  工具::写文件(目录 / "world.bin", 编码存档(*合成存档({.槽数 = 1, .据点数 = 2, .层数 = 1, .好友数 = 1, .种子 = 3})));
  工具::写文件(目录 / "played.bin", 编码存档(*合成存档({.槽数 = 1, .据点数 = 3, .层数 = 2, .好友数 = 4, .种子 = 5})));
  return 0;
}
