/*
 * Decodes a .NET binary serialization stream into a Graph in one forward pass, then links and
 * checks it. read() makes a Parser and calls run(), which alternates between top-level records and
 * step(), the reader of the innermost open object. Nesting does not recurse: a record that begins
 * an object adds it to the graph, pushes a Frame for its unread slots and returns, so depth costs
 * heap rather than call stack. References wait in pending_ until MessageEnd, because they may name
 * objects further on; resolve() then fills them in, and check_types() compares the slots with
 * their declared types.
 */
#include "save/nrbf/reader.h"

#include "save/nrbf/bytes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace nrbf {

namespace {

// The records that begin an object (as opposed to a library, a null, a reference or a primitive).
bool opens_object(RecordType rt) {
  switch (rt) {
    case RecordType::ClassWithId:
    // The two kinds without member types count as openers too, so that read_object_record can
    // reject them with a message of its own.
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return true;
    default: return false;
  }
}

// Object ids of the file mapped to graph objects. .NET numbers objects from 1 upwards, so a
// dense table serves nearly every id; it never grows past the input size.
class IdTable {
 public:
  // Ids below dense_limit live in the vector, larger ones in the map, so one huge id cannot force
  // a huge allocation. With a limit of 1001, id 1000 is dense and id 5000 goes to the map.
  explicit IdTable(std::size_t dense_limit) : limit_(dense_limit) {}

  Ref find(std::int32_t id) const {
    if (id <= 0) return kNoRef;
    // An id below the limit but past the current vector falls through to the map and misses there,
    // since insert puts only ids at or above the limit into it.
    if (std::size_t(id) < dense_.size()) return dense_[std::size_t(id)];
    auto it = sparse_.find(id);
    return it == sparse_.end() ? kNoRef : it->second;
  }

  // False when the id is taken.
  bool insert(std::int32_t id, Ref r) {
    std::size_t i = std::size_t(id);
    if (i < limit_) {
      // Growth at least doubles, so ids arriving in order stay cheap: at size 8, id 8 grows the
      // table to 16, while id 100 grows it to 101. Capping at limit_ still leaves room for i,
      // which is below it. New entries are kNoRef, the mark of a free id.
      if (i >= dense_.size()) dense_.resize(std::min(limit_, std::max(i + 1, dense_.size() * 2)), kNoRef);
      if (dense_[i] != kNoRef) return false;
      dense_[i] = r;
      return true;
    }
    return sparse_.emplace(id, r).second;
  }

 private:
  std::size_t limit_;
  std::vector<Ref> dense_;
  std::unordered_map<std::int32_t, Ref> sparse_;
};

// Looks at length (1 to 64) and alphabet only; the order of digits, signs, points and exponents is
// not examined.
bool is_decimal_text(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  return true;
}

}  // namespace

// One parse of one input. run() moves the graph out at the end, so a Parser serves for a single
// call.
class Parser {
 public:
  // The slot budget exists because a five-byte run of nulls can fill an array of any length, so
  // input size alone does not bound array memory. By default a 1000-byte file may use 4000 +
  // 1048576 = 1052576 non-primitive array slots in total; a nonzero max_array_slots replaces that
  // figure.
  Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : c_(bytes),
        opts_(options),
        ids_(bytes.size() + 1),
        slots_left_(options.max_array_slots ? options.max_array_slots : 4 * bytes.size() + (1u << 20)) {}

  Graph run();

 private:
  // An object whose reference-typed slots are still being read.
  struct Frame {
    // The frame holds indexes, not pointers, because nested objects grow the value pool and may
    // move it.
    std::uint32_t first;  // first value index
    std::uint32_t next;   // slots done
    std::uint32_t end;    // slot count
    std::uint32_t type;   // ClassId (instance) or TypeId (array elements)
    bool array;
  };
  // A slot waiting for its object: the index in the value pool, the id it names, and the offset of
  // the reference record for the error message.
  struct Pending {
    std::uint32_t value;
    std::int32_t id;
    std::size_t offset;
  };

