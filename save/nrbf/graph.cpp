/*
 * Stores an object graph in a few flat pools: every object is a small record whose first and size
 * select a run of values or, for a string, a run of text bytes. Libraries, classes and types are
 * registered first, and the ids they return are checked when objects are added. Adding an object
 * grows the pool, then appends the record, and its index is the Ref that other values use. Growing
 * a pool can move it, so spans and views taken earlier must be fetched again. Reading goes through
 * the checked accessors or through InstanceView, which reports faults by member and object.
 */
#include "save/nrbf/graph.h"

#include "save/nrbf/bytes.h"

#include <algorithm>
#include <limits>

namespace nrbf {

namespace {

// Two kind bytes and four library bytes always come before the name, so the prefix has a fixed
// length and two different types cannot produce the same key.
std::string type_key(const TypeInfo& t) {
  std::string key;
  key.reserve(6 + t.name.size());
  key.push_back(char(t.binary));
  key.push_back(char(t.primitive));
  for (int i = 0; i < 4; ++i) key.push_back(char((t.library >> (8 * i)) & 0xFF));
  key += t.name;
  return key;
}

// The value a new slot starts with: zero for a primitive, null for a reference. Decimal is the
// exception among primitives and starts as null.
Value zero_of(const TypeInfo& t) {
  return t.binary == BinaryType::Primitive && t.primitive != PrimitiveType::Decimal ? Value::prim(t.primitive, 0)
                                                                                    : Value::null();
}

}  // namespace

// Linear search returning the first match, or -1 when no member has the name; callers must test
// for -1 before using the result as a slot.
int ClassInfo::find(std::string_view member) const {
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].name == member) return int(i);
  return -1;
}

// The current count is offered as the id and kept only if the name is new. The third distinct name
// gets 2, and adding it again returns 2 without growing the list.
LibraryId Graph::add_library(std::string_view name) {
  auto [it, added] = library_index_.try_emplace(std::string(name), LibraryId(libraries_.size()));
  if (added) libraries_.emplace_back(name);
  return it->second;
}

std::string_view Graph::library_name(LibraryId id) const {
  if (id >= libraries_.size()) throw Error("library " + std::to_string(id) + " does not exist");
  return libraries_[id];
}

// All checks come before the push, so a rejected class leaves the graph unchanged. Classes are not
// merged by name: adding the same one twice gives two ids.
ClassId Graph::add_class(ClassInfo info) {
  if (info.library != kSystemLibrary && info.library >= libraries_.size())
    throw Error("class '" + info.name + "' names library " + std::to_string(info.library) + ", which does not exist");
  // Only members declared as BinaryType::Class have their library checked; for other kinds the
  // field is not looked at.
  for (const Member& m : info.members)
    if (m.type.binary == BinaryType::Class && m.type.library >= libraries_.size())
      throw Error("member '" + m.name + "' of class '" + info.name + "' names a library that does not exist");
  classes_.push_back(std::move(info));
  return ClassId(classes_.size() - 1);
}

const ClassInfo& Graph::class_info(ClassId id) const {
  if (id >= classes_.size()) throw Error("class " + std::to_string(id) + " does not exist");
  return classes_[id];
}

TypeId Graph::intern(const TypeInfo& t) {
  auto [it, added] = type_index_.try_emplace(type_key(t), TypeId(types_.size()));
  if (added) types_.push_back(t);
  return it->second;
}

const TypeInfo& Graph::type(TypeId id) const {
  if (id >= types_.size()) throw Error("type " + std::to_string(id) + " does not exist");
  return types_[id];
}

// The limit keeps the two highest Ref values from ever naming an object.
Ref Graph::push(Object o) {
  if (objects_.size() >= std::numeric_limits<Ref>::max() - 1) throw Error("too many objects");
  objects_.push_back(o);
  return Ref(objects_.size() - 1);
}

