/*
 * Builds the objects that .NET's binary serialization uses for lists, dictionaries and value
 * tuples, and reads such objects back. Builder registers a class once per combination of element,
 * key or value types, remembers it in a table, and fills instances in the Graph; empty list arrays
 * and comparers are shared until the graph's epoch changes. Reader goes the other way: it checks
 * the generic class name, finds the member slots by name, and throws Error where the shape does
 * not fit. Both work on Values and Refs of one Graph, so spans into its value pool are taken after
 * the last add that could move them.
 */
#include "save/nrbf/dotnet.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_set>

namespace nrbf::dotnet {

namespace {

// The bucket sizes .NET's HashHelpers chooses from, in order.
constexpr std::int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
// The most buckets a table may have: expand_prime clamps to it, and larger entry counts are
// refused.
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr std::int32_t kHashPrime = 101;

// Trial division by odd numbers. The 64-bit divisor keeps d * d from overflowing when n is close
// to 2^31.
bool is_prime(std::int32_t n) {
  if ((n & 1) == 0) return n == 2;
  for (std::int64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// Doubles the size and goes up to the next usable prime: 3 gives 6, then 7; 7 gives 14, then 17.
// The doubling is done in 64 bits, so it cannot wrap before it is compared with the limit.
std::int32_t expand_prime(std::int32_t old_size) {
  std::int64_t wanted = 2 * std::int64_t(old_size);
  if (wanted > kMaxPrimeArrayLength && kMaxPrimeArrayLength > old_size) return kMaxPrimeArrayLength;
  return hash_prime(std::int32_t(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max())));
}

// The '[' right after the definition keeps a longer name that merely begins with the same text
// from matching.
bool starts_generic(std::string_view name, std::string_view definition) {
  return name.size() > definition.size() && name.substr(0, definition.size()) == definition &&
         name[definition.size()] == '[';
}

}  // namespace

std::string full_name(const ClrType& t) {
  switch (t.kind) {
    case ClrType::Kind::Primitive: return std::string(clr_name_of(t.primitive));
    case ClrType::Kind::String: return "System.String";
    case ClrType::Kind::Object: return "System.Object";
    case ClrType::Kind::Record:
    case ClrType::Kind::System: return t.name;
  }
  return {};
}

// A record is qualified with the library the graph knows it by, and every other kind with
// kMscorlib.
std::string qualified_name(const Graph& g, const ClrType& t) {
  std::string s = full_name(t);
  s += ", ";
  s += t.kind == ClrType::Kind::Record ? g.library_name(t.library) : kMscorlib;
  return s;
}

// For a definition D with a string and an object argument, Compact gives
// D[System.String,System.Object], while the other form wraps each argument in its own brackets
// together with its library. Records are wrapped in both styles, since their library has to be
// named.
std::string generic_name(const Graph& g, std::string_view definition, std::span<const ClrType> args,
                         NameStyle style) {
  std::string s(definition);
  s += '[';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ',';
    if (style == NameStyle::Compact && args[i].kind != ClrType::Kind::Record) {
      s += full_name(args[i]);
      continue;
    }
    s += '[';
    s += qualified_name(g, args[i]);
    s += ']';
  }
  s += ']';
  return s;
}

TypeInfo member_type(const ClrType& t) {
  switch (t.kind) {
    case ClrType::Kind::Primitive: return TypeInfo::of(t.primitive);
    case ClrType::Kind::String: return TypeInfo::string();
    case ClrType::Kind::Object: return TypeInfo::object();
    case ClrType::Kind::Record: return TypeInfo::record(t.name, t.library);
    case ClrType::Kind::System: return TypeInfo::system(t.name);
  }
  return {};
}

// Gives the type of a member that holds an array of the element. Primitives, strings and objects
// have array forms of their own in TypeInfo; records and system types are named by adding "[]" to
// the element name.
TypeInfo array_member_type(const ClrType& element) {
  switch (element.kind) {
    case ClrType::Kind::Primitive: return TypeInfo::primitive_array(element.primitive);
    case ClrType::Kind::String: return TypeInfo::string_array();
    case ClrType::Kind::Object: return TypeInfo::object_array();
    case ClrType::Kind::Record: return TypeInfo::record(element.name + "[]", element.library);
    case ClrType::Kind::System: return TypeInfo::system(element.name + "[]");
  }
  return {};
}

// Replays the growth of a .NET list that is filled one item at a time: 4 slots first, then
// doubled, so 5 items give 8 slots and 9 give 16.
std::int32_t list_capacity(std::size_t count) {
  if (count == 0) return 0;
  if (count > std::size_t(std::numeric_limits<std::int32_t>::max())) throw Error("list too long");
  std::int64_t c = 4;
  while (c < std::int64_t(count)) c *= 2;
  // Above 2^30 items the doubling reaches 2^31, which does not fit an Int32. The clamp brings it
  // down to 0x7FEFFFFF, or to count itself where that is larger, so the capacity is never below
  // count.
  return std::int32_t(std::min<std::int64_t>(c, std::max<std::int64_t>(std::int64_t(count), 0x7FEFFFFF)));
}

// Returns the first table entry that is at least min, so 0 gives 3 and 100 gives 107. Past the
// table it tries odd numbers upward and passes over primes p where p - 1 is a multiple of
// kHashPrime.
std::int32_t hash_prime(std::int32_t min) {
  for (std::int32_t p : kPrimes)
    if (p >= min) return p;
  for (std::int32_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2)
    if (is_prime(i) && (i - 1) % kHashPrime != 0) return i;
  return min;
}

// The result depends on the growth path and is not simply the next prime above count: 10 entries
// go 3, 7, 17 and give 17, where hash_prime(10) would give 11.
std::int32_t dictionary_hash_size(std::size_t count) {
  if (count == 0) return 0;
  if (count > std::size_t(kMaxPrimeArrayLength)) throw Error("dictionary too large");
  // The first add makes 3 buckets; adding to a full table doubles it to the next prime.
  std::int32_t size = hash_prime(0);
  while (std::size_t(size) < count) size = expand_prime(size);
  return size;
}

// Builder

ClassId Builder::system_class(std::string name, std::vector<Member> members, bool value_type) {
  ClassInfo c;
  c.name = std::move(name);
  c.members = std::move(members);
  c.value_type = value_type;
  return g_.add_class(std::move(c));
}

// Must run before a shared ref is used, or a new list or dictionary could point at an object of
// the dropped set. Class ids and interned types stay in the tables; only the refs are cleared.
void Builder::check_epoch() {
  if (g_.epoch() == epoch_) return;
  // The graph dropped its objects: the shared ones are gone too.
  for (ArrayKind& a : arrays_) a.empty = kNoRef;
  for (ComparerKind& c : comparers_) c.shared = kNoRef;
  epoch_ = g_.epoch();
}

Builder::ArrayKind& Builder::array_kind(const ClrType& element) {
  for (ArrayKind& a : arrays_)
    if (a.element == element) return a;
  arrays_.push_back({element, g_.intern(member_type(element)), kNoRef});
  return arrays_.back();
}

// The member order fixes the slots that Builder::list fills by number: 0 _items, 1 _size, 2
// _version.
const Builder::ListKind& Builder::list_kind(const ClrType& element) {
  for (const ListKind& l : lists_)
    if (l.element == element) return l;
  ClassId cls = system_class(list_type(element).name,
                             {{"_items", array_member_type(element)},
                              {"_size", TypeInfo::of(PrimitiveType::Int32)},
                              {"_version", TypeInfo::of(PrimitiveType::Int32)}},
                             false);
  lists_.push_back({element, cls});
  return lists_.back();
}

// The comparer class has no members, so an instance of it needs no values filled in.
Builder::ComparerKind& Builder::comparer_kind(const ClrType& key) {
  for (ComparerKind& c : comparers_)
    if (c.key == key) return c;
  ClassId cls = system_class(generic_name(g_, kComparer, std::span<const ClrType>(&key, 1), style_), {}, false);
  comparers_.push_back({key, cls, kNoRef});
  return comparers_.back();
}

// The instance is made on first use and then shared by the dictionaries with this key type.
// Builder::dictionary calls check_epoch before it gets here, so a remembered ref still belongs to
// the current objects.
Ref Builder::comparer(const ClrType& key) {
  ComparerKind& c = comparer_kind(key);
  if (c.shared == kNoRef) c.shared = g_.add_instance(c.cls);
  return c.shared;
}

// Registers what one key and value combination needs: the comparer class if it is new, the pair
// class, and two dictionary classes of the same name, with and without KeyValuePairs.
// Builder::dictionary fills the slots by number, so the member order here and the indexes there
// must change together.
const Builder::DictKind& Builder::dict_kind(const ClrType& key, const ClrType& value) {
  for (const DictKind& d : dicts_)
    if (d.key == key && d.value == value) return d;
  std::string name = dictionary_type(key, value).name;
  TypeInfo cmp = TypeInfo::system(g_.class_info(comparer_kind(key).cls).name);
  const ClrType args[] = {key, value};
  std::string pair_name = generic_name(g_, kKeyValuePair, args, style_);
  DictKind d{key, value, 0, 0, 0, 0};
  d.pair_cls = system_class(pair_name, {{"key", member_type(key)}, {"value", member_type(value)}}, true);
  d.pair_type = g_.intern(TypeInfo::system(pair_name));
  d.cls = system_class(name,
                       {{"Version", TypeInfo::of(PrimitiveType::Int32)},
                        {"Comparer", cmp},
                        {"HashSize", TypeInfo::of(PrimitiveType::Int32)},
                        {"KeyValuePairs", TypeInfo::system(pair_name + "[]")}},
                       false);
  // .NET leaves KeyValuePairs out of an empty dictionary, under a class record of its own.
  d.empty_cls = system_class(
      name, {{"Version", TypeInfo::of(PrimitiveType::Int32)}, {"Comparer", cmp}, {"HashSize", TypeInfo::of(PrimitiveType::Int32)}},
      false);
  dicts_.push_back(std::move(d));
  return dicts_.back();
}

ClrType Builder::list_type(const ClrType& element) {
  return ClrType::system(generic_name(g_, kList, std::span<const ClrType>(&element, 1), style_));
}

ClrType Builder::dictionary_type(const ClrType& key, const ClrType& value) {
  const ClrType args[] = {key, value};
  return ClrType::system(generic_name(g_, kDictionary, args, style_));
}

// .NET puts an eighth and later items into a nested tuple, a shape that is not built here, hence
// the limit of 7.
ClrType Builder::tuple_type(std::span<const ClrType> items) {
  if (items.empty() || items.size() > 7) throw Error("a ValueTuple has 1 to 7 items");
  return ClrType::system(generic_name(g_, std::string(kValueTuple) + std::to_string(items.size()), items, style_));
}

// Spans into the graph's own pool would dangle once the pool grows.
template <class T>
static std::vector<T> detach(std::span<const T> items, const Graph& g) {
  // An empty result means that the caller can go on using its own span; a filled one replaces it.
  // The test compares byte addresses, so it also works for spans of pairs. The std function
  // objects are used because they order unrelated pointers, which the built-in operators do not
  // promise.
  auto pool = g.all_values();
  auto* p = reinterpret_cast<const std::uint8_t*>(items.data());
  auto* lo = reinterpret_cast<const std::uint8_t*>(pool.data());
  auto* hi = lo + pool.size_bytes();
  if (!items.empty() && std::greater_equal<>()(p, lo) && std::less<>()(p, hi)) return {items.begin(), items.end()};
  return {};
}

Ref Builder::array(const ClrType& element, std::span<const Value> items) {
  std::vector<Value> copy = detach(items, g_);
  if (!copy.empty()) items = copy;
  if (items.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) throw Error("array too long");
  // The array is added first and its values are fetched afterwards, because adding may move the
  // pool. Unlike in Builder::list, the array gets exactly as many slots as there are items.
  Ref a = g_.add_array(array_kind(element).type, std::uint32_t(items.size()));
  std::copy(items.begin(), items.end(), g_.values(a).begin());
  return a;
}

Ref Builder::list(const ClrType& element, std::span<const Value> items) {
  check_epoch();
  std::vector<Value> copy = detach(items, g_);
  if (!copy.empty()) items = copy;
  if (items.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) throw Error("list too long");
  ClassId cls = list_kind(element).cls;
  ArrayKind& kind = array_kind(element);
  Ref arr;
  // Empty lists of one element type share a single zero-length array, as .NET does with its static
  // empty array.
  if (items.empty()) {
    if (kind.empty == kNoRef) kind.empty = g_.add_array(kind.type, 0);
    arr = kind.empty;
  } else {
    // The array gets the full capacity, not the count: 5 items take 8 slots, and the last 3 stay
    // as add_array left them.
    arr = g_.add_array(kind.type, std::uint32_t(list_capacity(items.size())));
    std::copy(items.begin(), items.end(), g_.values(arr).begin());
  }
  Ref l = g_.add_instance(cls);
  auto v = g_.values(l);
  v[0] = Value::object(arr);
  v[1] = Value::int32(std::int32_t(items.size()));
  // _version counts changes, and filling a list by single adds makes one change per item, so it
  // equals the size.
  v[2] = Value::int32(std::int32_t(items.size()));
  return l;
}

// The caller supplies distinct keys: nothing here compares them, and Reader::dictionary throws on
// a repeat. Entries are written in the order given.
Ref Builder::dictionary(const ClrType& key, const ClrType& value, std::span<const std::pair<Value, Value>> entries) {
  check_epoch();
  std::vector<std::pair<Value, Value>> copy = detach(entries, g_);
  if (!copy.empty()) entries = copy;
  if (entries.size() > std::size_t(kMaxPrimeArrayLength)) throw Error("dictionary too large");
  const DictKind& kind = dict_kind(key, value);
  // The ids are copied out, so the code below does not rely on the reference into the table of
  // kinds.
  ClassId cls = kind.cls, empty_cls = kind.empty_cls, pair_cls = kind.pair_cls;
  TypeId pair_type = kind.pair_type;
  Ref cmp = comparer(key);
  if (entries.empty()) {
    Ref d = g_.add_instance(empty_cls);
    auto v = g_.values(d);
    v[0] = Value::int32(0);
    v[1] = Value::object(cmp);
    v[2] = Value::int32(0);
    return d;
  }
  Ref arr = g_.add_array(pair_type, std::uint32_t(entries.size()));
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    // Each entry becomes an object of its own that the array refers to. Adding it may move the
    // pool, so the array slot is written through g_.set by index and not through a span held
    // across the loop.
    Ref p = g_.add_instance(pair_cls);
    auto pv = g_.values(p);
    pv[0] = entries[i].first;
    pv[1] = entries[i].second;
    g_.set(arr, i, Value::object(p));
  }
  Ref d = g_.add_instance(cls);
  auto v = g_.values(d);
  v[0] = Value::int32(std::int32_t(entries.size()));
  v[1] = Value::object(cmp);
  // HashSize is the bucket count and not the entry count: 4 entries give 7. A zero here would make
  // a reader take the dictionary as empty.
  v[2] = Value::int32(dictionary_hash_size(entries.size()));
  v[3] = Value::object(arr);
  return d;
}

