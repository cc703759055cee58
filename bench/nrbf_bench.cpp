// Writing and reading a synthetic save-sized graph: about 100k objects of records, strings,
// lists, dictionaries and structs, shaped like the game's save graph.

#include "save/nrbf/dotnet.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"
#include "save/nrbf/writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace nrbf;
using dotnet::ClrType;

namespace {

// The items dominate the load: 700 × 40 = 28,000 of them, and build() adds a record, a name string
// and a tag array for each, so 84,000 objects before the places and their collections are counted.
constexpr int kPlaces = 700;
constexpr int kItemsPerPlace = 40;

// 700 places × 40 items, half of each place's items also in a dictionary (shared), each
// item with a name, a tag array and a time; every place has a coordinate pair. Kept alive
// between builds, as a save store keeps its graph, so rebuilding reuses the memory.
class Synthetic {
 public:
  Synthetic() : b_(g_) {
    lib_ = g_.add_library("hourfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Member order is a contract: build() fills instances by position, so its value array must
    // follow this list in order and type.
    item_ = g_.add_class({"道具",
                          lib_,
                          {{"名称", TypeInfo::string()},
                           {"数量", TypeInfo::of(PrimitiveType::Int32)},
                           {"编号", TypeInfo::of(PrimitiveType::Int64)},
                           {"重量", TypeInfo::of(PrimitiveType::Single)},
                           {"可用", TypeInfo::of(PrimitiveType::Boolean)},
                           {"时间", TypeInfo::of(PrimitiveType::DateTime)},
                           {"标签", TypeInfo::string_array()}},
                          false});
    // Name and library must match the class registered above, since the list and dictionary types
    // of a place are built from this one.
    item_type_ = ClrType::record("道具", lib_);
    // BM_NrbfReadAndWalk reads members 2 (the list) and 3 (the dictionary) of this class by index,
    // so moving them means changing that walk too.
    place_ = g_.add_class({"据点",
                           lib_,
                           {{"名称", TypeInfo::string()},
                            {"等级", TypeInfo::of(PrimitiveType::Int32)},
                            {"物品", dotnet::member_type(b_.list_type(item_type_))},
                            {"库存", dotnet::member_type(b_.dictionary_type(i32_, item_type_))},
                            {"坐标", dotnet::member_type(b_.tuple_type(pair_))}},
                           false});
    // Item names are formatted once here, so a timed rebuild pays for adding the strings to the
    // graph but not for composing them.
    for (int i = 0; i < kItemsPerPlace; ++i) names_.push_back("物品" + std::to_string(i));
  }

  const Graph& build() {
    // Only objects are dropped. The library and class ids made in the constructor are used again
    // below, while every Ref from an earlier build must be made anew, the two tags included.
    g_.clear_objects();
    Ref tag_a = g_.add_string("食物"), tag_b = g_.add_string("工具");
    places_.clear();
    for (int p = 0; p < kPlaces; ++p) {
      items_.clear();
      stock_.clear();
      for (int i = 0; i < kItemsPerPlace; ++i) {
        Ref it = g_.add_instance(item_);
        // Each array holds one shared tag and one null, so null elements are part of the load too.
        tags_.assign({Value::object(i % 2 ? tag_a : tag_b), Value::null()});
        const Value v[] = {Value::object(g_.add_string(names_[std::size_t(i)])),
                           Value::int32(i * 3),
                           Value::int64(std::int64_t(p) << 32 | i),
                           Value::single(float(i) * 0.5f),
                           Value::boolean(i % 3 == 0),
                           Value::date_time(638000000000000000 + i, DateTimeKind::Local),
                           Value::object(b_.array(ClrType::string(), tags_))};
        // The strings and arrays in v are already added by now, so nothing is added to the graph
        // while its value range is being filled.
        std::copy(std::begin(v), std::end(v), g_.values(it).begin());
        items_.push_back(Value::object(it));
        // Even items only, 20 of 40 with keys 0 to 38. The same Ref goes into list and dictionary,
        // so the graph holds one object reached by two paths.
        if (i % 2 == 0) stock_.emplace_back(Value::int32(i), Value::object(it));
      }
      Ref pl = g_.add_instance(place_);
      const Value xy[] = {Value::int32(p), Value::int32(-p)};
      const Value v[] = {Value::object(g_.add_string("据点" + std::to_string(p))), Value::int32(p % 5),
                         Value::object(b_.list(item_type_, items_)), Value::object(b_.dictionary(i32_, item_type_, stock_)),
                         Value::object(b_.tuple(pair_, xy))};
      std::copy(std::begin(v), std::end(v), g_.values(pl).begin());
      places_.push_back(Value::object(pl));
    }
    g_.set_root(b_.list(ClrType::record("据点", lib_), places_));
    // The reference is to the member graph: the next build() changes it in place, and it dies with
    // this object.
    return g_;
  }

 private:
  // Declared before b_, which is constructed from it; members are initialised in declaration
  // order.
  Graph g_;
  dotnet::Builder b_;
  LibraryId lib_;
  ClassId item_, place_;
  ClrType item_type_;
  const ClrType i32_ = ClrType::of(PrimitiveType::Int32);
  const ClrType pair_[2] = {i32_, i32_};
  std::vector<std::string> names_;
  // Scratch buffers, cleared or reassigned before each use in build() so that their capacity
  // carries over.
  std::vector<Value> places_, items_, tags_;
  std::vector<std::pair<Value, Value>> stock_;
};

std::vector<std::uint8_t> synthetic_bytes() {
  Synthetic s;
  return write(s.build());
}

// The allowed names repeat those registered in Synthetic; a record class added there needs its own
// entry here. The filter is static, so it outlives every ReadOptions made from it.
ReadOptions game_options() {
  static const ClassFilter filter = [] {
    ClassFilter f;
    f.allow("道具").allow("据点").allow_collections();
    return f;
  }();
  ReadOptions o;
  o.accept_class = filter.predicate();
  return o;
}

// What a save costs the mapping layer before writing: the graph rebuilt in place.
void BM_NrbfBuildGraph(benchmark::State& state) {
  Synthetic s;
  for (auto _ : state) benchmark::DoNotOptimize(s.build().object_count());
}
BENCHMARK(BM_NrbfBuildGraph)->Unit(benchmark::kMillisecond);

// A whole save of the graph to bytes: rebuild plus write, into reused buffers.
void BM_NrbfSave(benchmark::State& state) {
  Synthetic s;
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    write(s.build(), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NrbfSave)->Unit(benchmark::kMillisecond);

// The graph is built once before the loop, so this times serialising alone; BM_NrbfSave adds the
// rebuild.
void BM_NrbfWrite(benchmark::State& state) {
  Synthetic s;
  const Graph& g = s.build();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    write(g, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["objects"] = double(g.object_count());
  state.counters["bytes"] = double(out.size());
  // Every pass writes the same unchanged graph, so the last size times the iterations is the
  // total.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(BM_NrbfWrite)->Unit(benchmark::kMillisecond);

void BM_NrbfRead(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = synthetic_bytes();
  const ReadOptions options = game_options();
  std::size_t objects = 0;
  for (auto _ : state) {
    // The graph is destroyed at the end of each pass, inside the timed loop, so the figure
    // includes freeing it.
    Graph g = read(bytes, options);
    objects = g.object_count();
    benchmark::DoNotOptimize(objects);
  }
  state.counters["objects"] = double(objects);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_NrbfRead)->Unit(benchmark::kMillisecond);

// Reading plus the collection walk a mapping layer does on every list and dictionary.
void BM_NrbfReadAndWalk(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = synthetic_bytes();
  const ReadOptions options = game_options();
  std::vector<std::pair<Value, Value>> entries;
  for (auto _ : state) {
    Graph g = read(bytes, options);
    dotnet::Reader r(g);
    std::size_t n = 0;
    for (Value p : r.list(g.root())) {
      InstanceView place(g, p.ref());
      n += r.list(place.object(2)).size();
      // Keeps n right whether dictionary() appends or replaces. One pass should count 700 × (40 +
      // 20) = 42,000.
      entries.clear();
      r.dictionary(place.object(3), entries);
      n += entries.size();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_NrbfReadAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace
