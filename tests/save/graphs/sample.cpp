/*
 * Converts a small set of sample records to an nrbf graph and back, and prints them as text for
 * comparison. Mapper turns records into graph objects and Unmapper does the reverse; each
 * remembers what it has already converted, so an item used in several places stays one object in
 * both directions. Dumper numbers items as it meets them, which makes that sharing visible in the
 * text. One Mapper, Unmapper or Dumper must therefore serve a whole graph: a second one would
 * start with an empty memory and split shared items.
 */
#include "sample.h"

#include "save/nrbf/dotnet.h"
#include "save/nrbf/type_name.h"

#include <map>
#include <sstream>
#include <unordered_map>

using namespace nrbf;
using dotnet::ClrType;

namespace {

// A raw time keeps its kind in the top two bits, 1 for UTC and 2 for local, and its ticks in the
// lower 62.
constexpr std::uint64_t kUtc = std::uint64_t(1) << 62;
constexpr std::uint64_t kLocal = std::uint64_t(2) << 62;

物品指针 item(std::int32_t n, std::int64_t id, float w, bool ok, std::uint64_t time, 文本 name, 文本组 tags) {
  return std::make_shared<物品>(物品{n, id, w, ok, time, std::move(name), std::move(tags)});
}

// Builds the graph; each shared 物品 becomes one object.
class Mapper {
 public:
  // Registers the library and the item class up front, since every item instance refers to both.
  explicit Mapper(std::string_view library) : b_(g_) {
    lib_ = g_.add_library(library);
    item_type_ = ClrType::record("物品", lib_);
    ClassInfo c{"物品", lib_, {}, false};
    // The order here fixes the slot numbers that item() fills, so its value array must list the
    // same seven members in the same order.
    c.members = {{"数量", TypeInfo::of(PrimitiveType::Int32)},   {"编号", TypeInfo::of(PrimitiveType::Int64)},
                 {"重量", TypeInfo::of(PrimitiveType::Single)},  {"可用", TypeInfo::of(PrimitiveType::Boolean)},
                 {"时间", TypeInfo::of(PrimitiveType::DateTime)}, {"名称", TypeInfo::string()},
                 {"标签", TypeInfo::string_array()}};
    item_class_ = g_.add_class(std::move(c));
  }

  Graph& graph() { return g_; }
  dotnet::Builder& builder() { return b_; }
  LibraryId library() const { return lib_; }
  const ClrType& item_type() const { return item_type_; }

  // A missing text becomes null, while an empty one becomes a string object of length zero; the
  // two stay distinct on the way back.
  Value text(const 文本& t) { return t ? Value::object(g_.add_string(*t)) : Value::null(); }

  // Null is possible at two levels: the whole array may be absent, or single entries inside it may
  // be.
  Value texts(const 文本组& t) {
    if (!t) return Value::null();
    std::vector<Value> v;
    for (const 文本& s : *t) v.push_back(text(s));
    return Value::object(b_.array(ClrType::string(), v));
  }

  // Looks the item up by address first, so a second use returns the object made for the first. Two
  // items with equal contents but different addresses become two objects.
  Value item(const 物品指针& p) {
    if (!p) return Value::null();
    if (auto it = done_.find(p.get()); it != done_.end()) return Value::object(it->second);
    Ref r = g_.add_instance(item_class_);
    done_.emplace(p.get(), r);
    // Making the texts and tags adds more objects to the graph; r is an index, so it still names
    // this instance afterwards.
    const Value v[] = {Value::int32(p->数量), Value::int64(p->编号), Value::single(p->重量), Value::boolean(p->可用),
                       Value::date_time_raw(p->时间), text(p->名称), texts(p->标签)};
    for (std::uint32_t i = 0; i < 7; ++i) g_.set(r, i, v[i]);
    return Value::object(r);
  }

  // Null items stay in the list as null entries, keeping positions and length unchanged.
  Value items(const std::vector<物品指针>& list) {
    std::vector<Value> v;
    for (const auto& p : list) v.push_back(item(p));
    return Value::object(b_.list(item_type_, v));
  }

  // Takes a vector of pairs instead of a map so that the entry order is the caller's, as with keys
  // 7 and then -2 in the sample.
  Value item_map(const std::vector<std::pair<std::int32_t, 物品指针>>& m) {
    std::vector<std::pair<Value, Value>> e;
    for (const auto& [k, p] : m) e.emplace_back(Value::int32(k), item(p));
    return Value::object(b_.dictionary(ClrType::of(PrimitiveType::Int32), item_type_, e));
  }