Ref Builder::tuple(std::span<const ClrType> types, std::span<const Value> items) {
  if (types.size() != items.size()) throw Error("a ValueTuple needs one value per item type");
  std::vector<Value> copy = detach(items, g_);
  if (!copy.empty()) items = copy;
  const TupleKind* kind = nullptr;
  // A kind matches only when the item types agree in number and order.
  for (const TupleKind& t : tuples_)
    if (std::equal(t.items.begin(), t.items.end(), types.begin(), types.end())) kind = &t;
  if (!kind) {
    std::vector<Member> members;
    for (std::size_t i = 0; i < types.size(); ++i) members.push_back({"Item" + std::to_string(i + 1), member_type(types[i])});
    // tuple_type throws for a bad item count before anything is registered or remembered.
    ClassId cls = system_class(tuple_type(types).name, std::move(members), true);
    tuples_.push_back({{types.begin(), types.end()}, cls});
    kind = &tuples_.back();
  }
  Ref t = g_.add_instance(kind->cls);
  std::copy(items.begin(), items.end(), g_.values(t).begin());
  return t;
}

// Reader

const Reader::Layout& Reader::layout(Ref r, std::string_view definition) {
  // The name is checked on every call, also when the slots are already known, because the cache is
  // indexed by class id alone. A later call may resize layouts_ and move its entries, which is why
  // the callers keep a copy of the Layout.
  const ClassInfo& c = g_.class_of(r);
  if (!starts_generic(c.name, definition))
    throw Error(describe(g_, r) + " is not a " + std::string(definition));
  ClassId id = g_.objects()[r].type;
  if (id >= layouts_.size()) layouts_.resize(g_.class_count());
  Layout& l = layouts_[id];
  if (l.known) return l;
  auto need = [&](const char* m) {
    int i = c.find(m);
    if (i < 0) throw Error(describe(g_, r) + " lacks the member '" + m + "'");
    return i;
  };
  if (definition == kList) {
    l.a = need("_items");
    l.b = need("_size");
  } else if (definition == kDictionary) {
    l.a = need("Version");
    l.b = need("Comparer");
    l.c = need("HashSize");
    // Looked up without need because the class of an empty dictionary has no such member; a
    // negative slot records that.
    l.d = c.find("KeyValuePairs");
  } else if (definition == kKeyValuePair) {
    l.a = need("key");
    l.b = need("value");
  }
  l.known = true;
  return l;
}