  [[noreturn]] void fail(std::size_t at, const std::string& why) const { throw Error(at, why); }

  void read_header();
  void step();
  void read_value_record(Frame f, std::size_t frame_index);
  Ref read_object_record(RecordType rt, std::size_t at);
  void read_library(std::size_t at);
  ClassId read_class(bool system, std::int32_t id, std::size_t at);
  TypeInfo read_type_info(BinaryType b, const char* what);
  BinaryType read_binary_type(const char* what);
  PrimitiveType read_primitive_type(const char* what);
  LibraryId library_for(std::int32_t file_id, std::size_t at) const;
  Ref new_instance(ClassId cls, std::int32_t id, std::size_t at);
  Ref new_array(TypeId elem, ArrayShape shape, std::span<const std::int32_t> lengths,
                std::span<const std::int32_t> lower, std::uint64_t total, std::int32_t id, std::size_t at);
  Ref read_string(std::size_t at);
  Ref read_binary_array(std::size_t at);
  Ref read_single_array(RecordType rt, std::size_t at);
  void read_primitives(std::uint32_t first, std::uint32_t count, PrimitiveType p);
  Value read_primitive(PrimitiveType p);
  void enroll(std::int32_t id, Ref r, std::size_t at);
  TypeId basic_type(BinaryType b, PrimitiveType p);
  void resolve();
  void check_types() const;

  Cursor c_;
  // Held by reference, so the options must outlive the parser.
  const ReadOptions& opts_;
  Graph g_;
  std::vector<Frame> stack_;
  IdTable ids_;
  std::unordered_map<std::int32_t, ClassId> inline_meta_;  // metadata under non-positive ids
  std::unordered_map<std::int32_t, LibraryId> libs_;
  std::vector<Pending> pending_;
  // Shared by all non-primitive arrays of the input; new_array draws it down.
  std::size_t slots_left_;
  std::int32_t root_id_ = 0;
  std::array<TypeId, 20> basic_{};
  std::vector<std::int32_t> dims_scratch_;
};

Graph Parser::run() {
  // Zero is a valid TypeId, so the empty mark has to be set explicitly.
  basic_.fill(UINT32_MAX);
  // Save files hold about one value per 4 bytes and one object per 30 to 80; reserving that
  // saves regrowing the pools, and stays proportional to the input. Not capped: regrowing a
  // pool of a big save holds it twice for a moment, the worst of a load's memory, while what
  // is reserved and never written costs no memory.
  std::size_t n = c_.left();
  g_.reserve(n / 24, n / 4, n / 4);
  read_header();
  for (;;) {
    // While an object is open, the next byte belongs to it. A MessageEnd met there goes to
    // read_value_record and fails, so a graph with unfilled objects cannot end normally.
    if (!stack_.empty()) {
      step();
      continue;
    }
    std::size_t at = c_.offset();
    auto rt = RecordType(c_.u8("a record"));
    if (rt == RecordType::MessageEnd) break;
    if (rt == RecordType::BinaryLibrary) {
      read_library(at);
      continue;
    }
    if (!opens_object(rt))
      fail(at, "record type " + std::to_string(unsigned(rt)) + " (" + std::string(name_of(rt)) +
                   ") cannot stand at the top level");
    read_object_record(rt, at);
  }
  // Linking comes before check_types: until then a slot with a pending reference holds null, and
  // the check would judge that null instead of the object.
  resolve();
  Ref root = ids_.find(root_id_);
  // Offset 1 is where the root id stands, right after the header's type byte.
  if (root == kNoRef) fail(1, "the root object id " + std::to_string(root_id_) + " is never defined");
  g_.root_ = root;
  check_types();
  return std::move(g_);
}

