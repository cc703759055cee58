#pragma once
// The object graph that the writer writes and the reader fills: libraries, class metadata,
// and a flat table of objects (instances, strings, arrays) whose member and element values
// live in one shared value pool. Objects are addressed by index (Ref); shared and cyclic
// references are plain indices, so a graph of many objects is a few large vectors.

#include "save/nrbf/error.h"
#include "save/nrbf/format.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nrbf {

using Ref = std::uint32_t;
using ClassId = std::uint32_t;
using LibraryId = std::uint32_t;
using TypeId = std::uint32_t;

inline constexpr Ref kNoRef = UINT32_MAX;
// The library of system classes (mscorlib), which the format never names.
inline constexpr LibraryId kSystemLibrary = UINT32_MAX;

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// DateTime travels as its raw 64 bits: ticks in the low 62, the kind in the top 2.
inline constexpr std::uint64_t kDateTimeTicksMask = (std::uint64_t{1} << 62) - 1;
inline constexpr std::int64_t kDateTimeMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

// One member or element value: null, a primitive, or a reference to an object of the graph.
// A big save holds tens of millions of them, so they are packed: 12 bytes, not 16.
#pragma pack(push, 4)
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, Object };

  constexpr Value() = default;
  static constexpr Value null() { return {}; }
  static constexpr Value object(Ref r) { return Value(Kind::Object, PrimitiveType::Null, r); }
  static constexpr Value boolean(bool b) { return prim(PrimitiveType::Boolean, b ? 1 : 0); }
  static constexpr Value byte(std::uint8_t v) { return prim(PrimitiveType::Byte, v); }
  static constexpr Value sbyte(std::int8_t v) { return prim(PrimitiveType::SByte, std::uint64_t(std::int64_t(v))); }
  static constexpr Value int16(std::int16_t v) { return prim(PrimitiveType::Int16, std::uint64_t(std::int64_t(v))); }
  static constexpr Value uint16(std::uint16_t v) { return prim(PrimitiveType::UInt16, v); }
  static constexpr Value int32(std::int32_t v) { return prim(PrimitiveType::Int32, std::uint64_t(std::int64_t(v))); }
  static constexpr Value uint32(std::uint32_t v) { return prim(PrimitiveType::UInt32, v); }
  static constexpr Value int64(std::int64_t v) { return prim(PrimitiveType::Int64, std::uint64_t(v)); }
  static constexpr Value uint64(std::uint64_t v) { return prim(PrimitiveType::UInt64, v); }
  static Value single(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return prim(PrimitiveType::Single, b);
  }
  static Value double_(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return prim(PrimitiveType::Double, b);
  }
  // A UTF-16 code unit of .NET's Char, kept as its code point (at most 0xFFFF, no surrogates).
  static constexpr Value character(char32_t c) { return prim(PrimitiveType::Char, c); }
  static constexpr Value time_span(std::int64_t ticks) { return prim(PrimitiveType::TimeSpan, std::uint64_t(ticks)); }
  static constexpr Value date_time_raw(std::uint64_t raw) { return prim(PrimitiveType::DateTime, raw); }
  static constexpr Value date_time(std::int64_t ticks, DateTimeKind kind) {
    return prim(PrimitiveType::DateTime, (std::uint64_t(ticks) & kDateTimeTicksMask) | (std::uint64_t(kind) << 62));
  }
  // Decimal travels as its invariant text, held by a string object of the same graph.
  static constexpr Value decimal(Ref text) { return Value(Kind::Primitive, PrimitiveType::Decimal, text); }
  // A primitive of any type from its bits as the accessors below read them.
  static constexpr Value prim(PrimitiveType t, std::uint64_t bits) { return Value(Kind::Primitive, t, bits); }

  constexpr Kind kind() const { return kind_; }
  constexpr bool is_null() const { return kind_ == Kind::Null; }
  constexpr bool is_object() const { return kind_ == Kind::Object; }
  constexpr bool is_primitive() const { return kind_ == Kind::Primitive; }
  // PrimitiveType::Null unless this is a primitive.
  constexpr PrimitiveType primitive() const { return prim_; }
  constexpr std::uint64_t bits() const { return bits_; }

  // Unchecked accessors: call the one that matches primitive() (or is_object() for ref()).
  constexpr Ref ref() const { return Ref(bits_); }
  constexpr bool as_bool() const { return bits_ != 0; }
  constexpr std::int32_t as_int32() const { return std::int32_t(std::int64_t(bits_)); }
  constexpr std::int64_t as_int64() const { return std::int64_t(bits_); }
  constexpr std::uint64_t as_uint64() const { return bits_; }
  float as_single() const {
    std::uint32_t b = std::uint32_t(bits_);
    float v;
    std::memcpy(&v, &b, 4);
    return v;
  }
  double as_double() const {
    double v;
    std::memcpy(&v, &bits_, 8);
    return v;
  }
  constexpr std::int64_t ticks() const { return std::int64_t(bits_ & kDateTimeTicksMask); }
  constexpr DateTimeKind date_kind() const { return DateTimeKind(bits_ >> 62); }

  friend constexpr bool operator==(const Value&, const Value&) = default;

 private:
  constexpr Value(Kind k, PrimitiveType p, std::uint64_t bits) : bits_(bits), kind_(k), prim_(p) {}
  std::uint64_t bits_ = 0;
  Kind kind_ = Kind::Null;
  PrimitiveType prim_ = PrimitiveType::Null;
};
#pragma pack(pop)
static_assert(sizeof(Value) == 12);

