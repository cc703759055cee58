/*
 * Serializes the graph in one forward pass, handing out ids as objects are met. run writes the
 * header and drains queue_; each object goes through object_record to instance, array or string,
 * and their non-primitive values go through slot. slot decides between a null, a boxed primitive,
 * a record in place and a reference to an id, and it is what queues further objects. The tables
 * ids_, meta_ and libs_ carry the state between records: an entry of 0 means not met or not
 * written yet, which works because no id is ever 0.
 */
#include "save/nrbf/writer.h"

#include "save/nrbf/bytes.h"

#include <functional>

namespace nrbf {

namespace {

// Structs are written in place at each use, so one that contains itself would recurse without end;
// this bound turns that into an Error.
constexpr int kMaxInlineDepth = 64;
// Bounds the call stack when objects are written in place. Each such object restarts the struct
// count, so at most 49 objects of 65 levels each, 3185 instance calls, can be active at once.
constexpr int kMaxInlineObjects = 48;

// Texts already written, to their ids: open addressing, no allocation per entry.
class TextIds {
 public:
  // The size is a power of two so that a mask can replace the modulo, and at least twice the
  // expected count. 100 expected texts give 256 slots, 0 give 64.
  explicit TextIds(std::size_t expected) {
    std::size_t n = 64;
    while (n < expected * 2) n *= 2;
    slots_.resize(n);
  }

  // Returns 0 when the text is absent. The probe ends at the first empty slot, and add keeps at
  // least half of them empty, so it terminates. The stored hash spares most text comparisons.
  std::int32_t find(std::string_view text, std::size_t hash, const Graph& g) const {
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.id == 0) return 0;
      if (s.hash == hash && g.text(s.ref) == text) return s.id;
    }
  }

