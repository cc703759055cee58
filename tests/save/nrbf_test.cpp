// Writer and reader round trips of every record the codec writes, and the exact bytes of a
// small stream, so a shared misreading of the format cannot pass unseen.

#include "craft.h"
#include "shape.h"

#include "save/nrbf/reader.h"
#include "save/nrbf/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

using namespace nrbf;

namespace {

Graph round_trip(const Graph& g, const WriteOptions& w = {}) { return read(write(g, w)); }

std::size_t count_of(const std::vector<std::uint8_t>& hay, std::string_view needle) {
  std::size_t n = 0;
  auto it = hay.begin();
  auto same = [](std::uint8_t a, char b) { return a == std::uint8_t(b); };
  while ((it = std::search(it, hay.end(), needle.begin(), needle.end(), same)) != hay.end()) ++n, ++it;
  return n;
}

// A graph whose root is an instance of one class "根" with the given members.
struct OneClass {
  Graph g;
  LibraryId lib;
  ClassId cls;
  Ref root;
  explicit OneClass(std::vector<Member> members, bool value_type = false) {
    lib = g.add_library("测试, Version=1.0.0.0");
    cls = g.add_class({"根", lib, std::move(members), value_type});
    root = g.add_instance(cls);
    g.set_root(root);
  }
};

TEST(NrbfWrite, SmallStreamHasTheExactBytes) {
  OneClass c({{"x", TypeInfo::of(PrimitiveType::Int32)}});
  c.g.set(c.root, 0, Value::int32(5));
  Craft expected;
  expected.header(1).library(2, "测试, Version=1.0.0.0");
  expected.u8(5).i32(1).lps("根").i32(1).lps("x").u8(0).u8(8).i32(2).i32(5).end();
  EXPECT_EQ(write(c.g), expected.b);
}

struct PrimitiveCase {
  PrimitiveType type;
  std::vector<Value> values;
};

std::vector<PrimitiveCase> primitive_cases(Graph& g) {
  return {
      {PrimitiveType::Boolean, {Value::boolean(true), Value::boolean(false)}},
      {PrimitiveType::Byte, {Value::byte(0), Value::byte(255)}},
      {PrimitiveType::SByte, {Value::sbyte(-128), Value::sbyte(127)}},
      {PrimitiveType::Char, {Value::character(U'A'), Value::character(U'é'), Value::character(U'界'), Value::character(0xFFFF)}},
      {PrimitiveType::Int16, {Value::int16(-32768), Value::int16(32767)}},
      {PrimitiveType::UInt16, {Value::uint16(65535)}},
      {PrimitiveType::Int32, {Value::int32(INT32_MIN), Value::int32(INT32_MAX), Value::int32(-1)}},
      {PrimitiveType::UInt32, {Value::uint32(UINT32_MAX)}},
      {PrimitiveType::Int64, {Value::int64(INT64_MIN), Value::int64(INT64_MAX)}},
      {PrimitiveType::UInt64, {Value::uint64(UINT64_MAX)}},
      {PrimitiveType::Single, {Value::single(-0.0f), Value::single(3.4e38f), Value::single(std::numeric_limits<float>::infinity())}},
      {PrimitiveType::Double, {Value::double_(1e-300), Value::double_(-2.5)}},
      {PrimitiveType::TimeSpan, {Value::time_span(-864000000000), Value::time_span(INT64_MAX)}},
      {PrimitiveType::DateTime,
       {Value::date_time(0, DateTimeKind::Unspecified), Value::date_time(kDateTimeMaxTicks, DateTimeKind::Utc),
        Value::date_time(638448479980000000, DateTimeKind::Local)}},
      {PrimitiveType::Decimal, {Value::decimal(g.add_string("-79228162514264337593543950335")), Value::decimal(g.add_string("0.5"))}},
  };
}

bool same_primitive(const Graph& a, Value x, const Graph& b, Value y) {
  if (x.primitive() != y.primitive()) return false;
  if (x.primitive() == PrimitiveType::Decimal) return a.text(x.ref()) == b.text(y.ref());
  return x.bits() == y.bits();
}

// Each primitive as a typed member, as a boxed value in an object member (MemberPrimitiveTyped)
// and in object[], and as an ArraySinglePrimitive.
TEST(NrbfRoundTrip, EveryPrimitiveInEveryPlace) {
  Graph probe;
  for (const PrimitiveCase& pc : primitive_cases(probe)) {
    SCOPED_TRACE(std::string(name_of(pc.type)));
    OneClass c({{"typed", TypeInfo::of(pc.type)}, {"boxed", TypeInfo::object()}, {"array", TypeInfo::primitive_array(pc.type)},
                {"objects", TypeInfo::object_array()}});
    std::vector<PrimitiveCase> cases = primitive_cases(c.g);
    const PrimitiveCase& mine = *std::find_if(cases.begin(), cases.end(), [&](auto& x) { return x.type == pc.type; });
    std::uint32_t n = std::uint32_t(mine.values.size());
    Ref array = c.g.add_array(TypeInfo::of(pc.type), n);
    Ref objects = c.g.add_array(TypeInfo::object(), n);
    for (std::uint32_t i = 0; i < n; ++i) {
      c.g.set(array, i, mine.values[i]);
      c.g.set(objects, i, mine.values[i]);
    }
    c.g.set(c.root, 0, mine.values.back());
    c.g.set(c.root, 1, mine.values.front());
    c.g.set(c.root, 2, Value::object(array));
    c.g.set(c.root, 3, Value::object(objects));

    Graph r = round_trip(c.g);
    InstanceView v(r, r.root());
    EXPECT_TRUE(same_primitive(c.g, mine.values.back(), r, v.value(0)));
    EXPECT_TRUE(same_primitive(c.g, mine.values.front(), r, v.value(1)));
    auto back = r.values(v.object(2));
    auto boxed = r.values(v.object(3));
    ASSERT_EQ(back.size(), n);
    ASSERT_EQ(boxed.size(), n);
    for (std::uint32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(same_primitive(c.g, mine.values[i], r, back[i])) << i;
      EXPECT_TRUE(same_primitive(c.g, mine.values[i], r, boxed[i])) << i;
    }
  }
}

// Null runs pack into ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple by length.
TEST(NrbfRoundTrip, NullRunsInArrays) {
  struct Case {
    std::uint32_t run;
    std::uint8_t record;
  };
  for (Case k : {Case{1, 10}, Case{2, 13}, Case{255, 13}, Case{256, 14}, Case{70000, 14}}) {
    SCOPED_TRACE(k.run);
    Graph g;
    Ref a = g.add_array(TypeInfo::string(), k.run + 2);
    g.set(a, 0, Value::object(g.add_string("头")));
    g.set(a, k.run + 1, Value::object(g.add_string("尾")));
    g.set_root(a);
    std::vector<std::uint8_t> bytes = write(g);
    EXPECT_LT(bytes.size(), 60u);
    // The stream header, ArraySingleString's id and length, the first string, then the run.
    std::size_t run_at = 17 + 9 + 9;
    ASSERT_GT(bytes.size(), run_at);
    EXPECT_EQ(bytes[run_at], k.record);
    Graph r = read(bytes);
    auto v = r.values(r.root());
    ASSERT_EQ(v.size(), k.run + 2);
    EXPECT_EQ(r.text(v[0].ref()), "头");
    EXPECT_EQ(r.text(v[k.run + 1].ref()), "尾");
    EXPECT_TRUE(std::all_of(v.begin() + 1, v.end() - 1, [](Value x) { return x.is_null(); }));
  }
}

TEST(NrbfRoundTrip, BinaryArrayShapes) {
  Graph g;
  LibraryId lib = g.add_library("L");
  ClassId item = g.add_class({"项", lib, {{"n", TypeInfo::of(PrimitiveType::Int32)}}, false});
  Ref root = g.add_array(TypeInfo::object(), 5);
  g.set_root(root);

  Ref records = g.add_array(TypeInfo::record("项", lib), 3);  // 项[]
  for (std::uint32_t i = 0; i < 2; ++i) {
    Ref x = g.add_instance(item);
    g.set(x, 0, Value::int32(std::int32_t(i) + 40));
    g.set(records, i, Value::object(x));
  }
  Ref jagged = g.add_array(TypeInfo::primitive_array(PrimitiveType::Int32), 2);  // int[][]
  g.object(jagged).shape = ArrayShape::Jagged;
  Ref inner = g.add_array(TypeInfo::of(PrimitiveType::Int32), 2);
  g.set(inner, 1, Value::int32(9));
  g.set(jagged, 0, Value::object(inner));
  const std::int32_t two_by_three[] = {2, 3};
  Ref rect = g.add_array(g.intern(TypeInfo::of(PrimitiveType::Int64)), ArrayShape::Rectangular, two_by_three, {});
  for (std::uint32_t i = 0; i < 6; ++i) g.set(rect, i, Value::int64(std::int64_t(i) * 1000000000000));
  const std::int32_t len[] = {2}, lower[] = {5};
  Ref offset = g.add_array(g.intern(TypeInfo::string()), ArrayShape::SingleOffset, len, lower);
  g.set(offset, 1, Value::object(g.add_string("五六")));
  const std::int32_t cube[] = {1, 2, 2}, cube_lower[] = {-1, 0, 3};
  Ref rect_offset = g.add_array(g.intern(TypeInfo::object()), ArrayShape::RectangularOffset, cube, cube_lower);
  g.set(rect_offset, 3, Value::int32(7));
  for (std::uint32_t i = 0; i < 5; ++i) g.set(root, i, Value::object(std::array{records, jagged, rect, offset, rect_offset}[i]));

  Graph r = round_trip(g);
  EXPECT_EQ(shape_difference(g, r), "");
  auto arrays = r.values(r.root());
  ArrayDims d = r.dims(arrays[4].ref());
  ASSERT_EQ(d.rank, 3u);
  EXPECT_EQ(d.length(1), 2);
  EXPECT_EQ(d.lower_bound(0), -1);
  EXPECT_EQ(d.lower_bound(2), 3);
  EXPECT_EQ(r.dims(arrays[3].ref()).lower_bound(0), 5);
}

// One object met from several members and from a cycle is written once and read back as one,
// whether it is queued behind its first referrer or written in place of that reference.
TEST(NrbfRoundTrip, SharedObjectsAndCyclesStayShared) {
  OneClass c({{"a", TypeInfo::record("根", 0)}, {"b", TypeInfo::record("根", 0)}, {"s", TypeInfo::string()}});
  Ref other = c.g.add_instance(c.cls);
  c.g.set(c.root, 0, Value::object(other));
  c.g.set(c.root, 1, Value::object(other));
  c.g.set(other, 0, Value::object(c.root));  // back to the root
  c.g.set(other, 1, Value::object(other));   // itself
  Ref text = c.g.add_string("共享的字");
  c.g.set(c.root, 2, Value::object(text));
  c.g.set(other, 2, Value::object(text));

  for (bool in_place : {false, true}) {
    SCOPED_TRACE(in_place);
    std::vector<std::uint8_t> bytes = write(c.g, WriteOptions{.inline_first_use = in_place});
    // The class record once (and two member types); the second instance is a ClassWithId.
    EXPECT_EQ(count_of(bytes, "根"), 3u);
    EXPECT_EQ(count_of(bytes, "共享的字"), 1u);
    Graph r = read(bytes);
    EXPECT_EQ(shape_difference(c.g, r), "");
    InstanceView root(r, r.root());
    InstanceView o(r, root.object(0));
    EXPECT_EQ(root.object(1), o.ref());
    EXPECT_EQ(o.object(0), r.root());
    EXPECT_EQ(o.object(1), o.ref());
    EXPECT_EQ(root.value(2), o.value(2));
  }
}

// In place, each object saves its MemberReference; a chain longer than the writer nests
// falls back to the queue part of the way and still reads back whole.
TEST(NrbfRoundTrip, ObjectsInPlaceOfTheirFirstReference) {
  constexpr int n = 500;
  OneClass c({{"next", TypeInfo::record("根", 0)}, {"n", TypeInfo::of(PrimitiveType::Int32)}});
  Ref at = c.root;
  c.g.set(at, 1, Value::int32(0));
  for (int i = 1; i < n; ++i) {
    Ref next = c.g.add_instance(c.cls);
    c.g.set(at, 0, Value::object(next));
    c.g.set(next, 1, Value::int32(i));
    at = next;
  }
  std::vector<std::uint8_t> queued = write(c.g), in_place = write(c.g, WriteOptions{.inline_first_use = true});
  // Every object but the root and one in 48 (where the nesting stops) goes without a reference.
  EXPECT_LE(in_place.size(), queued.size() - 5 * (n - 1) + 5 * (n / 48 + 1));
  Graph r = read(in_place);
  EXPECT_EQ(shape_difference(c.g, r), "");
  int count = 0;
  for (Ref x = r.root();; x = InstanceView(r, x).object(0), ++count) {
    EXPECT_EQ(InstanceView(r, x).int32(1), count);
    if (InstanceView(r, x).value(0).is_null()) break;
  }
  EXPECT_EQ(count, n - 1);
}

TEST(NrbfRoundTrip, EqualTextsAreWrittenOnceWhenShared) {
  Graph g;
  Ref a = g.add_array(TypeInfo::string(), 3);
  for (std::uint32_t i = 0; i < 3; ++i) g.set(a, i, Value::object(g.add_string("重复的字")));
  g.set_root(a);
  EXPECT_EQ(count_of(write(g), "重复的字"), 1u);
  EXPECT_EQ(count_of(write(g, WriteOptions{.share_equal_strings = false}), "重复的字"), 3u);
  Graph r = round_trip(g, WriteOptions{.share_equal_strings = false});
  for (Value v : r.values(r.root())) EXPECT_EQ(r.text(v.ref()), "重复的字");
}

// Structs are inline at every use under negative ids: two uses, two copies.
TEST(NrbfRoundTrip, StructsAreInlineCopies) {
  Graph g;
  LibraryId lib = g.add_library("L");
  ClassId pair = g.add_class({"对", kSystemLibrary, {{"x", TypeInfo::of(PrimitiveType::Int32)}}, true});
  ClassId holder = g.add_class({"持", lib, {{"p", TypeInfo::system("对")}, {"q", TypeInfo::system("对")}}, false});
  Ref p = g.add_instance(pair);
  g.set(p, 0, Value::int32(12));
  Ref h = g.add_instance(holder);
  g.set(h, 0, Value::object(p));
  g.set(h, 1, Value::object(p));
  g.set_root(h);

  std::vector<std::uint8_t> bytes = write(g);
  EXPECT_EQ(count_of(bytes, "对"), 3u);  // two member types and one class record
  Graph r = read(bytes);
  InstanceView v(r, r.root());
  Ref first = v.object(0), second = v.object(1);
  EXPECT_NE(first, second);
  EXPECT_LT(r.object(first).id, 0);
  EXPECT_LT(r.object(second).id, 0);
  EXPECT_TRUE(r.object(first).inline_value);
  EXPECT_EQ(InstanceView(r, second).int32(0), 12);
}

// Objects written later are found by id wherever they are referenced from, and the
// output buffer is reused without leftovers.
TEST(NrbfRoundTrip, ReusedBufferGivesTheSameBytes) {
  OneClass c({{"s", TypeInfo::string()}});
  c.g.set(c.root, 0, Value::object(c.g.add_string("x")));
  std::vector<std::uint8_t> out(100000, 0xAB);
  write(c.g, out);
  EXPECT_EQ(out, write(c.g));
}

TEST(NrbfWrite, RefusesGraphsThatDoNotFitTheirTypes) {
  struct Case {
    const char* name;
    TypeInfo type;
    std::function<Value(OneClass&)> value;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"Int64 value in an Int32 member", TypeInfo::of(PrimitiveType::Int32), [](OneClass&) { return Value::int64(1); },
       "declared primitive type"},
      {"null in an Int32 member", TypeInfo::of(PrimitiveType::Int32), [](OneClass&) { return Value::null(); },
       "declared primitive type"},
      {"instance in a string member", TypeInfo::string(), [](OneClass& c) { return Value::object(c.root); },
       "declared a string"},
      {"int[] in a string[] member", TypeInfo::string_array(),
       [](OneClass& c) { return Value::object(c.g.add_array(TypeInfo::of(PrimitiveType::Int32), 1)); }, "declared string[]"},
      {"primitive in a class member", TypeInfo::record("根", 0), [](OneClass&) { return Value::int32(1); },
       "a primitive where a reference"},
      {"string in a class member", TypeInfo::record("根", 0), [](OneClass& c) { return Value::object(c.g.add_string("x")); },
       "declared a class"},
      {"invalid UTF-8", TypeInfo::string(), [](OneClass& c) { return Value::object(c.g.add_string("\xC3\x28")); },
       "not valid UTF-8"},
      {"DateTime past 9999", TypeInfo::of(PrimitiveType::DateTime),
       [](OneClass&) { return Value::date_time_raw(std::uint64_t(kDateTimeMaxTicks) + 1); }, "past the year 9999"},
      {"surrogate Char", TypeInfo::of(PrimitiveType::Char), [](OneClass&) { return Value::character(0xD800); },
       "UTF-16 unit"},
      {"dangling reference", TypeInfo::object(), [](OneClass&) { return Value::object(999); }, "does not exist"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OneClass c({{"m", k.type}});
    c.g.set(c.root, 0, k.value(c));
    try {
      write(c.g);
      ADD_FAILURE() << "written";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("member 'm'"), std::string::npos) << e.what();
    }
  }
}