// Reads the fixed 17 bytes: a type byte of 0 and four 32-bit integers. A root id of zero or less
// is refused at once, since IdTable finds positive ids only.
void Parser::read_header() {
  std::size_t at = c_.offset();
  if (c_.u8("the header") != 0) fail(at, "not a serialized stream: the first record is not a header");
  root_id_ = c_.i32("the header");
  c_.i32("the header");  // header id, unused by every writer
  std::int32_t major = c_.i32("the header");
  std::int32_t minor = c_.i32("the header");
  if (major != 1 || minor != 0)
    fail(at, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  if (root_id_ <= 0) fail(at + 1, "the root id " + std::to_string(root_id_) + " is not positive");
}

// Reads the next slot(s) of the innermost open object.
void Parser::step() {
  // For members int, int, string, int with a plain string record, the first step reads both ints
  // and the string, the second reads the last int, and the third pops the frame. Had the third
  // member been an inline object with members, its frame would be worked off before the last int.
  std::size_t fi = stack_.size() - 1;
  Frame f = stack_[fi];
  if (f.next == f.end) {
    stack_.pop_back();
    return;
  }
  if (!f.array) {
    // Runs of primitive members are read in place; they need no record.
    const auto& members = g_.classes_[f.type].members;
    while (f.next < f.end && members[f.next].type.binary == BinaryType::Primitive) {
      g_.values_[f.first + f.next] = read_primitive(members[f.next].type.primitive);
      ++f.next;
    }
    // f is a copy, so progress must be written back before read_value_record, which may return
    // without advancing.
    stack_[fi].next = f.next;
    if (f.next == f.end) return;
  }
  read_value_record(f, fi);
}

// Fills one slot, or several for a run of nulls, from a record. The frame comes by value because
// an inline object may push onto stack_ and move it; changes go through stack_[fi].
void Parser::read_value_record(Frame f, std::size_t fi) {
  std::size_t at = c_.offset();
  std::uint32_t slot = f.first + f.next;
  auto rt = RecordType(c_.u8("a member value"));
  if (opens_object(rt)) {
    // Advance first: the inline object may open a frame of its own above this one.
    stack_[fi].next = f.next + 1;
    Ref r = read_object_record(rt, at);
    // The object may still lack its members here, but its Ref is already final. slot is an
    // absolute index, so it stays right even if the pool has moved.
    g_.values_[slot] = Value::object(r);
    return;
  }
  switch (rt) {
    // A library may be defined just before the value that needs it. next stays put, so the
    // following step reads the same slot again.
    case RecordType::BinaryLibrary: read_library(at); return;
    // The slot has been null since the object was created, so moving on is enough.
    case RecordType::ObjectNull: stack_[fi].next = f.next + 1; return;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple: {
      if (!f.array) fail(at, "a run of nulls stands for a class member; runs only occur in arrays");
      std::int64_t n = rt == RecordType::ObjectNullMultiple256 ? c_.u8("a null count") : c_.i32("a null count");
      // step() has popped finished frames, so at least one slot is left. In a 10-element array
      // with 4 done, runs of 1 to 6 are accepted; refusing 0 means that each run makes progress.
      if (n < 1 || n > std::int64_t(f.end - f.next))
        fail(at, "a run of " + std::to_string(n) + " nulls where " + std::to_string(f.end - f.next) +
                     " array elements are left");
      stack_[fi].next = f.next + std::uint32_t(n);
      return;
    }
    case RecordType::MemberReference: {
      std::int32_t id = c_.i32("a reference");
      if (id <= 0) fail(at, "reference to object id " + std::to_string(id) + ", which cannot be referenced");
      // Backward references are queued as well, so resolve() is the one place that turns
      // referenced ids into Refs.
      pending_.push_back({slot, id, at});
      stack_[fi].next = f.next + 1;
      return;
    }
    case RecordType::MemberPrimitiveTyped: {
      // A boxed primitive names its own type. Whether the slot's declared type allows it is left
      // to check_types.
      PrimitiveType p = read_primitive_type("a typed primitive");
      Value v = read_primitive(p);
      g_.values_[slot] = v;
      stack_[fi].next = f.next + 1;
      return;
    }
    default:
      fail(at, "record type " + std::to_string(unsigned(rt)) + " (" + std::string(name_of(rt)) +
                   ") cannot stand for a value");
  }
}

// Callers pass only kinds that opens_object accepts, which leaves the three ArraySingle kinds for
// the default case. The result may be an object whose slots are still to be read from its frame.
Ref Parser::read_object_record(RecordType rt, std::size_t at) {
  switch (rt) {
    case RecordType::ClassWithId: {
      std::int32_t id = c_.i32("ClassWithId");
      std::int32_t meta = c_.i32("ClassWithId");
      ClassId cls;
      // A positive metadata id names an earlier object whose class is reused: if object 5 came
      // with a full class record, ClassWithId 9 with metadata 5 takes the class of 5. Zero and
      // negative ids are not in ids_, so they are looked up in inline_meta_.
      if (meta > 0) {
        Ref m = ids_.find(meta);
        if (m == kNoRef) fail(at, "class metadata of object id " + std::to_string(meta) + ", which is not defined before");
        const Object& o = g_.objects_[m];
        if (o.kind != ObjectKind::Instance)
          fail(at, "class metadata of object id " + std::to_string(meta) + ", which is not a class instance");
        // Copied out now, because new_instance pushes to objects_ and may leave o dangling.
        cls = o.type;
      } else {
        auto it = inline_meta_.find(meta);
        if (it == inline_meta_.end())
          fail(at, "class metadata of object id " + std::to_string(meta) + ", which is not defined before");
        cls = it->second;
      }
      return new_instance(cls, id, at);
    }
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
      fail(at, std::string(name_of(rt)) + " records carry no member types, which this reader needs");
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: {
      std::int32_t id = c_.i32("a class record");
      ClassId cls = read_class(rt == RecordType::SystemClassWithMembersAndTypes, id, at);
      return new_instance(cls, id, at);
    }
    case RecordType::BinaryObjectString: return read_string(at);
    case RecordType::BinaryArray: return read_binary_array(at);
    default: return read_single_array(rt, at);
  }
}

// Maps the file's library id to the graph's. Two file ids with the same name share one graph
// library, but defining one file id twice is an error.
void Parser::read_library(std::size_t at) {
  std::int32_t id = c_.i32("BinaryLibrary");
  std::string_view name = c_.lps("a library name");
  if (libs_.count(id)) fail(at, "library id " + std::to_string(id) + " is defined twice");
  libs_.emplace(id, g_.add_library(name));
}

LibraryId Parser::library_for(std::int32_t file_id, std::size_t at) const {
  if (auto it = libs_.find(file_id); it != libs_.end()) return it->second;
  fail(at, "library id " + std::to_string(file_id) + " is not defined before its use");
}

BinaryType Parser::read_binary_type(const char* what) {
  std::size_t at = c_.offset();
  std::uint8_t b = c_.u8(what);
  if (b > 7) fail(at, "unknown binary type " + std::to_string(b) + " in " + what);
  return BinaryType(b);
}

// basic_type uses the result as an index into basic_, so the check has to happen here, before the
// value goes further.
PrimitiveType Parser::read_primitive_type(const char* what) {
  std::size_t at = c_.offset();
  auto p = PrimitiveType(c_.u8(what));
  if (!is_value_primitive(p)) fail(at, "invalid primitive type " + std::to_string(unsigned(p)) + " in " + what);
  return p;
}

// Reads what follows a type byte: one more byte for primitives and primitive arrays, a name for
// system classes, a name and a library id for other classes, and nothing for the rest.
TypeInfo Parser::read_type_info(BinaryType b, const char* what) {
  TypeInfo t;
  t.binary = b;
  switch (b) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: t.primitive = read_primitive_type(what); break;
    case BinaryType::SystemClass: t.name = c_.lps(what); break;
    case BinaryType::Class: {
      t.name = c_.lps(what);
      std::size_t at = c_.offset();
      t.library = library_for(c_.i32(what), at);
      break;
    }
    default: break;
  }
  return t;
}