  Value pair(std::pair<std::int32_t, std::int32_t> p) {
    const ClrType t[] = {ClrType::of(PrimitiveType::Int32), ClrType::of(PrimitiveType::Int32)};
    const Value v[] = {Value::int32(p.first), Value::int32(p.second)};
    return Value::object(b_.tuple(t, v));
  }

 private:
  // Must stay declared before b_, which is constructed from it; members are initialised in
  // declaration order.
  Graph g_;
  dotnet::Builder b_;
  LibraryId lib_;
  ClrType item_type_;
  ClassId item_class_;
  // Keyed by raw address, so the items have to stay alive while the Mapper is in use.
  std::unordered_map<const 物品*, Ref> done_;
};

// Reads the graph back; each object becomes one shared 物品.
class Unmapper {
 public:
  // Keeps a reference to the graph, which must outlive this object.
  explicit Unmapper(const Graph& g) : g_(g), r_(g) {}

  dotnet::Reader& reader() { return r_; }

  文本 text(Value v) {
    if (v.is_null()) return std::nullopt;
    // Copied, so the text does not depend on the graph once it is read.
    return std::string(g_.text(v.ref()));
  }

  文本组 texts(Value v) {
    if (v.is_null()) return std::nullopt;
    std::vector<文本> out;
    for (Value e : r_.array(v.ref())) out.push_back(text(e));
    return out;
  }

  // Rejects anything that is not an instance of 物品 with all seven members. A Ref met before
  // returns the pointer made then, which restores the sharing.
  物品指针 item(Value v) {
    if (v.is_null()) return nullptr;
    if (!v.is_object()) throw Error("an item is not an object");
    if (auto it = done_.find(v.ref()); it != done_.end()) return it->second;
    InstanceView o(g_, v.ref());
    if (o.cls().name != "物品") throw Error(describe(g_, v.ref()) + " is not an 物品");
    // Slots are found by member name, so a class record that lists the members in another order
    // still reads correctly; a negative slot means the member is absent.
    auto slot = item_slots_.slots(g_, g_.object(v.ref()).type);
    for (std::size_t i = 0; i < slot.size(); ++i)
      if (slot[i] < 0) throw Error(describe(g_, v.ref()) + " lacks a member of 物品");
    auto p = std::make_shared<物品>();
    done_.emplace(v.ref(), p);
    p->数量 = o.int32(std::uint32_t(slot[0]));
    p->编号 = o.int64(std::uint32_t(slot[1]));
    p->重量 = o.single(std::uint32_t(slot[2]));
    p->可用 = o.boolean(std::uint32_t(slot[3]));
    p->时间 = o.date_time(std::uint32_t(slot[4]));
    p->名称 = text(o.value(std::uint32_t(slot[5])));
    p->标签 = texts(o.value(std::uint32_t(slot[6])));
    return p;
  }

  // A null list is an error here, because a plain vector could not tell it from an empty one; null
  // entries inside the list are accepted.
  std::vector<物品指针> items(Value v) {
    std::vector<物品指针> out;
    if (v.is_null()) throw Error("a list is null");
    for (Value e : r_.list(v.ref())) out.push_back(item(e));
    return out;
  }

  // Leaves keys and values unconverted, since the dictionaries differ in both types and each
  // caller converts its own.
  std::vector<std::pair<Value, Value>> entries(Value v) {
    if (v.is_null()) throw Error("a dictionary is null");
    std::vector<std::pair<Value, Value>> e;
    r_.dictionary(v.ref(), e);
    return e;
  }

  // Both item types are checked before as_int32 is called on either.
  std::pair<std::int32_t, std::int32_t> pair(Value v) {
    if (!v.is_object()) throw Error("a tuple is not an object");
    Value items[2];
    r_.tuple(v.ref(), items);
    if (items[0].primitive() != PrimitiveType::Int32 || items[1].primitive() != PrimitiveType::Int32)
      throw Error("a tuple item is not an Int32");
    return {items[0].as_int32(), items[1].as_int32()};
  }

 private:
  const Graph& g_;
  dotnet::Reader r_;
  // The name order gives the indices slot[0] to slot[6] used in item(), so the two must change
  // together.
  MemberIndex item_slots_{"数量", "编号", "重量", "可用", "时间", "名称", "标签"};
  std::unordered_map<Ref, 物品指针> done_;
};

// Writes one name=value line per field, so two dumps can be compared as plain strings and a
// difference names its own path.
class Dumper {
 public:
  std::ostringstream out;

