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

void usage(std::FILE* to) {
  std::fputs(
      "usage: hourfall-giftcode [--] [CODE...]\n"
      "Prints the SHA-256 digest (64 hex digits) of each gift code, one a line, for the\n"
      "摘要 attribute of <码> in resources/config.xml. Without arguments the codes are read from\n"
      "standard input, one a line, which keeps them out of the shell's history. A code that\n"
      "starts with \"-\" goes after \"--\".\n",
      to);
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
    bool options = true;
    for (int i = 1; i < argc; ++i) {
      std::string_view a = argv[i];
      if (options && a == "--") {
        options = false;
        continue;
      }
      if (!options) {
        ok = 打印(a) && ok;
        continue;
      }
      if (a == "-h" || a == "--help") {
        usage(stdout);
        return 0;
      }
      if (a.size() > 1 && a[0] == '-' && a != "-") {
        // A mistyped option must not become a digest; a code that starts with "-" follows "--".
        std::fprintf(stderr, "hourfall-giftcode: unknown option %s\n", argv[i]);
        usage(stderr);
        return 2;
      }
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
