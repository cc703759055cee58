// Writes the seed corpus and a token dictionary for nrbf_reader_fuzz, so no binary file
// lives in git: nrbf_fuzz_seeds DIR [DICT]

#include "sample.h"

#include "save/nrbf/dotnet.h"
#include "save/nrbf/writer.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace nrbf;

namespace {

void save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Small graphs that reach the records the samples do not: every primitive boxed and in
// arrays, jagged, rectangular and offset arrays, long null runs, structs, cycles.
Graph odd_records() {
  Graph g;
  LibraryId lib = g.add_library("L");
  ClassId node = g.add_class({"物品", lib, {{"next", TypeInfo::object()}, {"c", TypeInfo::of(PrimitiveType::Char)}}, false});
  ClassId pair = g.add_class({"样本", kSystemLibrary, {{"x", TypeInfo::of(PrimitiveType::Decimal)}}, true});
  // The loop fills at most 16 * 2 = 32 slots and the code after it six more, so 40 are enough;
  // adding more records means checking this size.
  Ref root = g.add_array(TypeInfo::object(), 40);
  g.set_root(root);
  std::uint32_t slot = 0;
  for (int p = 1; p <= 16; ++p) {
    auto t = PrimitiveType(p);
    // Decimal is left out because its value is built from a string object, as done for the struct
    // below.
    if (!is_value_primitive(t) || t == PrimitiveType::Decimal) continue;
    Ref a = g.add_array(TypeInfo::of(t), 2);
    // Each kind goes in twice: as a typed array of two, and boxed in a slot of the object array.
    g.set(root, slot++, Value::object(a));
    g.set(root, slot++, Value::prim(t, t == PrimitiveType::Char ? 'x' : 1));
  }
  Ref n = g.add_instance(node);
  // The instance is its own next, the shortest possible cycle.
  g.set(n, 0, Value::object(n));
  // Takes three bytes in UTF-8, where the 'x' above takes one.
  g.set(n, 1, Value::character(U'界'));
  g.set(root, slot++, Value::object(n));
  Ref s = g.add_instance(pair);
  g.set(s, 0, Value::decimal(g.add_string("-1.5")));
  g.set(root, slot++, Value::object(s));
  // Two by two elements, with the first index running from 1 to 2 and the second from -1 to 0, so
  // a negative lower bound is covered.
  const std::int32_t dims[] = {2, 2}, lower[] = {1, -1};
  g.set(root, slot++, Value::object(g.add_array(g.intern(TypeInfo::object()), ArrayShape::RectangularOffset, dims, lower)));
  Ref jag = g.add_array(TypeInfo::primitive_array(PrimitiveType::Int32), 1);
  // The elements are themselves int arrays, so the shape is set by hand once the array has been
  // added.
  g.object(jag).shape = ArrayShape::Jagged;
  g.set(root, slot++, Value::object(jag));
  // 300 unset strings exceed 255, the most that the format's one-byte null count can hold, so the
  // run needs the record with the wider count.
  g.set(root, slot++, Value::object(g.add_array(TypeInfo::string(), 300)));
  g.set(root, slot++, Value::object(g.add_array(TypeInfo::record("物品", lib), 2)));
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nrbf_fuzz_seeds DIR [DICT]\n");
    return 2;
  }
  std::string dir = argv[1];
  // DIR must already exist, since std::ofstream creates no directories.
  save(dir + "/sample", write(to_graph(build_样本(), "Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")));
  // Writes each equal string out separately, so the corpus holds both the shared and the repeated
  // form.
  save(dir + "/sample-unshared",
       write(to_graph(build_样本(), "hourfall"), WriteOptions{.share_equal_strings = false}));
  save(dir + "/odd", write(odd_records()));
  auto bulk = build_批量();
  // Fixes this seed at 60 entries, whatever build_批量 returns.
  bulk.resize(60);
  save(dir + "/bulk", write(to_graph(bulk, "hourfall")));
  if (argc > 2) {
    std::ofstream d(argv[2]);
    for (const char* token : {"System.Collections.Generic.List`1[[", "System.Collections.Generic.Dictionary`2[[",
                              "System.Collections.Generic.KeyValuePair`2[[", "System.ValueTuple`2[[", "]][]", "_items",
                              "_size", "KeyValuePairs", "HashSize", "Comparer", ", mscorlib]]", "物品", "样本"}) {
      // libFuzzer takes printable ASCII only; everything else as \xNN.
      d << '"';
      for (const char* c = token; *c; ++c) {
        // A signed char would be widened with its sign and print as FFFFFFE7; as unsigned, 物
        // becomes \xE7\x89\xA9.
        auto b = static_cast<unsigned char>(*c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        // Quotes and backslashes are printable but have a meaning of their own inside a quoted
        // entry, so they are escaped too.
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') d << *c;
        else d << hex;
      }
      d << "\"\n";
    }
  }
  return 0;
}
