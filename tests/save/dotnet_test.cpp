// The .NET collection layouts, their growth rules, and type names with the class filter.

#include "save/nrbf/dotnet.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"
#include "save/nrbf/writer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nrbf;
using dotnet::ClrType;

namespace {

// Key and element types shared by the tests below: a primitive and a string take different paths
// when names and arrays are formed.
const ClrType kInt = ClrType::of(PrimitiveType::Int32);
const ClrType kString = ClrType::string();

TEST(DotnetGrowth, ListCapacityAndHashSizeFollowDotNet) {
  struct Case {
    std::size_t count;
    std::int32_t capacity, hash;
  };
  // The counts sit on both sides of each growth step. A list starts at 4 and doubles, so 4 items
  // keep capacity 4 and 5 need 8. A dictionary starts at 3 and grows to the first table prime at
  // or above twice its size: the eighth entry overflows 7, twice 7 is 14, and the result is 17,
  // not the nearer prime 11. A count of 0 allocates nothing, hence 0 for both.
  for (Case k : {Case{0, 0, 0}, Case{1, 4, 3}, Case{3, 4, 3}, Case{4, 4, 7}, Case{5, 8, 7}, Case{8, 8, 17},
                 Case{9, 16, 17}, Case{18, 32, 37}, Case{38, 64, 89}, Case{90, 128, 197}, Case{100000, 131072, 156437}}) {
    SCOPED_TRACE(k.count);
    EXPECT_EQ(dotnet::list_capacity(k.count), k.capacity);
    EXPECT_EQ(dotnet::dictionary_hash_size(k.count), k.hash);
  }
  // The bare prime lookup answers 3 for 0, so the hash size of 0 for an empty dictionary has to be
  // a case of its own.
  EXPECT_EQ(dotnet::hash_prime(0), 3);
  EXPECT_EQ(dotnet::hash_prime(7199369), 7199369);
  // Past the table: the next prime p with (p - 1) not a multiple of 101.
  std::int32_t p = dotnet::hash_prime(7199370);
  EXPECT_GT(p, 7199370);
  EXPECT_NE((p - 1) % 101, 0);
  // Trial division up to the square root proves p prime. The product is taken in 64 bits so that
  // the bound cannot overflow for a large p, and ASSERT stops at the first divisor found.
  for (std::int32_t d = 2; std::int64_t(d) * d <= p; ++d) ASSERT_NE(p % d, 0) << d;
}

TEST(DotnetNames, GenericNamesAreAssemblyQualified) {
  Graph g;
  LibraryId lib = g.add_library("Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  const ClrType args[] = {kInt, ClrType::record("道具", lib)};
  EXPECT_EQ(dotnet::generic_name(g, dotnet::kDictionary, args),
            "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089],[道具, Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]");
  const ClrType item = ClrType::record("道具", lib);
  // The inner list name is built first and handed to the outer call as a finished system type.
  // Compact style leaves System types bare, but a record keeps its own brackets, because the
  // commas in its assembly name would otherwise read as argument separators.
  const ClrType nested[] = {
      kString, ClrType::system(dotnet::generic_name(g, dotnet::kList, std::span<const ClrType>(&item, 1), dotnet::NameStyle::Compact))};
  EXPECT_EQ(dotnet::generic_name(g, dotnet::kDictionary, nested, dotnet::NameStyle::Compact),
            "System.Collections.Generic.Dictionary`2[System.String,System.Collections.Generic.List`1[[道具, Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]]");
  // Both spellings name the same type to the reader's parser.
  TypeName compact = parse_type_name(dotnet::generic_name(g, dotnet::kDictionary, args, dotnet::NameStyle::Compact));
  TypeName full = parse_type_name(dotnet::generic_name(g, dotnet::kDictionary, args));
  ASSERT_EQ(compact.args.size(), 2u);
  ASSERT_EQ(full.args.size(), 2u);
  // Only the names are compared: the compact spelling gives no assembly for System.Int32, while
  // the full one says mscorlib.
  for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(compact.args[k].name, full.args[k].name);
  // An array of records is itself typed as a record, with "[]" added to the name and the library
  // kept; strings and primitives have array types of their own.
  EXPECT_EQ(dotnet::array_member_type(ClrType::record("僵尸", lib)), TypeInfo::record("僵尸[]", lib));
  EXPECT_EQ(dotnet::array_member_type(kString), TypeInfo::string_array());
  EXPECT_EQ(dotnet::array_member_type(kInt), TypeInfo::primitive_array(PrimitiveType::Int32));
}

// Builder output read back through Reader, after a write and a read.
TEST(DotnetCollections, RoundTrip) {
  Graph g;
  dotnet::Builder b(g);
  // The root is a plain object array with one slot per collection, so a single write and read
  // covers them all.
  Ref root = g.add_array(TypeInfo::object(), 6);
  g.set_root(root);
  std::vector<Value> ints = {Value::int32(5), Value::int32(-6), Value::int32(7), Value::int32(8), Value::int32(9)};
  g.set(root, 0, Value::object(b.list(kInt, ints)));
  g.set(root, 1, Value::object(b.list(kString, {})));
  g.set(root, 2, Value::object(b.list(kString, {})));
  std::vector<std::pair<Value, Value>> entries = {{Value::object(g.add_string("乙")), Value::int32(2)},
                                                  {Value::object(g.add_string("甲")), Value::int32(1)}};
  g.set(root, 3, Value::object(b.dictionary(kString, kInt, entries)));
  g.set(root, 4, Value::object(b.dictionary(kString, kInt, {})));
  const ClrType pair[] = {kInt, kString};
  const Value items[] = {Value::int32(3), Value::object(g.add_string("三"))};
  g.set(root, 5, Value::object(b.tuple(pair, items)));

  // From here on the checks use r and start at its root, since a Ref has meaning only within the
  // graph it indexes.
  Graph r = read(write(g));
  dotnet::Reader in(r);
  auto top = in.array(r.root());
  auto list = in.list(top[0].ref());
  // The list yields its five values although the stored array has eight slots: the reader stops at
  // the list's size, not at its capacity.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1].as_int32(), -6);
  EXPECT_EQ(r.values(InstanceView(r, top[0].ref()).object(0)).size(), 8u);  // capacity
  EXPECT_TRUE(in.list(top[1].ref()).empty());
  // Empty lists of one element type share one zero-length array, as in .NET.
  EXPECT_EQ(InstanceView(r, top[1].ref()).object(0), InstanceView(r, top[2].ref()).object(0));
  std::vector<std::pair<Value, Value>> out;
  in.dictionary(top[3].ref(), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(r.text(out[0].first.ref()), "乙");  // stored order kept
  EXPECT_EQ(out[1].second.as_int32(), 1);
  // Cleared first, so that the emptiness check below does not hang on whether dictionary() appends
  // or replaces.
  out.clear();
  in.dictionary(top[4].ref(), out);
  EXPECT_TRUE(out.empty());
  // The empty dictionary is its own class record under the same name, found by id.
  EXPECT_NE(r.object(top[3].ref()).type, r.object(top[4].ref()).type);
  EXPECT_EQ(r.class_of(top[3].ref()).name, r.class_of(top[4].ref()).name);
  // With no entries the KeyValuePairs member is left out altogether, which is why this dictionary
  // cannot share the class record of the full one.
  EXPECT_EQ(r.class_of(top[4].ref()).members.size(), 3u);
  // One index serves both class records: it resolves the names per class id and gives -1 for a
  // member that the class lacks.
  MemberIndex layout{"HashSize", "KeyValuePairs"};
  auto full = layout.slots(r, r.object(top[3].ref()).type);
  EXPECT_EQ(std::vector<std::int32_t>(full.begin(), full.end()), (std::vector<std::int32_t>{2, 3}));
  auto empty = layout.slots(r, r.object(top[4].ref()).type);
  EXPECT_EQ(std::vector<std::int32_t>(empty.begin(), empty.end()), (std::vector<std::int32_t>{2, -1}));
  // One comparer per key type.
  EXPECT_EQ(InstanceView(r, top[3].ref()).object(1), InstanceView(r, top[4].ref()).object(1));
  Value t[2];
  in.tuple(top[5].ref(), t);
  EXPECT_EQ(t[0].as_int32(), 3);
  EXPECT_EQ(r.text(t[1].ref()), "三");
}

// Layout faults that a hostile or foreign file can carry past the reader.
TEST(DotnetCollections, ReaderRefusesBrokenLayouts) {
  // Each case spoils one thing in a sound dictionary, and expect is a part of the message that
  // must come back. With as_list the object stays intact and is read as the wrong kind of
  // collection.
  struct Case {
    const char* name;
    std::function<void(Graph&, dotnet::Builder&, Ref)> spoil;  // the object is a dictionary of two entries
    const char* expect;
    bool as_list = false;
  };
  // Member 3 of a dictionary is its KeyValuePairs array; the result is the i-th pair object, whose
  // slot 0 holds the key. Setting that slot to 1 in pair 1 therefore repeats the key of pair 0.
  auto pair_of = [](Graph& g, Ref dict, std::uint32_t i) {
    return g.values(InstanceView(g, dict).object(3))[i].ref();
  };
  const std::vector<Case> cases = {
      {"null key", [&](Graph& g, dotnet::Builder&, Ref d) { g.set(pair_of(g, d, 1), 0, Value::null()); }, "null key"},
      {"repeated int key", [&](Graph& g, dotnet::Builder&, Ref d) { g.set(pair_of(g, d, 1), 0, Value::int32(1)); }, "same key twice"},
      {"HashSize 0 with entries", [](Graph& g, dotnet::Builder&, Ref d) { g.set(d, 2, Value::int32(0)); }, "HashSize 0"},
      {"negative HashSize", [](Graph& g, dotnet::Builder&, Ref d) { g.set(d, 2, Value::int32(-3)); }, "negative HashSize"},
      {"no comparer", [](Graph& g, dotnet::Builder&, Ref d) { g.set(d, 1, Value::null()); }, "no comparer"},
      {"no pairs", [](Graph& g, dotnet::Builder&, Ref d) { g.set(d, 3, Value::null()); }, "lacks its KeyValuePairs"},
      {"missing entry", [&](Graph& g, dotnet::Builder&, Ref d) { g.set(InstanceView(g, d).object(3), 0, Value::null()); },
       "missing entry"},
      {"not a list", [](Graph&, dotnet::Builder&, Ref) {}, "is not a System.Collections.Generic.List`1", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new graph for each case keeps one case's damage out of the next.
    Graph g;
    dotnet::Builder b(g);
    std::vector<std::pair<Value, Value>> e = {{Value::int32(1), Value::int32(10)}, {Value::int32(2), Value::int32(20)}};
    Ref d = b.dictionary(kInt, kInt, e);
    k.spoil(g, b, d);
    dotnet::Reader in(g);
    std::vector<std::pair<Value, Value>> out;
    try {
      if (k.as_list) in.list(d);
      else in.dictionary(d, out);
      // Reached only when the reader did not throw; the failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const Error& err) {
      EXPECT_NE(std::string(err.what()).find(k.expect), std::string::npos) << err.what();
    }
  }

  Graph g;
  dotnet::Builder b(g);
  std::vector<Value> three = {Value::int32(1), Value::int32(2), Value::int32(3)};
  Ref l = b.list(kInt, three);
  g.set(l, 1, Value::int32(5));  // _size past the capacity of 4
  EXPECT_THROW(dotnet::Reader(g).list(l), Error);
  // The size is back within the capacity, but as an Int64, so only its type can cause the refusal.
  g.set(l, 1, Value::int64(2));
  EXPECT_THROW(dotnet::Reader(g).list(l), Error);
}

TEST(TypeNames, ParseAndFormatAgree) {
  // Formatting must give back the exact text, so the assembly parts, array ranks and nested
  // brackets all have to survive parsing.
  for (const char* name : {
           "道具",
           "僵尸[]",
           "System.Int32[,][]",
           "System.Collections.Generic.List`1[[道具, Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]",
           "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
           "PublicKeyToken=b77a5c561934e089],[System.ValueTuple`2[[System.Int32, mscorlib],[System.Int32, mscorlib]], "
           "mscorlib]][]",
       }) {
    SCOPED_TRACE(name);
    EXPECT_EQ(format_type_name(parse_type_name(name)), name);
  }
  TypeName t = parse_type_name("System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[道具, Peer, V=1]]");
  EXPECT_EQ(t.name, "System.Collections.Generic.Dictionary`2");
  ASSERT_EQ(t.args.size(), 2u);
  EXPECT_EQ(t.args[1].name, "道具");
  // Only the first comma separates name from assembly; the later ones belong to the assembly text.
  EXPECT_EQ(t.args[1].assembly, "Peer, V=1");
  EXPECT_EQ(parse_type_name("List`1[System.Int32]").args.at(0).name, "System.Int32");

  std::string deep = "X";
  // Each pass wraps the name once more, the first giving G`1[[X, A]]. The result is well-formed,
  // so its refusal comes from the nesting depth, while the other names below have faulty syntax.
  for (int i = 0; i < 40; ++i) deep = "G`1[[" + deep + ", A]]";
  for (const std::string& bad : {std::string(""), std::string("List`1[["), std::string("A]]"), std::string("A[[B, C]"),
                                 std::string("A[[, C]]"), std::string("A[x"), deep})
    EXPECT_THROW(parse_type_name(bad), Error) << bad;
}

TEST(TypeNames, FilterAcceptsOnlyListedDefinitionsAndArguments) {
  ClassFilter f;
  f.allow("道具").allow("玩家").allow_collections();
  const char* mscorlib = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  struct Case {
    std::string name;
    bool accepted;
  };
  // The generic definition and its arguments are judged separately: SortedSet fails despite an
  // allowed argument, and List fails when its argument is not listed. Library names play no part,
  // as AnyLibrary and X show. The last name cannot be parsed, and the filter must answer false for
  // it rather than let the parser's Error out.
  const std::vector<Case> cases = {
      {"道具", true},
      {"玩家", true},
      {"npc", false},
      {"System.Collections.Generic.List`1[[道具, AnyLibrary, Version=9.9.9.9]]", true},
      {"System.Collections.Generic.Dictionary`2[[System.String" + std::string(mscorlib) + "],[玩家, X]]", true},
      {"System.Collections.Generic.GenericEqualityComparer`1[[System.Int32" + std::string(mscorlib) + "]]", true},
      {"System.ValueTuple`2[[System.Int32, mscorlib],[System.Int32, mscorlib]]", true},
      {"System.Collections.Generic.List`1[[npc, X]]", false},
      {"System.Collections.Generic.List`1[[System.IO.FileInfo" + std::string(mscorlib) + "]]", false},
      {"System.Collections.Generic.SortedSet`1[[道具, X]]", false},
      {"System.Int32", false},   // primitives only as arguments
      {"道具[]", false},          // arrays are not class records
      {"System.Collections.Generic.List`1[[", false},
  };
  for (const Case& k : cases) EXPECT_EQ(f.accepts(k.name), k.accepted) << k.name;
}

}  // namespace