// The declared type of a member or of array elements, as the format spells it.
struct TypeInfo {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string name;                               // SystemClass and Class
  LibraryId library = kSystemLibrary;             // Class

  static TypeInfo of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, kSystemLibrary}; }
  static TypeInfo string() { return {BinaryType::String, PrimitiveType::Null, {}, kSystemLibrary}; }
  static TypeInfo object() { return {BinaryType::Object, PrimitiveType::Null, {}, kSystemLibrary}; }
  static TypeInfo system(std::string n) { return {BinaryType::SystemClass, PrimitiveType::Null, std::move(n), kSystemLibrary}; }
  static TypeInfo record(std::string n, LibraryId lib) { return {BinaryType::Class, PrimitiveType::Null, std::move(n), lib}; }
  static TypeInfo object_array() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, kSystemLibrary}; }
  static TypeInfo string_array() { return {BinaryType::StringArray, PrimitiveType::Null, {}, kSystemLibrary}; }
  static TypeInfo primitive_array(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, kSystemLibrary}; }

  friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

struct Member {
  std::string name;
  TypeInfo type;
};

struct ClassInfo {
  std::string name;
  LibraryId library = kSystemLibrary;  // kSystemLibrary: a system class
  std::vector<Member> members;
  // Structs (KeyValuePair, ValueTuple) are written inline at every use, never referenced.
  // The reader sets it for classes whose record came inline under a non-positive id, as .NET
  // writes structs.
  bool value_type = false;

  int find(std::string_view member) const;  // -1 when absent
};

enum class ObjectKind : std::uint8_t { Instance, String, Array };

struct Object {
  ObjectKind kind = ObjectKind::Instance;
  ArrayShape shape = ArrayShape::Single;
  // A struct instance: written inline at each use. New instances take it from their class's
  // value_type; the reader sets it for instances met inline under a non-positive id, which
  // nothing else can refer to.
  bool inline_value = false;
  std::uint32_t type = 0;       // Instance: ClassId; Array: TypeId of the elements
  std::uint32_t first = 0;      // first value (Instance, Array) or first text byte (String)
  std::uint32_t size = 0;       // number of values, or text bytes
  std::uint32_t dims = UINT32_MAX;  // Array of rank > 1 or with lower bounds: see Graph::dims
  std::int32_t id = 0;          // object id in the file it was read from
  std::uint32_t offset = 0;     // byte offset of its record in that file
};

// Rank, lengths and lower bounds of an array (rank 1 with lower bound 0 for the common case).
struct ArrayDims {
  std::size_t rank = 1;
  std::int32_t length(std::size_t i) const { return table ? table[i] : single_length; }
  std::int32_t lower_bound(std::size_t i) const { return table ? table[rank + i] : 0; }
  bool has_lower_bounds() const;

  const std::int32_t* table = nullptr;  // lengths then lower bounds, or nullptr
  std::int32_t single_length = 0;
};

class Graph {
 public:
  LibraryId add_library(std::string_view name);  // returns the existing id for a known name
  std::string_view library_name(LibraryId id) const;
  std::size_t library_count() const { return libraries_.size(); }

  ClassId add_class(ClassInfo info);
  const ClassInfo& class_info(ClassId id) const;
  std::size_t class_count() const { return classes_.size(); }

  TypeId intern(const TypeInfo& t);
  const TypeInfo& type(TypeId id) const;