ClassId Parser::read_class(bool system, std::int32_t id, std::size_t at) {
  ClassInfo info;
  info.name = c_.lps("a class name");
  // Asked before the members are read. ClassWithId does not ask again, as it can only reuse a
  // class that passed here.
  if (opts_.accept_class && !opts_.accept_class(info.name)) fail(at, "class '" + info.name + "' is not accepted");
  std::size_t count_at = c_.offset();
  std::int32_t count = c_.i32("a member count");
  // Each member needs at least a name byte, a type byte and a value byte.
  if (count < 0 || std::size_t(count) > c_.left() / 3)
    fail(count_at, "class '" + info.name + "' claims " + std::to_string(count) + " members with " +
                       std::to_string(c_.left()) + " bytes left");
  // The count was bounded first, so a false one cannot demand a huge vector: with 30 bytes left,
  // 10 members pass and 11 fail.
  info.members.resize(std::size_t(count));
  // The format stores columns, not members: all names, then all type bytes, then the details of
  // those types that have any. The three loops therefore cannot be merged.
  for (auto& m : info.members) m.name = c_.lps("a member name");
  for (auto& m : info.members) m.type.binary = read_binary_type("member types");
  for (auto& m : info.members) m.type = read_type_info(m.type.binary, "member type details");
  if (!system) {
    std::size_t lib_at = c_.offset();
    info.library = library_for(c_.i32("a class record"), lib_at);
  }
  info.value_type = id <= 0;
  // Each class record gets its own ClassId, even for a name seen before, so two records of one
  // class may list different members.
  g_.classes_.push_back(std::move(info));
  auto cls = ClassId(g_.classes_.size() - 1);
  // A later record under the same non-positive id replaces the earlier one for the ClassWithId
  // records that follow.
  if (id <= 0) inline_meta_[id] = cls;
  return cls;
}