  // Quotes separate an empty text, printed as "", from a missing one, printed as null.
  void text(const char* name, const 文本& t) { out << name << "=" << (t ? "\"" + *t + "\"" : "null") << "\n"; }
  void texts(const std::string& name, const 文本组& t) {
    if (!t) {
      out << name << "=null\n";
      return;
    }
    out << name << ".size=" << t->size() << "\n";
    for (std::size_t i = 0; i < t->size(); ++i) text((name + "[" + std::to_string(i) + "]").c_str(), (*t)[i]);
  }
  void item(const std::string& name, const 物品指针& p) {
    if (!p) {
      out << name << "=null\n";
      return;
    }
    // Numbers start at 1 in order of first meeting, so no addresses reach the output. In the
    // sample the list prints a, b and c as #1, #2 and #3; 共享 later prints just #1, without
    // repeating the fields.
    auto [it, added] = seen_.try_emplace(p.get(), seen_.size() + 1);
    out << name << "=#" << it->second << "\n";
    if (!added) return;
    out << name << ".数量=" << p->数量 << "\n" << name << ".编号=" << p->编号 << "\n";
    out << name << ".重量=" << p->重量 << "\n" << name << ".可用=" << p->可用 << "\n";
    out << name << ".时间=" << p->时间 << "\n";
    text((name + ".名称").c_str(), p->名称);
    texts(name + ".标签", p->标签);
  }
  void items(const std::string& name, const std::vector<物品指针>& v) {
    out << name << ".size=" << v.size() << "\n";
    for (std::size_t i = 0; i < v.size(); ++i) item(name + "[" + std::to_string(i) + "]", v[i]);
  }

 private:
  std::unordered_map<const 物品*, std::size_t> seen_;
};

}  // namespace

// Item a is used in the list, the dictionary and 共享, and c in the list and the dictionary, while b
// appears once. The members 空文本, 空列表, 空字典 and 空物品 are not assigned here.
样本 build_样本() {
  auto a = item(3, 9000000000LL, 1.5f, true, 637000000000000000ULL | kUtc, "绷带", std::vector<文本>{"医疗", "轻"});
  auto b = item(-7, -1, 0.25f, false, 630000000000000000ULL | kLocal, "罐头", std::vector<文本>{});
  // The tags hold a normal text, a missing one and an empty one, next to an empty name.
  auto c = item(0, 0, -2.75f, true, 0, "", std::vector<文本>{"轻", std::nullopt, ""});
  样本 s;
  s.整数 = INT32_MIN;
  s.长整数 = INT64_MAX;
  s.单精度 = 3.25f;
  s.真假 = true;
  s.日期 = 638448479980000000ULL | kLocal;  // 2024-02-29 23:59:58
  s.最小日期 = 0;
  s.文本值 = "幸存者 hourfall ✓";
  // Has a null in the middle and the same text twice.
  s.文本数组 = std::vector<文本>{"近战", "探索", std::nullopt, "近战"};
  s.物品列表 = {a, b, c};
  s.名字列表 = {"甲", "乙"};
  s.数字列表 = {1, 2, 3, 4, 5};
  s.物品字典 = {{7, a}, {-2, c}};
  s.计数 = {{"木头", 12}, {"铁", 0}, {"布", 3}};
  s.坐标 = {4, -9};
  s.位置 = {{"家", {1, 2}}};
  s.共享 = a;
  return s;
}

std::vector<物品指针> build_批量() {
  std::vector<物品指针> items;
  for (int i = 0; i < 300; ++i) {
    // Repeats an earlier pointer; i / 2 is below i, so the entry exists. It can be null itself:
    // position 3 repeats item 1, but position 10 repeats position 5, which the next rule left
    // null.
    if (i % 7 == 3) {
      items.push_back(items[std::size_t(i / 2)]);
      continue;
    }
    if (i % 11 == 5) {
      items.push_back(nullptr);
      continue;
    }
    std::vector<文本> tags(std::size_t(i % 4));
    // Entry 1 stays null whenever it exists. For i = 7 there are three tags: 标签0, null and 标签4.
    // The remainder by 5 limits the texts to five, so many items carry equal tags.
    for (int t = 0; t < int(tags.size()); ++t)
      if (t != 1) tags[std::size_t(t)] = "标签" + std::to_string(i * t % 5);
    // Each step adds one day in ticks of 100 ns, and i % 3 cycles the kind bits through
    // unspecified, UTC and local.
    std::uint64_t time = std::uint64_t(630000000000000000LL + std::int64_t(i) * 864000000000LL) | (std::uint64_t(i % 3) << 62);
    // Numbers run from negative to positive (-5 at i = 135, 32 at i = 136), ids pass the int32
    // range from i = 1, and eighths are exact in a float.
    items.push_back(item(i * 37 - 5000, std::int64_t(i) << 33, float(i) / 8.0f, i % 3 == 0, time,
                         "物品" + std::to_string(i), tags));
  }
  return items;
}