  // New objects start with null members (zero for primitive members and primitive arrays).
  Ref add_instance(ClassId cls);
  Ref add_string(std::string_view text);
  Ref add_array(TypeId element, std::uint32_t length);
  Ref add_array(const TypeInfo& element, std::uint32_t length) { return add_array(intern(element), length); }
  Ref add_array(TypeId element, ArrayShape shape, std::span<const std::int32_t> lengths,
                std::span<const std::int32_t> lower_bounds);

  std::size_t object_count() const { return objects_.size(); }
  const Object& object(Ref r) const;
  Object& object(Ref r);
  const ClassInfo& class_of(Ref r) const;  // throws unless r is an instance
  std::string_view text(Ref r) const;      // throws unless r is a string
  ArrayDims dims(Ref r) const;             // throws unless r is an array

  std::span<Value> values(Ref r);
  std::span<const Value> values(Ref r) const;
  Value get(Ref r, std::uint32_t slot) const;
  void set(Ref r, std::uint32_t slot, Value v);

  Ref root() const { return root_; }
  void set_root(Ref r);

  void reserve(std::size_t objects, std::size_t values, std::size_t text_bytes);
  // Drops every object but keeps libraries, classes, types and the memory, so a graph that
  // is rebuilt for every save allocates nothing once it has grown. Refs die; epoch() changes.
  void clear_objects();
  std::uint32_t epoch() const { return epoch_; }

  // Whole pools, for walkers that want no per-object calls.
  std::span<const Object> objects() const { return objects_; }
  std::span<const Value> all_values() const { return values_; }

 private:
  friend class Parser;
  Ref push(Object o);
  std::uint32_t grow_values(std::size_t n, Value fill);

  std::vector<std::string> libraries_;
  std::unordered_map<std::string, LibraryId> library_index_;
  std::vector<ClassInfo> classes_;
  std::vector<TypeInfo> types_;
  std::unordered_map<std::string, TypeId> type_index_;
  std::vector<Object> objects_;
  std::vector<Value> values_;
  std::string text_;
  std::vector<std::int32_t> dims_;  // per entry: rank, lengths..., lower bounds...
  Ref root_ = kNoRef;
  std::uint32_t epoch_ = 0;
};

// Typed reads of one instance's members for a mapping layer. Every mismatch throws Error
// naming the class, the member, the object id and its offset in the file it came from.
class InstanceView {
 public:
  InstanceView(const Graph& g, Ref r);

  Ref ref() const { return ref_; }
  const ClassInfo& cls() const { return *cls_; }
  std::uint32_t slot(std::string_view member) const;  // throws when the class lacks it
  Value value(std::uint32_t slot) const;

  bool boolean(std::uint32_t slot) const;
  std::int32_t int32(std::uint32_t slot) const;
  std::int64_t int64(std::uint32_t slot) const;
  float single(std::uint32_t slot) const;
  double double_(std::uint32_t slot) const;
  std::uint64_t date_time(std::uint32_t slot) const;  // raw bits
  std::optional<std::string_view> string(std::uint32_t slot) const;  // nullopt for null
  Ref object(std::uint32_t slot) const;  // kNoRef for null

  [[noreturn]] void fail(std::uint32_t slot, std::string_view what) const;

 private:
  Value expect(std::uint32_t slot, PrimitiveType t) const;
  const Graph* g_;
  Ref ref_;
  const ClassInfo* cls_;
  std::span<const Value> values_;
};

// The slots of the members a mapping needs, resolved once per class of one graph: records
// are many, their classes few, and a class may appear under two records with different
// members. Use one per graph (it starts over when given another).
class MemberIndex {
 public:
  explicit MemberIndex(std::initializer_list<std::string_view> names) : names_(names.begin(), names.end()) {}
  explicit MemberIndex(std::vector<std::string> names) : names_(std::move(names)) {}

  // For each name in order, its slot in cls, or -1 when the class lacks it.
  std::span<const std::int32_t> slots(const Graph& g, ClassId cls);

 private:
  std::vector<std::string> names_;
  const Graph* graph_ = nullptr;
  std::vector<std::vector<std::int32_t>> cache_;
};

// Why v cannot stand in a member or element declared as t; empty when it can. Class names are
// not compared (a member may hold a subclass, or be declared as an interface).
std::string_view mismatch(const Graph& g, const TypeInfo& t, Value v);
// "X[]", "X[,]": the class name of an array type rather than of a (generic) class.
bool is_array_name(std::string_view name);

// "object 12 (class 道具) at offset 345" — for error messages of mapping layers.
std::string describe(const Graph& g, Ref r);

}  // namespace nrbf
