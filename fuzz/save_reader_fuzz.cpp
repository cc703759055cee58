// libFuzzer target for the save reader as the store calls it: bytes to the game's graph. Every
// input must load or end in nrbf::Error; a crash, a hang, a sanitizer report, a runaway
// allocation or any other exception is a finding.
//
// Seeds: the files save_fuzz_seeds writes (a hand-made graph touching every record class and
// member kind, and a small world graph).

#include <cstddef>
#include <cstdint>

#include "save/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    解码存档({data, size});
  } catch (const nrbf::Error&) {
  }
  return 0;
}