// Runs before the object's members are read, which nested metadata relies on: in a linked list,
// node 2 may sit inside node 1 and name 1 as its class metadata. Non-positive ids are stored in
// the object but not registered, so they may repeat. Offsets past 32 bits are clamped.
void Parser::enroll(std::int32_t id, Ref r, std::size_t at) {
  g_.objects_[r].id = id;
  g_.objects_[r].offset = std::uint32_t(std::min<std::size_t>(at, UINT32_MAX));
  if (id > 0 && !ids_.insert(id, r)) fail(at, "object id " + std::to_string(id) + " is defined twice");
}

Ref Parser::new_instance(ClassId cls, std::int32_t id, std::size_t at) {
  const ClassInfo& info = g_.classes_[cls];
  std::size_t n = info.members.size();
  // Runs of nulls are barred from class members, so each member takes at least one byte and the
  // input left bounds n.
  if (n > c_.left())
    fail(at, "an object of class '" + info.name + "' needs " + std::to_string(n) + " member values but " +
                 std::to_string(c_.left()) + " bytes are left");
  Object o;
  o.kind = ObjectKind::Instance;
  o.inline_value = id <= 0;
  o.type = cls;
  o.size = std::uint32_t(n);
  o.first = g_.grow_values(n, Value::null());
  Ref r = g_.push(o);
  enroll(id, r, at);
  if (n) stack_.push_back({o.first, 0, o.size, cls, false});
  return r;
}

Ref Parser::read_string(std::size_t at) {
  std::int32_t id = c_.i32("BinaryObjectString");
  std::string_view text = c_.lps("a string", !opts_.repaired_strings);
  Ref r;
  // When a repair counter is given, lps is called with false and the text is checked here instead;
  // bad UTF-8 is then repaired and counted rather than refused.
  if (opts_.repaired_strings && !valid_utf8(text)) {
    ++*opts_.repaired_strings;
    r = g_.add_string(repair_utf8(text));
  } else {
    r = g_.add_string(text);
  }
  enroll(id, r, at);
  return r;
}