Graph to_graph(const 样本& s, std::string_view library) {
  Mapper m(library);
  Graph& g = m.graph();
  dotnet::Builder& b = m.builder();
  const ClrType i32 = ClrType::of(PrimitiveType::Int32);
  const ClrType str = ClrType::string();
  const ClrType pair_args[] = {i32, i32};
  const ClrType pair_type = b.tuple_type(pair_args);

  ClassInfo c{"样本", m.library(), {}, false};
  // Each call appends a member, so call order is slot order; the values gathered in v below must
  // follow it one for one.
  auto add = [&](const char* name, TypeInfo t) { c.members.push_back({name, std::move(t)}); };
  add("整数", TypeInfo::of(PrimitiveType::Int32));
  add("长整数", TypeInfo::of(PrimitiveType::Int64));
  add("单精度", TypeInfo::of(PrimitiveType::Single));
  add("真假", TypeInfo::of(PrimitiveType::Boolean));
  add("日期", TypeInfo::of(PrimitiveType::DateTime));
  add("最小日期", TypeInfo::of(PrimitiveType::DateTime));
  add("文本", TypeInfo::string());
  add("空文本", TypeInfo::string());
  add("文本数组", TypeInfo::string_array());
  add("物品列表", dotnet::member_type(b.list_type(m.item_type())));
  add("名字列表", dotnet::member_type(b.list_type(str)));
  add("数字列表", dotnet::member_type(b.list_type(i32)));
  add("空列表", dotnet::member_type(b.list_type(m.item_type())));
  add("物品字典", dotnet::member_type(b.dictionary_type(i32, m.item_type())));
  add("计数", dotnet::member_type(b.dictionary_type(str, i32)));
  add("空字典", dotnet::member_type(b.dictionary_type(i32, m.item_type())));
  add("坐标", dotnet::member_type(pair_type));
  add("位置", dotnet::member_type(b.dictionary_type(str, pair_type)));
  add("共享", TypeInfo::record("物品", m.library()));
  add("空物品", TypeInfo::record("物品", m.library()));
  // The root is added before its children exist; its slots are filled by the loop at the end.
  Ref root = g.add_instance(g.add_class(std::move(c)));
  g.set_root(root);

  // A braced list is evaluated left to right, so the objects these calls create are added in
  // member order.
  std::vector<Value> v = {Value::int32(s.整数), Value::int64(s.长整数), Value::single(s.单精度), Value::boolean(s.真假),
                          Value::date_time_raw(s.日期), Value::date_time_raw(s.最小日期), m.text(s.文本值),
                          m.text(s.空文本), m.texts(s.文本数组), m.items(s.物品列表)};
  std::vector<Value> names, numbers;
  for (const auto& n : s.名字列表) names.push_back(m.text(n));
  for (int n : s.数字列表) numbers.push_back(Value::int32(n));
  v.push_back(Value::object(b.list(str, names)));
  v.push_back(Value::object(b.list(i32, numbers)));
  v.push_back(m.items(s.空列表));
  v.push_back(m.item_map(s.物品字典));
  std::vector<std::pair<Value, Value>> counts, places;
  for (const auto& [k, n] : s.计数) counts.emplace_back(m.text(k), Value::int32(n));
  v.push_back(Value::object(b.dictionary(str, i32, counts)));
  v.push_back(m.item_map(s.空字典));
  v.push_back(m.pair(s.坐标));
  for (const auto& [k, p] : s.位置) places.emplace_back(m.text(k), m.pair(p));
  v.push_back(Value::object(b.dictionary(str, pair_type, places)));
  // Item a was mapped with 物品列表, so this yields the same Ref and not a second object.
  v.push_back(m.item(s.共享));
  v.push_back(m.item(s.空物品));
  for (std::uint32_t i = 0; i < v.size(); ++i) g.set(root, i, v[i]);
  // g is a reference into the Mapper, so a plain return would copy the graph; the move takes it
  // out, and the Mapper is not used after that.
  return std::move(g);
}

