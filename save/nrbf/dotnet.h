#pragma once
// The member layouts .NET's BinaryFormatter uses for its generic collections, so a mapping
// layer can build graphs that .NET reads back as List<T>, Dictionary<K,V>, KeyValuePair<K,V>,
// ValueTuple<...> and T[], and read those collections out of graphs that .NET wrote.

#include "save/nrbf/graph.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nrbf::dotnet {

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kList = "System.Collections.Generic.List`1";
inline constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kKeyValuePair = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view kComparer = "System.Collections.Generic.GenericEqualityComparer`1";
inline constexpr std::string_view kValueTuple = "System.ValueTuple`";  // + arity

// A .NET type as member declarations and generic arguments name it.
struct ClrType {
  enum class Kind : std::uint8_t { Primitive, String, Object, Record, System };
  Kind kind = Kind::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive
  std::string name;                               // Record: class name; System: full name
  LibraryId library = kSystemLibrary;             // Record

  static ClrType of(PrimitiveType p) { return {Kind::Primitive, p, {}, kSystemLibrary}; }
  static ClrType string() { return {Kind::String, PrimitiveType::Null, {}, kSystemLibrary}; }
  static ClrType object() { return {Kind::Object, PrimitiveType::Null, {}, kSystemLibrary}; }
  static ClrType record(std::string n, LibraryId lib) { return {Kind::Record, PrimitiveType::Null, std::move(n), lib}; }
  static ClrType system(std::string full) { return {Kind::System, PrimitiveType::Null, std::move(full), kSystemLibrary}; }

  friend bool operator==(const ClrType&, const ClrType&) = default;
};

// How generic arguments are named. Full: as .NET writes them, every argument with its
// assembly ("[[System.Int32, mscorlib, Version=4.0.0.0, ...],[道具, Peer, ...]]"). Compact:
// system arguments bare (.NET resolves them in mscorlib, where the collections live) and
// record arguments with their library's name ("[System.Int32,[道具, Peer]]"): the same types
// to any reader, in a fraction of the bytes that every array of pairs repeats.
enum class NameStyle : std::uint8_t { Full, Compact };

// "System.Int32", "道具", or a system type's full name.
std::string full_name(const ClrType& t);
// The full name followed by the assembly: "System.Int32, mscorlib, Version=4.0.0.0, ...".
std::string qualified_name(const Graph& g, const ClrType& t);
// "System.Collections.Generic.List`1[[道具, Peer, Version=0.0.0.0, ...]]"
std::string generic_name(const Graph& g, std::string_view definition, std::span<const ClrType> args,
                         NameStyle style = NameStyle::Full);
// How a member of type t is declared.
TypeInfo member_type(const ClrType& t);
// How a member of type t[] is declared.
TypeInfo array_member_type(const ClrType& element);

// The capacity a List<T> reaches by adding count items one by one: 0, 4, 8, 16, ...
std::int32_t list_capacity(std::size_t count);
// The smallest prime of .NET's bucket sizes that is at least min (HashHelpers.GetPrime).
std::int32_t hash_prime(std::int32_t min);
// The bucket count a Dictionary<K,V> reaches by adding count entries one by one
// (HashSize in its serialized form): 0, 3, 7, 17, 37, 89, ...
std::int32_t dictionary_hash_size(std::size_t count);

// Builds collections into one graph, with each instantiation's class metadata, the shared
// comparers and the shared empty arrays made once. Survives Graph::clear_objects().
class Builder {
 public:
  explicit Builder(Graph& g, NameStyle style = NameStyle::Full) : g_(g), style_(style) {}
  Graph& graph() { return g_; }

  ClrType list_type(const ClrType& element);
  ClrType dictionary_type(const ClrType& key, const ClrType& value);
  ClrType tuple_type(std::span<const ClrType> items);

  // element[] with the given elements.
  Ref array(const ClrType& element, std::span<const Value> items);
  // List<element>: _items at List's capacity for the count (trailing nulls), _size, _version.
  Ref list(const ClrType& element, std::span<const Value> items);
  // Dictionary<key, value> with the entries in this order (.NET adds them back in this order).
  Ref dictionary(const ClrType& key, const ClrType& value, std::span<const std::pair<Value, Value>> entries);
  // ValueTuple<...>: a struct, written inline wherever it is used.
  Ref tuple(std::span<const ClrType> types, std::span<const Value> items);

 private:
  // One per instantiation met; a few dozen at most, so a linear search beats hashing names.
  struct ArrayKind {
    ClrType element;
    TypeId type;
    Ref empty;  // the shared zero-length array, kNoRef until needed
  };
  struct ListKind {
    ClrType element;
    ClassId cls;
  };
  struct DictKind {
    ClrType key, value;
    ClassId cls, empty_cls, pair_cls;
    TypeId pair_type;
  };
  struct ComparerKind {
    ClrType key;
    ClassId cls;
    Ref shared;
  };
  struct TupleKind {
    std::vector<ClrType> items;
    ClassId cls;
  };

  ClassId system_class(std::string name, std::vector<Member> members, bool value_type);
  ArrayKind& array_kind(const ClrType& element);
  const ListKind& list_kind(const ClrType& element);
  const DictKind& dict_kind(const ClrType& key, const ClrType& value);
  ComparerKind& comparer_kind(const ClrType& key);
  Ref comparer(const ClrType& key);
  void check_epoch();

  Graph& g_;
  NameStyle style_;
  std::vector<ArrayKind> arrays_;
  std::vector<ListKind> lists_;
  std::vector<DictKind> dicts_;
  std::vector<ComparerKind> comparers_;
  std::vector<TupleKind> tuples_;
  std::uint32_t epoch_ = 0;
};

// Reads collections back, checking their layout; every fault throws Error naming the object.
class Reader {
 public:
  explicit Reader(const Graph& g) : g_(g) {}

  // The elements of a one-dimensional array.
  std::span<const Value> array(Ref r) const;
  // The items of a List<T>: the first _size elements of _items. With parts, the objects read
  // besides r (its _items array) are appended there.
  std::span<const Value> list(Ref r, std::vector<Ref>* parts = nullptr);
  // The entries of a Dictionary<K,V> in stored order, appended to out. Null or repeated keys
  // are an error, as they are for .NET. With parts, the objects read besides r (the entries'
  // array and each entry) are appended there.
  void dictionary(Ref r, std::vector<std::pair<Value, Value>>& out, std::vector<Ref>* parts = nullptr);
  // Item1, Item2, ... of a ValueTuple; the arity must be items.size().
  void tuple(Ref r, std::span<Value> items);

 private:
  struct Layout {
    int a = -1, b = -1, c = -1, d = -1;
    bool known = false;
  };
  const Layout& layout(Ref r, std::string_view definition);
  std::pair<Value, Value> pair(Ref r);
  std::int32_t int_member(Ref r, int slot, const char* member) const;

  const Graph& g_;
  std::vector<Layout> layouts_;
};

}  // namespace nrbf::dotnet
