// libFuzzer target for the table loader: the first byte picks one of the nine tables, the rest
// is that table's text. The other eight are the shipped ones (read once), so a row may refer
// to real items and zombies; after the fuzzed reader the content check runs, as --check-data
// does. Every input must load or end in 表错误; a crash, a hang, a sanitizer report or any
// other exception is a finding.
//
// Needs HF_FUZZ_RESOURCES (the shipped resources folder) and HF_FUZZ_WORK (a scratch folder
// for the one table file).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/check.h"
#include "data/context.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace {

struct 表 {
  const char* 名;
  void (资源::*读)();
  void (*清)(资源&);
};
const 表 九表[] = {
    {"家", &资源::读取家, [](资源& r) { r.家.reset(); }},
    {"据点", &资源::读取地图, [](资源& r) { r.地图字典.clear(); }},
    {"道具", &资源::读取道具, [](资源& r) { r.道具字典.clear(); }},
    {"开局", &资源::读取开局礼包, [](资源& r) { r.开局礼包列表.clear(); }},
    {"尸潮分级", &资源::读取尸潮级别, [](资源& r) { r.尸潮字典.clear(); }},
    {"僵尸", &资源::读取僵尸, [](资源& r) { r.僵尸字典.clear(), r.等级_索引_僵尸.clear(); }},
    {"npc", &资源::读取npc, [](资源& r) { r.npc生成规则字典.clear(); }},
    {"工作台等级", &资源::读取工作台等级, [](资源& r) { r.工作台类型_等级_字典.clear(); }},
    {"等级", &资源::读取主角等级, [](资源& r) { r.主角等级字典.clear(); }},
};

std::filesystem::path 工作目录;
资源::表格快照 原样;

void 准备() {
  const char* res = std::getenv("HF_FUZZ_RESOURCES");
  const char* work = std::getenv("HF_FUZZ_WORK");
  if (!res || !work) {
    std::fputs("table_loader_fuzz: set HF_FUZZ_RESOURCES and HF_FUZZ_WORK\n", stderr);
    std::abort();
  }
  plat::Log::setConsoleLevel(plat::LogKind::Error);
  工作目录 = std::filesystem::absolute(work);
  std::filesystem::create_directories(工作目录 / "XML");
  plat::Resources::setRoots({工作目录, res});
  资源::单例().读取表格();
  原样 = 资源::单例().复制表格();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  准备();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const 表& t = 九表[data[0] % std::size(九表)];
  const auto 文件 = 工作目录 / "XML" / plat::Resources::utf8Path(std::string(t.名) + ".xml");
  {
    std::ofstream f(文件, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  auto& r = 资源::单例();
  t.清(r);
  try {
    (r.*t.读)();
    检查内容(r);
  } catch (const 表错误&) {
  }
  std::filesystem::remove(文件);
  auto 这次 = 原样;
  r.交换表格(这次);
  return 0;
}