std::int32_t Reader::int_member(Ref r, int slot, const char* member) const {
  Value v = g_.values(r)[std::size_t(slot)];
  if (v.primitive() != PrimitiveType::Int32) throw Error(describe(g_, r) + ": " + member + " is not an Int32");
  return v.as_int32();
}

std::span<const Value> Reader::array(Ref r) const {
  const Object& o = g_.object(r);
  if (o.kind != ObjectKind::Array) throw Error(describe(g_, r) + " is not an array");
  if (g_.dims(r).rank != 1) throw Error(describe(g_, r) + " has more than one dimension");
  return g_.values(r);
}

// Returns a view of the used slots only: an array of 8 with _size 5 gives the first 5. When parts
// is given, it receives the ref of the backing array, so the caller learns which helper object
// belongs to the list.
std::span<const Value> Reader::list(Ref r, std::vector<Ref>* parts) {
  Layout l = layout(r, kList);
  Value items = g_.values(r)[std::size_t(l.a)];
  if (!items.is_object()) throw Error(describe(g_, r) + ": _items is missing");
  auto elements = array(items.ref());
  if (parts) parts->push_back(items.ref());
  std::int32_t size = int_member(r, l.b, "_size");
  if (size < 0 || std::size_t(size) > elements.size())
    throw Error(describe(g_, r) + ": _size " + std::to_string(size) + " does not fit its " +
                std::to_string(elements.size()) + " slots");
  return elements.first(std::size_t(size));
}