TypeId Parser::basic_type(BinaryType b, PrimitiveType p) {
  // Entry 0 is for String, entry 19 for Object, and a primitive uses its own type number. Any
  // other binary type would land on 19 too, so callers must pass only these three.
  std::size_t i = b == BinaryType::Primitive ? std::size_t(p) : b == BinaryType::String ? 0 : 19;
  if (basic_[i] == UINT32_MAX) {
    TypeInfo t;
    t.binary = b;
    t.primitive = b == BinaryType::Primitive ? p : PrimitiveType::Null;
    basic_[i] = g_.intern(t);
  }
  return basic_[i];
}

// Checks the size before allocating, adds the array, then reads primitive elements at once or
// opens a frame for the others. total must be the product of lengths and at most 2^31-1, which
// keeps total * least within 64 bits.
Ref Parser::new_array(TypeId elem, ArrayShape shape, std::span<const std::int32_t> lengths,
                      std::span<const std::int32_t> lower, std::uint64_t total, std::int32_t id, std::size_t at) {
  const TypeInfo& t = g_.types_[elem];
  bool raw = t.binary == BinaryType::Primitive;
  if (raw) {
    // Types without a fixed size count as one byte per element, the least they can take. 1000
    // Int32 values need 4000 bytes left.
    std::uint64_t least = std::uint64_t(std::max(1, primitive_size(t.primitive)));
    if (total * least > c_.left())
      fail(at, "an array of " + std::to_string(total) + " " + std::string(name_of(t.primitive)) + " values with " +
                   std::to_string(c_.left()) + " bytes left");
  } else {
    if (total > slots_left_)
      fail(at, "an array of " + std::to_string(total) + " elements exceeds what " + std::to_string(c_.left()) +
                   " bytes left can hold");
    slots_left_ -= total;
  }
  // Only a plain one-dimensional array takes the short form; the other shapes keep their shape,
  // lengths and lower bounds.
  Ref r = shape == ArrayShape::Single && lengths.size() == 1 ? g_.add_array(elem, std::uint32_t(total))
                                                             : g_.add_array(elem, shape, lengths, lower);
  enroll(id, r, at);
  // Looked up after the array was added, since adding may move objects_. first and size are passed
  // on by value, because a Decimal element adds a string object and may move it again.
  const Object& o = g_.objects_[r];
  if (raw) read_primitives(o.first, o.size, t.primitive);
  else if (o.size) stack_.push_back({o.first, 0, o.size, elem, true});
  return r;
}