// Appends n copies of fill and returns the index of the first. The bound is tested by subtraction
// so that first + n cannot wrap before it is compared.
std::uint32_t Graph::grow_values(std::size_t n, Value fill) {
  std::size_t first = values_.size();
  if (n > std::numeric_limits<std::uint32_t>::max() - first) throw Error("too many values");
  if (values_.capacity() - first < n) {
    // Doubling keeps repeated growth cheap, and the other term covers a large request. With
    // capacity 1000, 900 values in use and n = 200, the new capacity is max(2000, 2124) = 2124.
    values_.reserve(std::max(values_.capacity() * 2, first + n + 1024));
    // populated_ counts bytes from the start of the current buffer, so it means nothing for the
    // new one and must restart at zero.
    populated_ = 0;
  }
  if ((first + n) * sizeof(Value) > populated_) {
    // Memory met for the first time costs a fault per page; asking for it in steps costs one.
    std::size_t want = std::min(values_.capacity() * sizeof(Value), (first + n) * sizeof(Value) + kPopulateStep);
    prepare_pages(reinterpret_cast<char*>(values_.data()) + populated_, want - populated_);
    populated_ = want;
  }
  // Small objects are the common case; resize() costs more per call than the values.
  for (std::size_t i = 0; i < n; ++i) values_.push_back(fill);
  return std::uint32_t(first);
}

// Counts, for each stretch of kReleaseStretch values, how many belong to objects; release() counts
// these down. Call it once the graph is complete, because values added later are not in the
// counts. Strings are skipped since their first and size refer to text bytes.
void Graph::begin_release() {
  unreleased_.assign((values_.size() + kReleaseStretch - 1) / kReleaseStretch, 0);
  for (const Object& o : objects_) {
    if (o.kind == ObjectKind::String) continue;
    for (std::size_t i = o.first, end = std::size_t(o.first) + o.size; i < end;) {
      // An object may cross stretches, so its run is cut at each boundary. If a stretch held 100
      // values, an object at 250 with size 100 would add 50 to stretch 2 and 50 to stretch 3.
      std::size_t k = i / kReleaseStretch, stop = std::min(end, (k + 1) * kReleaseStretch);
      unreleased_[k] += std::uint32_t(stop - i);
      i = stop;
    }
  }
}

// Gives up an object's values, which must not be needed afterwards. Memory is discarded only when
// the last object in a stretch has been released. Without a preceding begin_release() the call has
// no effect on an existing object.
void Graph::release(Ref r) {
  const Object& o = object(r);
  if (o.kind == ObjectKind::String || unreleased_.empty()) return;
  for (std::size_t i = o.first, end = std::size_t(o.first) + o.size; i < end;) {
    std::size_t k = i / kReleaseStretch, stop = std::min(end, (k + 1) * kReleaseStretch);
    std::uint32_t n = std::uint32_t(stop - i);
    if (unreleased_[k] < n) throw Error("values released twice");
    if ((unreleased_[k] -= n) == 0) {
      // The last stretch is usually partial, so its end is clipped to the values in use.
      std::size_t from = k * kReleaseStretch, to = std::min(values_.size(), from + kReleaseStretch);
      discard_pages(values_.data() + from, (to - from) * sizeof(Value));
    }
    i = stop;
  }
}

// Slot i holds member i of the class, the order that ClassInfo::find() and InstanceView rely on.
// Slots start at their type's zero, so an Int32 member reads 0 and a string member reads null
// before anything is set.
Ref Graph::add_instance(ClassId cls) {
  const ClassInfo& info = class_info(cls);
  Object o;
  o.kind = ObjectKind::Instance;
  o.inline_value = info.value_type;
  o.type = cls;
  o.size = std::uint32_t(info.members.size());
  o.first = grow_values(o.size, Value::null());
  for (std::uint32_t i = 0; i < o.size; ++i) values_[o.first + i] = zero_of(info.members[i].type);
  return push(o);
}