// The list object itself is the root, with no record around it.
Graph to_graph(const std::vector<物品指针>& bulk, std::string_view library) {
  Mapper m(library);
  Graph& g = m.graph();
  g.set_root(m.items(bulk).ref());
  return std::move(g);
}

样本 样本_from(const Graph& g) {
  Unmapper u(g);
  InstanceView o(g, g.root());
  if (o.cls().name != "样本") throw Error("the root is not a 样本");
  // Looks members up by name, so their order in the class record does not matter here.
  auto at = [&](const char* name) { return o.value(o.slot(name)); };
  样本 s;
  s.整数 = o.int32(o.slot("整数"));
  s.长整数 = o.int64(o.slot("长整数"));
  s.单精度 = o.single(o.slot("单精度"));
  s.真假 = o.boolean(o.slot("真假"));
  s.日期 = o.date_time(o.slot("日期"));
  s.最小日期 = o.date_time(o.slot("最小日期"));
  s.文本值 = u.text(at("文本"));
  s.空文本 = u.text(at("空文本"));
  s.文本数组 = u.texts(at("文本数组"));
  s.物品列表 = u.items(at("物品列表"));
  for (Value v : u.reader().list(at("名字列表").ref())) s.名字列表.push_back(*u.text(v));
  for (Value v : u.reader().list(at("数字列表").ref())) s.数字列表.push_back(v.as_int32());
  s.空列表 = u.items(at("空列表"));
  // The same Unmapper serves lists, dictionaries and single items, so equal Refs end up as equal
  // pointers across members.
  for (auto [k, v] : u.entries(at("物品字典"))) s.物品字典.emplace_back(k.as_int32(), u.item(v));
  for (auto [k, v] : u.entries(at("计数"))) s.计数.emplace_back(*u.text(k), v.as_int32());
  for (auto [k, v] : u.entries(at("空字典"))) s.空字典.emplace_back(k.as_int32(), u.item(v));
  s.坐标 = u.pair(at("坐标"));
  for (auto [k, v] : u.entries(at("位置"))) s.位置.emplace_back(*u.text(k), u.pair(v));
  s.共享 = u.item(at("共享"));
  s.空物品 = u.item(at("空物品"));
  return s;
}

std::vector<物品指针> 批量_from(const Graph& g) {
  Unmapper u(g);
  return u.items(Value::object(g.root()));
}

// The order of these calls decides the item numbers, so reordering them changes the text even for
// the same data.
std::string dump(const 样本& s) {
  Dumper d;
  auto& o = d.out;
  o << "整数=" << s.整数 << "\n长整数=" << s.长整数 << "\n单精度=" << s.单精度 << "\n真假=" << s.真假 << "\n";
  o << "日期=" << s.日期 << "\n最小日期=" << s.最小日期 << "\n";
  d.text("文本", s.文本值);
  d.text("空文本", s.空文本);
  d.texts("文本数组", s.文本数组);
  d.items("物品列表", s.物品列表);
  for (const auto& n : s.名字列表) o << "名字列表[]=" << n << "\n";
  for (int n : s.数字列表) o << "数字列表[]=" << n << "\n";
  d.items("空列表", s.空列表);
  for (const auto& [k, p] : s.物品字典) d.item("物品字典[" + std::to_string(k) + "]", p);
  for (const auto& [k, n] : s.计数) o << "计数[" << k << "]=" << n << "\n";
  for (const auto& [k, p] : s.空字典) d.item("空字典[" + std::to_string(k) + "]", p);
  o << "坐标=" << s.坐标.first << "," << s.坐标.second << "\n";
  for (const auto& [k, p] : s.位置) o << "位置[" << k << "]=" << p.first << "," << p.second << "\n";
  d.item("共享", s.共享);
  d.item("空物品", s.空物品);
  return o.str();
}

std::string dump(const std::vector<物品指针>& bulk) {
  Dumper d;
  d.items("批量", bulk);
  return d.out.str();
}

// Accepts the two record names and the collection classes the filter allows. The filter is built
// on the first call and reused.
bool sample_class(std::string_view name) {
  static const ClassFilter filter = [] {
    ClassFilter f;
    f.allow("物品").allow("样本").allow_collections();
    return f;
  }();
  return filter.accepts(name);
}