Ref Parser::read_binary_array(std::size_t at) {
  std::int32_t id = c_.i32("BinaryArray");
  std::size_t shape_at = c_.offset();
  std::uint8_t s = c_.u8("BinaryArray");
  if (s > 5) fail(shape_at, "unknown array shape " + std::to_string(s));
  auto shape = ArrayShape(s);
  bool rect = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
  bool offset = shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                shape == ArrayShape::RectangularOffset;
  std::size_t rank_at = c_.offset();
  std::int32_t rank = c_.i32("BinaryArray");
  // Only the rectangular shapes may have a rank above 1; 32 is the most .NET allows.
  if (rank < 1 || rank > 32 || (!rect && rank != 1))
    fail(rank_at, "array rank " + std::to_string(rank) + " does not fit its shape");
  dims_scratch_.clear();
  std::uint64_t total = 1;
  for (std::int32_t i = 0; i < rank; ++i) {
    std::size_t len_at = c_.offset();
    std::int32_t n = c_.i32("array lengths");
    if (n < 0) fail(len_at, "negative array length " + std::to_string(n));
    // Both factors are below 2^31, so the product fits 64 bits before the check. Lengths 3 and 4
    // give 12; 50000 and 50000 give 2500000000 and fail at the second length.
    total *= std::uint64_t(n);
    if (total > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
      fail(len_at, "array of more than 2^31-1 elements");
    dims_scratch_.push_back(n);
  }
  if (offset)
    for (std::int32_t i = 0; i < rank; ++i) dims_scratch_.push_back(c_.i32("array lower bounds"));
  BinaryType b = read_binary_type("an array element type");
  TypeInfo t = read_type_info(b, "an array element type");
  TypeId elem = t.binary == BinaryType::Primitive || t.binary == BinaryType::String || t.binary == BinaryType::Object
                    ? basic_type(t.binary, t.primitive)
                    : g_.intern(t);
  // Taken only after the last push_back, which could have moved the buffer. Lengths 3, 4 with
  // lower bounds 1, 0 lie as 3, 4, 1, 0 and are split after the second entry.
  std::span<const std::int32_t> all(dims_scratch_);
  return new_array(elem, shape, all.first(std::size_t(rank)),
                   offset ? all.subspan(std::size_t(rank)) : std::span<const std::int32_t>(), total, id, at);
}

// These records have no shape, rank or bounds; only the primitive kind has a type byte, and it
// follows the length.
Ref Parser::read_single_array(RecordType rt, std::size_t at) {
  std::int32_t id = c_.i32("an array record");
  std::size_t len_at = c_.offset();
  std::int32_t n = c_.i32("an array length");
  if (n < 0) fail(len_at, "negative array length " + std::to_string(n));
  TypeId elem;
  if (rt == RecordType::ArraySinglePrimitive) elem = basic_type(BinaryType::Primitive, read_primitive_type("an array"));
  else if (rt == RecordType::ArraySingleString) elem = basic_type(BinaryType::String, PrimitiveType::Null);
  else elem = basic_type(BinaryType::Object, PrimitiveType::Null);
  std::int32_t len = n;
  return new_array(elem, ArrayShape::Single, std::span<const std::int32_t>(&len, 1), {}, std::uint64_t(n), id, at);
}

void Parser::read_primitives(std::uint32_t first, std::uint32_t count, PrimitiveType p) {
  // The pointer stays valid through the loops because reading a primitive never grows values_; a
  // Decimal adds only a string object and its text.
  Value* out = g_.values_.data() + first;
  int size = primitive_size(p);
  if (size == 4 && p != PrimitiveType::Single) {
    // The common int[] case, without a switch per element.
    const std::uint8_t* src = c_.take(std::size_t(count) * 4, "array elements");
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t v;
      std::memcpy(&v, src + 4 * i, 4);
      // The two differ in the stored bits: FFFFFFFF becomes -1, sign-extended to 64 bits, as
      // Int32, but 4294967295 as UInt32.
      out[i] = p == PrimitiveType::Int32 ? Value::int32(std::int32_t(v)) : Value::uint32(v);
    }
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) out[i] = read_primitive(p);
}

