// libFuzzer target for the script driver's interpreter: the bytes are one script, played on the
// booted game from its front page. Every input must run or stop at its first failing line with
// FILE:LINE and a reason; a crash, a hang, a sanitizer report or an exception that escapes is a
// finding.
//
// Lines are kept short in time: a count of frames, seconds or follow time with more than two
// digits (or an exponent) is dropped, since the interpreter allows hours of game time on one
// line and a fuzz input must take well under a second. Screenshots are dropped too: their file
// name is any path.
//
// Needs HF_FUZZ_RESOURCES (the shipped resources folder) and HF_FUZZ_WORK (a scratch data
// folder).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/game/boot.h"
#include "core/script.h"
#include "platform/app/app.h"
#include "platform/app/driver.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"

namespace {

bool 太长(const std::string& 行) {
  const bool 计时 = 行.rfind("frames", 0) == 0 || 行.rfind("seconds", 0) == 0 || 行.find("follow") != std::string::npos;
  if (行.rfind("screenshot", 0) == 0) return true;
  if (!计时) return false;
  int 连续 = 0;
  for (char c : 行) {
    if (c == 'e' || c == 'E') return true;
    连续 = (c >= '0' && c <= '9') ? 连续 + 1 : 0;
    if (连续 > 2) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* res = std::getenv("HF_FUZZ_RESOURCES");
  const char* work = std::getenv("HF_FUZZ_WORK");
  if (!res || !work) {
    std::fputs("script_interpreter_fuzz: set HF_FUZZ_RESOURCES and HF_FUZZ_WORK\n", stderr);
    std::abort();
  }
  plat::Log::setConsoleLevel(plat::LogKind::Error);
  std::filesystem::create_directories(work);
  plat::App::Options o;
  o.headless = true;
  o.resourceRoots = {res};
  o.dataDir = work;
  o.renderEveryHeadlessFrame = false;
  plat::App::instance().init(o);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::istringstream 原文(std::string(reinterpret_cast<const char*>(data), size));
  std::string 脚本, 行;
  while (std::getline(原文, 行))
    if (!太长(行)) 脚本 += 行 + "\n";
  // Each input starts from a fresh boot, as a new process would.
  plat::Scene::current().reset();
  启动游戏();
  plat::Driver driver;
  std::istringstream in(脚本);
  std::ostringstream out;
  脚本解释器 interp(driver, out);
  interp.运行(in, "fuzz");
  if (std::getenv("HF_FUZZ_VERBOSE")) std::fputs(out.str().c_str(), stderr);
  return 0;
}
