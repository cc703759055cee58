// libFuzzer target for the template loader: the bytes are one template file, which is parsed,
// checked and built into a widget tree as a screen would open it. Every input must build or
// end in TemplateError; a crash, a hang, a sanitizer report or any other exception is a finding.
//
// Needs HF_FUZZ_RESOURCES (the shipped resources folder, for the style sheet and the templates a
// fuzzed one may include) and HF_FUZZ_WORK (a scratch folder for the one file).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/templates/templates.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace {

std::filesystem::path 文件;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* res = std::getenv("HF_FUZZ_RESOURCES");
  const char* work = std::getenv("HF_FUZZ_WORK");
  if (!res || !work) {
    std::fputs("template_loader_fuzz: set HF_FUZZ_RESOURCES and HF_FUZZ_WORK\n", stderr);
    std::abort();
  }
  plat::Log::setConsoleLevel(plat::LogKind::Error);
  const std::filesystem::path 工作目录 = std::filesystem::absolute(work);
  std::filesystem::create_directories(工作目录 / plat::Resources::utf8Path("预制体"));
  文件 = 工作目录 / plat::Resources::utf8Path("预制体/模糊测试.xml");
  plat::Resources::setRoots({工作目录, res});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::ofstream f(文件, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto& t = plat::Templates::instance();
  t.clearCache();
  try {
    t.instantiate("预制体/模糊测试");
  } catch (const plat::TemplateError& e) {
    if (std::getenv("HF_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
  }
  return 0;
}