Value Parser::read_primitive(PrimitiveType p) {
  std::size_t at = c_.offset();
  switch (p) {
    case PrimitiveType::Boolean: return Value::boolean(c_.u8("a Boolean") != 0);
    case PrimitiveType::Byte: return Value::byte(c_.u8("a Byte"));
    case PrimitiveType::SByte: return Value::sbyte(std::int8_t(c_.u8("an SByte")));
    case PrimitiveType::Int16: return Value::int16(c_.get<std::int16_t>("an Int16"));
    case PrimitiveType::UInt16: return Value::uint16(c_.get<std::uint16_t>("a UInt16"));
    case PrimitiveType::Int32: return Value::int32(c_.get<std::int32_t>("an Int32"));
    case PrimitiveType::UInt32: return Value::uint32(c_.get<std::uint32_t>("a UInt32"));
    case PrimitiveType::Int64: return Value::int64(c_.get<std::int64_t>("an Int64"));
    case PrimitiveType::UInt64: return Value::uint64(c_.get<std::uint64_t>("a UInt64"));
    // The bits go in without passing through a float, so NaN payloads survive unchanged.
    case PrimitiveType::Single: return Value::prim(p, c_.get<std::uint32_t>("a Single"));
    case PrimitiveType::Double: return Value::prim(p, c_.get<std::uint64_t>("a Double"));
    case PrimitiveType::TimeSpan: return Value::time_span(c_.get<std::int64_t>("a TimeSpan"));
    case PrimitiveType::DateTime: {
      std::uint64_t raw = c_.get<std::uint64_t>("a DateTime");
      // The mask removes the kind bits first; otherwise a UTC or local time would look far too
      // large or negative.
      if (std::int64_t(raw & kDateTimeTicksMask) > kDateTimeMaxTicks)
        fail(at, "DateTime ticks " + std::to_string(raw & kDateTimeTicksMask) + " are past the year 9999");
      return Value::date_time_raw(raw);
    }
    case PrimitiveType::Char: {
      std::uint8_t b0 = c_.u8("a Char");
      // The number of bytes after the lead byte: 41 has 0, C3 has 1, E9 has 2. Continuation bytes
      // and four-byte leads give -1, as neither begins a single UTF-16 unit.
      int n = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : -1;
      if (n < 0) fail(at, "a Char that is not one UTF-8 encoded UTF-16 unit");
      const std::uint8_t* rest = c_.take(std::size_t(n), "a Char");
      // The input is contiguous, so rest - 1 is the lead byte and the whole sequence can be
      // validated before it is decoded.
      std::string_view s(reinterpret_cast<const char*>(rest - 1), std::size_t(n) + 1);
      if (!valid_utf8(s)) fail(at, "a Char that is not valid UTF-8");
      // E9 81 93 gives 9000 + 40 + 13 in hex, code point 9053.
      char32_t cp = n == 0 ? b0 : n == 1 ? ((b0 & 0x1F) << 6) | (rest[0] & 0x3F)
                                         : ((b0 & 0x0F) << 12) | ((rest[0] & 0x3F) << 6) | (rest[1] & 0x3F);
      return Value::character(cp);
    }
    case PrimitiveType::Decimal: {
      std::string_view text = c_.lps("a Decimal");
      if (!is_decimal_text(text)) fail(at, "a Decimal whose text is not a number");
      // The text becomes a string object that is not enrolled, so no id in the file leads to it;
      // the value holds its Ref.
      return Value::decimal(g_.add_string(text));
    }
    default: fail(at, "invalid primitive type " + std::to_string(unsigned(p)));
  }
}

// Needs the whole input read, so forward references, cycles and self-references resolve alike. An
// unknown id is reported at the record that named it.
void Parser::resolve() {
  for (const Pending& p : pending_) {
    Ref r = ids_.find(p.id);
    if (r == kNoRef) fail(p.offset, "reference to object id " + std::to_string(p.id) + ", which the file never defines");
    g_.values_[p.value] = Value::object(r);
  }
}

// Typed primitives and references can put any value under any declared type, so this pass is what
// makes slots match their declarations. It walks the flat object table, so cycles need no care.
// Primitive slots are skipped because they were read by their declared type.
void Parser::check_types() const {
  for (std::size_t r = 0; r < g_.objects_.size(); ++r) {
    const Object& o = g_.objects_[r];
    if (o.kind == ObjectKind::String) continue;
    const Value* v = g_.values_.data() + o.first;
    if (o.kind == ObjectKind::Array) {
      const TypeInfo& t = g_.types_[o.type];
      if (t.binary == BinaryType::Primitive) continue;
      for (std::uint32_t i = 0; i < o.size; ++i)
        if (auto why = mismatch(g_, t, v[i]); !why.empty())
          fail(o.offset, "element " + std::to_string(i) + " of " + describe(g_, Ref(r)) + ": " + std::string(why));
      continue;
    }
    const auto& members = g_.classes_[o.type].members;
    for (std::uint32_t i = 0; i < o.size; ++i) {
      if (members[i].type.binary == BinaryType::Primitive) continue;
      if (auto why = mismatch(g_, members[i].type, v[i]); !why.empty())
        fail(o.offset, "member '" + members[i].name + "' of " + describe(g_, Ref(r)) + ": " + std::string(why));
    }
  }
}

// Throws Error on malformed input and returns no partial graph. The options are used only during
// the call.
Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  return Parser(bytes, options).run();
}

}  // namespace nrbf