TEST(NrbfWrite, RefusesAStructThatContainsItself) {
  OneClass c({{"self", TypeInfo::object()}}, true);
  Ref inner = c.g.add_instance(c.cls);
  c.g.set(c.root, 0, Value::object(inner));
  c.g.set(inner, 0, Value::object(inner));
  EXPECT_THROW(write(c.g), Error);
  EXPECT_THROW(write(Graph()), Error);  // no root
}

// Mono writes a BinaryLibrary just before the first record that needs it, also between
// member values; structs may repeat a negative id; bytes after MessageEnd are ignored.
TEST(NrbfRead, AcceptsWhatDotNetWrites) {
  Craft c;
  c.header().library(2, "L");
  c.u8(5).i32(1).lps("A").i32(2).lps("p").lps("q").u8(2).u8(2).i32(2);
  c.library(3, "M");
  c.u8(5).i32(-5).lps("S").i32(1).lps("x").u8(0).u8(8).i32(3).i32(41);  // first struct
  c.u8(1).i32(-5).i32(-5).i32(42);                                        // same id again
  c.end().bytes({0xDE, 0xAD});
  Graph g = read(c.b);
  InstanceView a(g, g.root());
  EXPECT_EQ(InstanceView(g, a.object(0)).int32(0), 41);
  EXPECT_EQ(InstanceView(g, a.object(1)).int32(0), 42);
  EXPECT_EQ(g.library_name(g.class_of(a.object(1)).library), "M");
}

