// libFuzzer target for the save reader. Beyond "no crash": whatever the reader accepts must
// survive the collection walk, write back (or refuse with an Error), and read again.

#include "save/nrbf/dotnet.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"
#include "save/nrbf/writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace nrbf;

namespace {

const ReadOptions& filtered() {
  static const ClassFilter filter = [] {
    ClassFilter f;
    f.allow("样本").allow("物品").allow_collections();
    return f;
  }();
  static const ReadOptions o = [] {
    ReadOptions r;
    r.accept_class = filter.predicate();
    return r;
  }();
  return o;
}

void walk(const Graph& g) {
  dotnet::Reader r(g);
  std::vector<std::pair<Value, Value>> entries;
  for (Ref i = 0; i < g.object_count(); ++i) {
    if (g.objects()[i].kind != ObjectKind::Instance) continue;
    try {
      const std::string& name = g.class_of(i).name;
      if (name.rfind(dotnet::kList, 0) == 0) r.list(i);
      if (name.rfind(dotnet::kDictionary, 0) == 0) r.dictionary(i, entries);
    } catch (const Error&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  Graph g;
  try {
    g = read(input, (size & 1) ? filtered() : ReadOptions{});
  } catch (const Error&) {
    return 0;
  }
  walk(g);
  std::vector<std::uint8_t> again;
  try {
    write(g, again);
  } catch (const Error&) {
    return 0;  // e.g. structs nested past the writer's bound
  }
  try {
    read(again);
  } catch (const Error& e) {
    std::fprintf(stderr, "a graph the reader accepted was written back unreadable: %s\n", e.what());
    std::abort();
  }
  return 0;
}
