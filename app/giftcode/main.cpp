// hourfall-giftcode: prints the digest a gift code is stored as in config.xml's <礼包码> list.
//
//   hourfall-giftcode                 reads codes from standard input, one a line
//   hourfall-giftcode CODE...         the codes as arguments (they stay in the shell's history)
//
// One line out per code: the 64 hex digits. The code is taken as typed, as the game takes it;
// only the line ending of a line read from input is dropped.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "core/digest.h"

namespace {

int usage() {
  std::fputs(
      "usage: hourfall-giftcode [CODE...]\n"
      "Prints the SHA-256 digest (64 hex digits) of each gift code, one a line, for the\n"
      "摘要 attribute of <码> in resources/config.xml. Without arguments the codes are read from\n"
      "standard input, one a line, which keeps them out of the shell's history.\n",
      stderr);
  return 2;
}

bool 打印(std::string_view code) {
  if (code.empty()) {
    std::fputs("hourfall-giftcode: an empty code is never accepted by the game\n", stderr);
    return false;
  }
  std::cout << 摘要SHA256(code) << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool ok = true;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      std::string_view a = argv[i];
      if (a == "-h" || a == "--help") return usage();
      ok = 打印(a) && ok;
    }
    return ok ? 0 : 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ok = 打印(line) && ok;
  }
  return ok ? 0 : 1;
}