// Nesting depth costs no stack: 200000 arrays each inline in the one before.
TEST(NrbfRead, DeepInlineNestingIsNotRecursion) {
  const std::int32_t depth = 200000;
  Craft c;
  c.header();
  for (std::int32_t i = 1; i <= depth; ++i) c.u8(16).i32(i).i32(1);
  c.null().end();
  Graph g = read(c.b);
  EXPECT_EQ(g.object_count(), std::size_t(depth));
  Graph again = round_trip(g);  // arrays are written by reference, not nested
  EXPECT_EQ(again.object_count(), std::size_t(depth));

  // Structs nest inline on writing too; that depth is bounded, with an error past it.
  Craft s;
  s.header().library(2, "L");
  s.u8(5).i32(1).lps("S").i32(1).lps("m").u8(2).i32(2);
  for (std::int32_t i = 1; i <= 1000; ++i) s.u8(1).i32(-i).i32(1);
  s.null().end();
  Graph structs = read(s.b);
  EXPECT_THROW(write(structs), Error);
}

// object[] may hold itself in .NET; the reader keeps the cycle.
TEST(NrbfRead, ObjectArrayMayHoldItself) {
  Craft c;
  c.header().u8(16).i32(1).i32(2).ref(1).null().end();
  Graph g = read(c.b);
  EXPECT_EQ(g.values(g.root())[0], Value::object(g.root()));
}

}  // namespace