// The length must fit a signed 32-bit integer, and the whole text pool must stay within 32-bit
// offsets. Equal texts are not shared; each call makes a new object.
Ref Graph::add_string(std::string_view text) {
  if (text.size() > std::numeric_limits<std::int32_t>::max() ||
      text_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
    throw Error("string too long");
  Object o;
  o.kind = ObjectKind::String;
  o.first = std::uint32_t(text_.size());
  o.size = std::uint32_t(text.size());
  text_.append(text);
  return push(o);
}

Ref Graph::add_array(TypeId element, std::uint32_t length) {
  const TypeInfo& t = type(element);
  Object o;
  o.kind = ObjectKind::Array;
  o.type = element;
  o.size = length;
  o.first = grow_values(length, zero_of(t));
  return push(o);
}

// Validates the shape before anything is added, then stores the elements as one flat run: lengths
// {3, 4} give 12 values.
Ref Graph::add_array(TypeId element, ArrayShape shape, std::span<const std::int32_t> lengths,
                     std::span<const std::int32_t> lower_bounds) {
  bool offset = shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                shape == ArrayShape::RectangularOffset;
  bool rect = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
  if (lengths.empty() || lengths.size() > 32) throw Error("an array needs a rank from 1 to 32");
  if (!rect && lengths.size() != 1) throw Error("only rectangular arrays have a rank above 1");
  if (offset ? lower_bounds.size() != lengths.size() : !lower_bounds.empty())
    throw Error("lower bounds must be given exactly for the offset array shapes");
  std::uint64_t total = 1;
  for (std::int32_t n : lengths) {
    if (n < 0) throw Error("negative array length");
    total *= std::uint64_t(n);
    // Checking after every factor keeps the running product below 2^31, so the next 64-bit
    // multiplication cannot overflow. {50000, 50000} gives 2500000000 and is refused.
    if (total > std::numeric_limits<std::int32_t>::max()) throw Error("array too large");
  }
  Ref r = add_array(element, std::uint32_t(total));
  Object& o = objects_[r];
  o.shape = shape;
  // Only arrays with several dimensions or lower bounds get an entry in dims_, laid out as rank,
  // lengths, lower bounds. Lengths {3, 4} without bounds are stored as 2, 3, 4, 0, 0; the zeros
  // let readers find bounds at the same place for every shape.
  if (lengths.size() > 1 || offset) {
    o.dims = std::uint32_t(dims_.size());
    dims_.push_back(std::int32_t(lengths.size()));
    dims_.insert(dims_.end(), lengths.begin(), lengths.end());
    if (offset) dims_.insert(dims_.end(), lower_bounds.begin(), lower_bounds.end());
    else dims_.insert(dims_.end(), lengths.size(), 0);
  }
  return r;
}

const Object& Graph::object(Ref r) const {
  if (r >= objects_.size()) throw Error("object " + std::to_string(r) + " does not exist");
  return objects_[r];
}

Object& Graph::object(Ref r) {
  if (r >= objects_.size()) throw Error("object " + std::to_string(r) + " does not exist");
  return objects_[r];
}

const ClassInfo& Graph::class_of(Ref r) const {
  const Object& o = object(r);
  if (o.kind != ObjectKind::Instance) throw Error(describe(*this, r) + " is not a class instance");
  return classes_[o.type];
}

std::string_view Graph::text(Ref r) const {
  const Object& o = object(r);
  if (o.kind != ObjectKind::String) throw Error(describe(*this, r) + " is not a string");
  return std::string_view(text_).substr(o.first, o.size);
}

// UINT32_MAX in dims means there is no table and the length is simply the value count. Otherwise
// the result points into dims_, just past the rank, and adding another array with a table can
// invalidate it.
ArrayDims Graph::dims(Ref r) const {
  const Object& o = object(r);
  if (o.kind != ObjectKind::Array) throw Error(describe(*this, r) + " is not an array");
  ArrayDims d;
  if (o.dims == UINT32_MAX) {
    d.single_length = std::int32_t(o.size);
    return d;
  }
  d.rank = std::size_t(dims_[o.dims]);
  d.table = dims_.data() + o.dims + 1;
  return d;
}

bool ArrayDims::has_lower_bounds() const {
  for (std::size_t i = 0; table && i < rank; ++i)
    if (table[rank + i] != 0) return true;
  return false;
}

// A string has no value slots, so it yields an empty span, and get() and set() on it fail with
// "has no slot".
std::span<Value> Graph::values(Ref r) {
  const Object& o = object(r);
  if (o.kind == ObjectKind::String) return {};
  return std::span<Value>(values_.data() + o.first, o.size);
}

std::span<const Value> Graph::values(Ref r) const {
  const Object& o = object(r);
  if (o.kind == ObjectKind::String) return {};
  return std::span<const Value>(values_.data() + o.first, o.size);
}

Value Graph::get(Ref r, std::uint32_t slot) const {
  auto v = values(r);
  if (slot >= v.size()) throw Error(describe(*this, r) + " has no slot " + std::to_string(slot));
  return v[slot];
}

// Only the slot number is checked. Whether v suits the declared type is for mismatch() to tell.
void Graph::set(Ref r, std::uint32_t slot, Value v) {
  auto vals = values(r);
  if (slot >= vals.size()) throw Error(describe(*this, r) + " has no slot " + std::to_string(slot));
  vals[slot] = v;
}

void Graph::set_root(Ref r) {
  // Called only for its range check, so a bad ref throws before root_ changes.
  object(r);
  root_ = r;
}

void Graph::reserve(std::size_t objects, std::size_t values, std::size_t text_bytes) {
  objects_.reserve(objects);
  values_.reserve(values);
  text_.reserve(text_bytes);
}

// Resolves the wanted names to slots once per class and caches the result, with -1 for a name the
// class lacks. Class ids mean something only within one graph, so a different graph empties the
// cache.
std::span<const std::int32_t> MemberIndex::slots(const Graph& g, ClassId cls) {
  if (graph_ != &g) {
    graph_ = &g;
    cache_.clear();
  }
  if (cls >= cache_.size()) cache_.resize(std::max<std::size_t>(g.class_count(), std::size_t(cls) + 1));
  std::vector<std::int32_t>& s = cache_[cls];
  if (s.size() != names_.size()) {
    // Fetched before the resize: if the id is invalid this throws while the entry is still empty,
    // and it cannot later pass for a resolved one.
    const ClassInfo& c = g.class_info(cls);
    s.resize(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) s[i] = c.find(names_[i]);
  }
  return s;
}

// Looks for a trailing '[', any commas, and ']'. "T[,]" steps back over the comma to '[' and
// matches, while a generic name ending in "]]" or "Int32]" does not.
bool is_array_name(std::string_view name) {
  if (name.empty() || name.back() != ']') return false;
  std::size_t i = name.size() - 1;
  while (i > 0 && name[i - 1] == ',') --i;
  return i > 0 && name[i - 1] == '[';
}

// Returns an empty view when v fits the declared type t, otherwise the reason. Primitives are
// handled first because null is acceptable only for the reference kinds. For classes just the kind
// of object is compared, not its class name.
std::string_view mismatch(const Graph& g, const TypeInfo& t, Value v) {
  if (t.binary == BinaryType::Primitive) {
    if (!v.is_primitive() || v.primitive() != t.primitive) return "the value does not have the declared primitive type";
    return {};
  }
  if (v.is_null()) return {};
  // A declared object may hold a primitive directly, as a boxed value; no other reference kind
  // may.
  if (v.is_primitive()) return t.binary == BinaryType::Object ? std::string_view() : "a primitive where a reference is declared";
  if (v.ref() >= g.object_count()) return "a reference to an object that does not exist";
  const Object& o = g.objects()[v.ref()];
  auto array_of = [&](BinaryType b, PrimitiveType p) {
    if (o.kind != ObjectKind::Array) return false;
    const TypeInfo& e = g.type(o.type);
    return e.binary == b && (b != BinaryType::Primitive || e.primitive == p);
  };
  switch (t.binary) {
    case BinaryType::Object: return {};
    case BinaryType::String: return o.kind == ObjectKind::String ? std::string_view() : "declared a string but refers to something else";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      if (is_array_name(t.name))
        return o.kind == ObjectKind::Array ? std::string_view() : "declared an array but refers to something else";
      return o.kind == ObjectKind::Instance ? std::string_view() : "declared a class but refers to something else";
    case BinaryType::ObjectArray:
      return array_of(BinaryType::Object, PrimitiveType::Null) ? std::string_view() : "declared object[] but refers to something else";
    case BinaryType::StringArray:
      return array_of(BinaryType::String, PrimitiveType::Null) ? std::string_view() : "declared string[] but refers to something else";
    case BinaryType::PrimitiveArray:
      return array_of(BinaryType::Primitive, t.primitive) ? std::string_view()
                                                          : "declared a primitive array but refers to something else";
    case BinaryType::Primitive: break;
  }
  return "unknown declared type";
}

// Drops objects and their data but keeps libraries, classes and types, so those ids stay valid.
// Every old Ref becomes meaningless, and the raised epoch lets holders of refs notice. populated_
// restarts because release() may have discarded pages that will be filled again.
void Graph::clear_objects() {
  objects_.clear();
  values_.clear();
  text_.clear();
  dims_.clear();
  unreleased_.clear();
  populated_ = 0;
  root_ = kNoRef;
  ++epoch_;
}

// Accepts a ref that is out of range, so error paths can name it without throwing a second error.
// An object with an id is shown with it and its offset, one without by its index, as in "object #5
// (string)".
std::string describe(const Graph& g, Ref r) {
  if (r >= g.object_count()) return "object " + std::to_string(r) + " (absent)";
  const Object& o = g.objects()[r];
  std::string s = "object ";
  s += o.id != 0 ? std::to_string(o.id) : "#" + std::to_string(r);
  switch (o.kind) {
    case ObjectKind::Instance: s += " (class " + g.class_info(o.type).name + ")"; break;
    case ObjectKind::String: s += " (string)"; break;
    case ObjectKind::Array: s += " (array)"; break;
  }
  if (o.id != 0) s += " at offset " + std::to_string(o.offset);
  return s;
}

// class_of() throws here unless r is a class instance. The view keeps a span into the graph's
// values, so it must not be used after more objects are added.
InstanceView::InstanceView(const Graph& g, Ref r) : g_(&g), ref_(r), cls_(&g.class_of(r)), values_(g.values(r)) {}

std::uint32_t InstanceView::slot(std::string_view member) const {
  int i = cls_->find(member);
  if (i < 0) throw Error(describe(*g_, ref_) + " has no member '" + std::string(member) + "'");
  return std::uint32_t(i);
}

Value InstanceView::value(std::uint32_t slot) const {
  if (slot >= values_.size()) throw Error(describe(*g_, ref_) + " has no slot " + std::to_string(slot));
  return values_[slot];
}

// Always throws. A slot beyond the member list is shown as its number instead of being used as an
// index.
void InstanceView::fail(std::uint32_t slot, std::string_view what) const {
  std::string member = slot < cls_->members.size() ? cls_->members[slot].name : std::to_string(slot);
  throw Error("member '" + member + "' of " + describe(*g_, ref_) + ": " + std::string(what));
}

// The type must match exactly, with no widening: an Int16 value read through int32() is an error.
Value InstanceView::expect(std::uint32_t slot, PrimitiveType t) const {
  Value v = value(slot);
  if (v.primitive() != t) {
    std::string got = v.is_null() ? "null" : v.is_object() ? "an object" : std::string(name_of(v.primitive()));
    fail(slot, "expected " + std::string(name_of(t)) + ", found " + got);
  }
  return v;
}

bool InstanceView::boolean(std::uint32_t slot) const { return expect(slot, PrimitiveType::Boolean).as_bool(); }
std::int32_t InstanceView::int32(std::uint32_t slot) const { return expect(slot, PrimitiveType::Int32).as_int32(); }
std::int64_t InstanceView::int64(std::uint32_t slot) const { return expect(slot, PrimitiveType::Int64).as_int64(); }
float InstanceView::single(std::uint32_t slot) const { return expect(slot, PrimitiveType::Single).as_single(); }
double InstanceView::double_(std::uint32_t slot) const { return expect(slot, PrimitiveType::Double).as_double(); }
std::uint64_t InstanceView::date_time(std::uint32_t slot) const {
  return expect(slot, PrimitiveType::DateTime).as_uint64();
}

// Null comes back as nullopt, so callers can tell it from an empty string. The view points into
// the graph's text and can be invalidated by adding a string.
std::optional<std::string_view> InstanceView::string(std::uint32_t slot) const {
  Value v = value(slot);
  if (v.is_null()) return std::nullopt;
  if (!v.is_object() || g_->object(v.ref()).kind != ObjectKind::String) fail(slot, "expected a string");
  return g_->text(v.ref());
}

// Null becomes kNoRef, which the caller must test for. The kind of object is not checked, so the
// ref may name a string or an array as well as an instance.
Ref InstanceView::object(std::uint32_t slot) const {
  Value v = value(slot);
  if (v.is_null()) return kNoRef;
  if (!v.is_object()) fail(slot, "expected an object reference");
  return v.ref();
}

}  // namespace nrbf