  // Does not look for duplicates, so find must have returned 0 first. A table of 64 slots takes 32
  // entries and doubles on the 33rd.
  void add(std::size_t hash, Ref r, std::int32_t id) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    place({hash, r, id});
    ++used_;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    Ref ref = 0;
    std::int32_t id = 0;  // 0: empty
  };
  void place(Slot s) {
    std::size_t i = s.hash & (slots_.size() - 1);
    while (slots_[i].id != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = s;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    // After the swap old holds the previous entries. Each is placed anew from its stored hash,
    // because the wider mask can change its position; used_ stays the same.
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.id != 0) place(s);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The common declared-type checks without a call; mismatch() explains the rest.
bool fits(const Graph& g, const TypeInfo& t, const Object& o) {
  switch (t.binary) {
    case BinaryType::Object: return true;
    case BinaryType::String: return o.kind == ObjectKind::String;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      // Arrays can also be declared by a class name that spells an array, so the name decides
      // which kind of object fits. Which class an instance has is not compared here.
      if (o.kind == ObjectKind::Instance) return !is_array_name(t.name);
      return o.kind == ObjectKind::Array && is_array_name(t.name);
    default: {
      if (o.kind != ObjectKind::Array) return false;
      const TypeInfo& e = g.type(o.type);
      if (t.binary == BinaryType::PrimitiveArray) return e.binary == BinaryType::Primitive && e.primitive == t.primitive;
      return e.binary == (t.binary == BinaryType::StringArray ? BinaryType::String : BinaryType::Object);
    }
  }
}

class Writer {
 public:
  Writer(const Graph& g, std::vector<std::uint8_t>& out, const WriteOptions& opts)
      : g_(g),
        w_(out),
        opts_(opts),
        ids_(g.object_count(), 0),
        meta_(g.class_count(), 0),
        libs_(g.library_count(), 0),
        texts_(opts.share_equal_strings ? g.object_count() / 4 : 0) {}

  void run();

 private:
  // Objects and libraries draw from this one sequence, so their ids never collide. INT32_MAX
  // itself is not handed out, which keeps the increment from overflowing.
  std::int32_t new_id() {
    if (next_id_ == INT32_MAX) throw Error("too many objects for 32-bit ids");
    return next_id_++;
  }
  void library(LibraryId lib);
  void libraries_of(const TypeInfo& t) {
    if (t.binary == BinaryType::Class) library(t.library);
  }
  void type_details(const TypeInfo& t);
  void object_record(Ref r, std::int32_t id, int depth);
  void instance(Ref r, std::int32_t id, int depth);
  void array(Ref r, std::int32_t id, int depth);
  void string(Ref r, std::int32_t id);
  void slot(const TypeInfo& t, Value v, Ref owner, std::uint32_t index, int depth);
  void raw(PrimitiveType p, Value v, Ref owner, std::uint32_t index);
  [[noreturn]] void fail(Ref owner, std::uint32_t index, std::string_view why) const;

  const Graph& g_;
  ByteWriter w_;
  const WriteOptions& opts_;
  std::vector<std::int32_t> ids_;   // per object: its id once met (strings and referenced objects)
  std::vector<std::int32_t> meta_;  // per class: id of the object that carries its metadata
  std::vector<std::int32_t> libs_;  // per library: its id once written
  TextIds texts_;
  std::vector<Ref> queue_;
  std::int32_t next_id_ = 1;
  // Structs count down from -1, apart from the positive ids. Nothing refers back to a struct,
  // except that meta_ may hold its id if it was the first of its class.
  std::int32_t next_inline_id_ = -1;
  int inline_objects_ = 0;  // objects being written in place of their first reference
};

void Writer::run() {
  Ref root = g_.root();
  if (root == kNoRef) throw Error("the graph has no root");
  // slot checks the other string objects before writing them, but the root does not pass through
  // slot.
  if (g_.objects()[root].kind == ObjectKind::String && !valid_utf8(g_.text(root)))
    throw Error(describe(g_, root) + " is not valid UTF-8");
  ids_[root] = new_id();
  w_.u8(std::uint8_t(RecordType::SerializedStreamHeader));
  w_.i32(ids_[root]);
  w_.i32(-1);
  w_.i32(1);
  w_.i32(0);
  // object_record may append to queue_ while the loop below runs, so the loop goes by index and
  // rereads the size. Everything queued already has its id.
  queue_.push_back(root);
  // Objects met by reference are written after the one that refers to them, in the order met.
  for (std::size_t head = 0; head < queue_.size(); ++head) object_record(queue_[head], ids_[queue_[head]], 0);
  w_.u8(std::uint8_t(RecordType::MessageEnd));
  w_.finish();
}

void Writer::fail(Ref owner, std::uint32_t index, std::string_view why) const {
  const Object& o = g_.objects()[owner];
  std::string where = o.kind == ObjectKind::Instance && index < g_.class_info(o.type).members.size()
                          ? "member '" + g_.class_info(o.type).members[index].name + "'"
                          : "element " + std::to_string(index);
  throw Error(where + " of " + describe(g_, owner) + ": " + std::string(why));
}

void Writer::library(LibraryId lib) {
  // Repeated calls write nothing more, so callers need not track which libraries are out. The
  // system library has no record at all.
  if (lib == kSystemLibrary || libs_.at(lib) != 0) return;
  libs_[lib] = new_id();
  w_.u8(std::uint8_t(RecordType::BinaryLibrary));
  w_.i32(libs_[lib]);
  w_.lps(g_.library_name(lib));
}

// Writes only what the type byte leaves open; strings, objects and their arrays add nothing. For a
// Class the library must have been written already, or its id here would still be 0.
void Writer::type_details(const TypeInfo& t) {
  switch (t.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      if (!is_value_primitive(t.primitive)) throw Error("a declared type names primitive " + std::to_string(unsigned(t.primitive)));
      w_.u8(std::uint8_t(t.primitive));
      break;
    case BinaryType::SystemClass: w_.lps(t.name); break;
    case BinaryType::Class:
      w_.lps(t.name);
      w_.i32(libs_.at(t.library));
      break;
    default: break;
  }
}

void Writer::object_record(Ref r, std::int32_t id, int depth) {
  switch (g_.objects()[r].kind) {
    case ObjectKind::Instance: instance(r, id, depth); break;
    case ObjectKind::Array: array(r, id, depth); break;
    case ObjectKind::String: string(r, id); break;
  }
}

// Does not check the text: run and slot validate it before the record is begun.
void Writer::string(Ref r, std::int32_t id) {
  std::string_view text = g_.text(r);
  w_.u8(std::uint8_t(RecordType::BinaryObjectString));
  w_.i32(id);
  w_.lps(text);
}

void Writer::instance(Ref r, std::int32_t id, int depth) {
  const Object& o = g_.objects()[r];
  const ClassInfo& c = g_.class_info(o.type);
  if (meta_[o.type] != 0) {
    w_.u8(std::uint8_t(RecordType::ClassWithId));
    w_.i32(id);
    w_.i32(meta_[o.type]);
  } else {
    // Libraries come before the record that names them.
    library(c.library);
    for (const Member& m : c.members) libraries_of(m.type);
    bool system = c.library == kSystemLibrary;
    w_.u8(std::uint8_t(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
    w_.i32(id);
    w_.lps(c.name);
    w_.i32(std::int32_t(c.members.size()));
    // The format wants columns, not one member at a time. For an Int32 a and a String b: both
    // names, then both type bytes, then the details, which only a has.
    for (const Member& m : c.members) w_.lps(m.name);
    for (const Member& m : c.members) w_.u8(std::uint8_t(m.type.binary));
    for (const Member& m : c.members) type_details(m.type);
    if (!system) w_.i32(libs_[c.library]);
    // Must be set before the values are written: a member of the same class written in place
    // already needs ClassWithId to point at this record.
    meta_[o.type] = id;
  }
  auto values = g_.values(r);
  for (std::uint32_t i = 0; i < values.size(); ++i) {
    const TypeInfo& t = c.members[i].type;
    // A declared primitive is bare bytes with no record type in front, so it bypasses slot.
    if (t.binary == BinaryType::Primitive) raw(t.primitive, values[i], r, i);
    else slot(t, values[i], r, i, depth);
  }
}

void Writer::array(Ref r, std::int32_t id, int depth) {
  const Object& o = g_.objects()[r];
  const TypeInfo& e = g_.type(o.type);
  ArrayDims d = g_.dims(r);
  auto values = g_.values(r);
  // The short records hold only a length, so they serve one-dimensional arrays without lower
  // bounds. Arrays of classes or of arrays take BinaryArray even then, as their element type needs
  // more detail.
  bool simple = o.shape == ArrayShape::Single && d.rank == 1;
  if (simple && (e.binary == BinaryType::Primitive || e.binary == BinaryType::String || e.binary == BinaryType::Object)) {
    RecordType rt = e.binary == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                    : e.binary == BinaryType::String  ? RecordType::ArraySingleString
                                                      : RecordType::ArraySingleObject;
    w_.u8(std::uint8_t(rt));
    w_.i32(id);
    w_.i32(std::int32_t(values.size()));
    if (rt == RecordType::ArraySinglePrimitive) {
      if (!is_value_primitive(e.primitive)) throw Error(describe(g_, r) + " has an invalid element type");
      w_.u8(std::uint8_t(e.primitive));
    }
  } else {
    libraries_of(e);
    w_.u8(std::uint8_t(RecordType::BinaryArray));
    w_.i32(id);
    w_.u8(std::uint8_t(o.shape));
    w_.i32(std::int32_t(d.rank));
    for (std::size_t i = 0; i < d.rank; ++i) w_.i32(d.length(i));
    // Only the offset shapes carry lower bounds; in other shapes a reader would take these bytes
    // for the element type.
    if (o.shape == ArrayShape::SingleOffset || o.shape == ArrayShape::JaggedOffset ||
        o.shape == ArrayShape::RectangularOffset)
      for (std::size_t i = 0; i < d.rank; ++i) w_.i32(d.lower_bound(i));
    w_.u8(std::uint8_t(e.binary));
    type_details(e);
  }
  if (e.binary == BinaryType::Primitive) {
    for (std::uint32_t i = 0; i < values.size(); ++i) raw(e.primitive, values[i], r, i);
    return;
  }
  for (std::uint32_t i = 0; i < values.size();) {
    if (!values[i].is_null()) {
      slot(e, values[i], r, i, depth);
      ++i;
      continue;
    }
    // One null costs 1 byte, a run of 2 to 255 costs 2 and a longer one 5, so 300 nulls take 5
    // bytes instead of 300. Members of an instance do not use runs.
    std::uint32_t run = 1;
    while (i + run < values.size() && values[i + run].is_null()) ++run;
    if (run == 1) {
      w_.u8(std::uint8_t(RecordType::ObjectNull));
    } else if (run < 256) {
      w_.u8(std::uint8_t(RecordType::ObjectNullMultiple256));
      w_.u8(std::uint8_t(run));
    } else {
      w_.u8(std::uint8_t(RecordType::ObjectNullMultiple));
      w_.i32(std::int32_t(run));
    }
    i += run;
  }
}

void Writer::slot(const TypeInfo& t, Value v, Ref owner, std::uint32_t index, int depth) {
  if (v.is_null()) {
    w_.u8(std::uint8_t(RecordType::ObjectNull));
    return;
  }
  if (v.is_primitive()) {
    // A boxed primitive carries its own type byte, which only a slot declared as Object leaves
    // room for.
    if (t.binary != BinaryType::Object) fail(owner, index, mismatch(g_, t, v));
    w_.u8(std::uint8_t(RecordType::MemberPrimitiveTyped));
    w_.u8(std::uint8_t(v.primitive()));
    raw(v.primitive(), v, owner, index);
    return;
  }
  Ref r = v.ref();
  // The bound is checked before the reference is used as an index.
  if (r >= g_.object_count()) fail(owner, index, mismatch(g_, t, v));
  const Object& o = g_.objects()[r];
  if (!fits(g_, t, o)) fail(owner, index, mismatch(g_, t, v));
  if (o.kind == ObjectKind::String) {
    if (ids_[r] == 0) {
      std::string_view text = g_.text(r);
      std::size_t hash = 0;
      if (opts_.share_equal_strings) {
        hash = std::hash<std::string_view>()(text);
        // A hit gives this string object the id of the equal one written earlier, so it gets no
        // record of its own and later uses skip the hashing.
        ids_[r] = texts_.find(text, hash, g_);
      }
      if (ids_[r] == 0) {
        // A text found in texts_ needs no check, since its bytes equal those of one that passed.
        if (!valid_utf8(text)) fail(owner, index, "the string is not valid UTF-8");
        ids_[r] = new_id();
        if (opts_.share_equal_strings) texts_.add(hash, r, ids_[r]);
        string(r, ids_[r]);
        return;
      }
    }
  } else if (o.kind == ObjectKind::Instance && o.inline_value) {
    if (depth >= kMaxInlineDepth) fail(owner, index, "structs nest deeper than 64 (a struct that contains itself?)");
    if (next_inline_id_ == INT32_MIN) throw Error("too many structs for 32-bit ids");
    // ids_ is left alone on purpose: a struct used in two slots is written twice, each time under
    // a new id.
    instance(r, next_inline_id_--, depth + 1);
    return;
  } else if (ids_[r] == 0) {
    // The id is set before the object is written. If A holds B and B points back to A, B finds A's
    // id and writes a reference instead of recursing.
    ids_[r] = new_id();
    if (opts_.inline_first_use && o.kind == ObjectKind::Instance && inline_objects_ < kMaxInlineObjects) {
      // Its structs start their own nesting count: an object is written once, so a cycle
      // through references cannot recurse.
      ++inline_objects_;
      object_record(r, ids_[r], 0);
      --inline_objects_;
      return;
    }
    queue_.push_back(r);
  }
  // Reached by objects written earlier, objects just queued and strings whose text is already out.
  w_.u8(std::uint8_t(RecordType::MemberReference));
  w_.i32(ids_[r]);
}

void Writer::raw(PrimitiveType p, Value v, Ref owner, std::uint32_t index) {
  // There is no conversion: an Int32 value in an Int64 member is an error, since the width written
  // must match the declared type.
  if (v.primitive() != p) fail(owner, index, "the value does not have the declared primitive type");
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: w_.u8(std::uint8_t(v.bits())); break;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: w_.put(std::uint16_t(v.bits())); break;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: w_.put(std::uint32_t(v.bits())); break;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: w_.u64(v.bits()); break;
    case PrimitiveType::DateTime:
      // The limit applies to the ticks alone, while all the bits of the value are written.
      if (v.ticks() > kDateTimeMaxTicks) fail(owner, index, "DateTime past the year 9999");
      w_.u64(v.bits());
      break;
    case PrimitiveType::Char: {
      std::uint64_t c = v.bits();
      if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) fail(owner, index, "a Char outside the UTF-16 unit range");
      // A Char is written as UTF-8 of one to three bytes, and a surrogate has no such form. U+00E9
      // becomes C3 A9, U+9053 becomes E9 81 93.
      if (c < 0x80) {
        w_.u8(std::uint8_t(c));
      } else if (c < 0x800) {
        w_.u8(std::uint8_t(0xC0 | (c >> 6)));
        w_.u8(std::uint8_t(0x80 | (c & 0x3F)));
      } else {
        w_.u8(std::uint8_t(0xE0 | (c >> 12)));
        w_.u8(std::uint8_t(0x80 | ((c >> 6) & 0x3F)));
        w_.u8(std::uint8_t(0x80 | (c & 0x3F)));
      }
      break;
    }
    case PrimitiveType::Decimal: {
      // The value refers to a string object, but its text goes out bare, without a string record
      // or an id.
      Ref text = v.ref();
      if (text >= g_.object_count() || g_.objects()[text].kind != ObjectKind::String)
        fail(owner, index, "a Decimal whose text is not a string object");
      w_.lps(g_.text(text));
      break;
    }
    default: fail(owner, index, "invalid primitive type");
  }
}

}  // namespace

// Each call builds a new Writer, so ids start at 1 and no state passes between calls.
void write(const Graph& g, std::vector<std::uint8_t>& out, const WriteOptions& options) {
  Writer(g, out, options).run();
}

std::vector<std::uint8_t> write(const Graph& g, const WriteOptions& options) {
  std::vector<std::uint8_t> out;
  write(g, out, options);
  return out;
}

}  // namespace nrbf