std::pair<Value, Value> Reader::pair(Ref r) {
  Layout l = layout(r, kKeyValuePair);
  auto v = g_.values(r);
  return {v[std::size_t(l.a)], v[std::size_t(l.b)]};
}

// Appends the entries to out and, when parts is given, the refs of the pair array and of each pair
// object. If it throws, out and parts may already hold some of them.
void Reader::dictionary(Ref r, std::vector<std::pair<Value, Value>>& out, std::vector<Ref>* parts) {
  Layout l = layout(r, kDictionary);
  auto v = g_.values(r);
  std::int32_t hash = int_member(r, l.c, "HashSize");
  if (hash < 0) throw Error(describe(g_, r) + ": negative HashSize");
  Value pairs = l.d >= 0 ? v[std::size_t(l.d)] : Value::null();
  // With HashSize 0 the dictionary is empty, and a KeyValuePairs member that is absent, null or an
  // empty array is accepted.
  if (hash == 0) {
    if (pairs.is_object() && !g_.values(pairs.ref()).empty())
      throw Error(describe(g_, r) + " has entries but HashSize 0, so .NET would drop them");
    return;
  }
  if (!pairs.is_object()) throw Error(describe(g_, r) + " lacks its KeyValuePairs");
  if (!v[std::size_t(l.b)].is_object()) throw Error(describe(g_, r) + " has entries but no comparer");
  auto elements = array(pairs.ref());
  if (parts) parts->push_back(pairs.ref());
  // out may already hold entries of the caller, so the search for repeated keys starts at this
  // index.
  std::size_t first = out.size();
  out.reserve(first + elements.size());
  for (Value e : elements) {
    if (!e.is_object()) throw Error(describe(g_, r) + " has a missing entry");
    auto kv = pair(e.ref());
    if (parts) parts->push_back(e.ref());
    if (kv.first.is_null()) throw Error(describe(g_, r) + " has a null key");
    out.push_back(kv);
  }
  // Keys equal as .NET compares them: primitives by type and value, strings by text,
  // other objects by identity.
  struct Key {
    // An Int32 1 and an Int64 1 count as different keys because prim is compared along with bits.
    std::uint64_t bits;
    PrimitiveType prim;
    std::string_view text;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.bits ^ (std::uint64_t(k.prim) << 56)) ^ std::hash<std::string_view>()(k.text);
    }
  };
  std::unordered_set<Key, KeyHash> seen;
  seen.reserve(out.size() - first);
  for (std::size_t i = first; i < out.size(); ++i) {
    Value k = out[i].first;
    Key key{k.bits(), k.primitive(), {}};
    // For a string the ref is left out and the text takes its place, so two string objects with
    // the same text collide. Another object keeps its ref in bits and matches only itself.
    if (k.is_object() && g_.objects()[k.ref()].kind == ObjectKind::String) key = {0, PrimitiveType::String, g_.text(k.ref())};
    else if (k.is_object()) key.prim = PrimitiveType::Null;
    if (!seen.insert(key).second) throw Error(describe(g_, r) + " has the same key twice");
  }
}

// The size of items selects the definition, so a tuple of another arity is refused. Values are
// found by member name, which puts Item1 in items[0] whatever the order in the class; a missing
// member throws after the earlier items were written.
void Reader::tuple(Ref r, std::span<Value> items) {
  const ClassInfo& c = g_.class_of(r);
  std::string definition = std::string(kValueTuple) + std::to_string(items.size());
  if (!starts_generic(c.name, definition)) throw Error(describe(g_, r) + " is not a " + definition);
  auto v = g_.values(r);
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string m = "Item" + std::to_string(i + 1);
    int slot = c.find(m);
    if (slot < 0) throw Error(describe(g_, r) + " lacks the member '" + m + "'");
    items[i] = v[std::size_t(slot)];
  }
}

}  // namespace nrbf::dotnet
