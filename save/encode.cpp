// The save graph straight into the bytes of a file, with no object graph in between: a save of
// the heaviest game runs on the main thread every click, and building a graph first costs
// several times what writing the bytes does.
//
// The layout is the general writer's (save/nrbf/writer.cpp) with equal texts shared and
// objects in place of their first reference: ids in the order objects are met, class records
// at first use, structs inline under negative ids, arrays queued behind the object that
// refers to them. The class records themselves come from an nrbf::Graph that holds only
// metadata, made once per encoder by the .NET collection builder.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>

#include "save/codec.h"
#include "save/graph_types.h"
#include "save/nrbf/bytes.h"
#include "save/nrbf/dotnet.h"

using nrbf::BinaryType;
using nrbf::ClassId;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::TypeId;
using nrbf::Value;
using nrbf::dotnet::ClrType;

namespace {

// Open addressing from a key to an object id; cleared per save without giving back its slots.
template <class K, class Eq>
class 查找表 {
 public:
  struct 槽 {
    std::size_t 散列 = 0;
    K 键{};
    int32_t 值 = 0;  // 0: empty
  };

  void 清空() {
    if (用量_ == 0) return;
    std::fill(槽_.begin(), 槽_.end(), 槽{});
    用量_ = 0;
  }
  int32_t 找(const K& k, std::size_t h) const {
    if (槽_.empty()) return 0;
    for (std::size_t i = h & (槽_.size() - 1);; i = (i + 1) & (槽_.size() - 1)) {
      const 槽& s = 槽_[i];
      if (s.值 == 0) return 0;
      if (s.散列 == h && Eq{}(s.键, k)) return s.值;
    }
  }
  void 加(const K& k, std::size_t h, int32_t id) {
    if (2 * (用量_ + 1) > 槽_.size()) 扩大();
    放({h, k, id});
    ++用量_;
  }
  void 预留(std::size_t n) {
    while (槽_.size() < 2 * n) 扩大();
  }

 private:
  void 放(const 槽& s) {
    std::size_t i = s.散列 & (槽_.size() - 1);
    while (槽_[i].值 != 0) i = (i + 1) & (槽_.size() - 1);
    槽_[i] = s;
  }
  void 扩大() {
    std::vector<槽> 旧(std::max<std::size_t>(1024, 槽_.size() * 2));
    旧.swap(槽_);
    for (const 槽& s : 旧)
      if (s.值 != 0) 放(s);
  }
  std::vector<槽> 槽_;
  std::size_t 用量_ = 0;
};

struct 同址 {
  bool operator()(const void* a, const void* b) const { return a == b; }
};
struct 同文 {
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
using 属性表 = 道具::属性表;
struct 同内容 {
  bool operator()(const 属性表* a, const 属性表* b) const { return *a == *b; }
};

// Mixed in 64 bits whatever the pointer's width (the browser build's are 32 bits wide).
std::size_t 指针散列(const void* p) {
  std::uint64_t x = reinterpret_cast<std::uintptr_t>(p);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}

// Per C++ type: a slot in the encoder's caches, handed out on first use.
inline std::size_t 新类型槽() {
  static std::size_t n = 0;
  return n++;
}
template <class T>
const std::size_t 类型槽 = 新类型槽();

// Output without the zero fill of std::vector::resize on every save: the buffer keeps the
// size it reached, and only what was written is handed out.
class 输出 {
 public:
  explicit 输出(std::vector<uint8_t>& b) : b_(b) {
    if (b_.size() < 4096) b_.resize(std::max<std::size_t>(4096, b_.capacity()));
    p_ = b_.data();
    end_ = p_ + b_.size();
  }
  uint8_t* 留(std::size_t n) {
    if (std::size_t(end_ - p_) < n) 扩大(n);
    uint8_t* p = p_;
    p_ += n;
    return p;
  }
  void u8(uint8_t v) { *留(1) = v; }
  template <class T>
  void put(T v) {
    std::memcpy(留(sizeof(T)), &v, sizeof(T));
  }
  void i32(int32_t v) { put(v); }
  void lps(std::string_view s) {
    uint8_t* p = 留(5 + s.size());
    std::size_t n = s.size(), used = 0;
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      p[used++] = n ? (b | 0x80) : b;
    } while (n);
    std::memcpy(p + used, s.data(), s.size());
    p_ -= 5 - used;
  }
  std::size_t 已写() const { return std::size_t(p_ - b_.data()); }
  void 完成() { b_.resize(已写()); }

 private:
  void 扩大(std::size_t n) {
    std::size_t at = 已写();
    b_.resize(std::max(b_.size() * 2, at + n));
    p_ = b_.data() + at;
    end_ = b_.data() + b_.size();
  }
  std::vector<uint8_t>& b_;
  uint8_t* p_;
  uint8_t* end_;
};

void 记(输出& w, RecordType t) { w.u8(uint8_t(t)); }

// The bytes of an item member that refers to what the candidate wrote, else of a number.
template <class T>
constexpr std::size_t 定长宽() {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::shared_ptr<const 属性表>>) return 5;
  else if constexpr (std::is_same_v<T, bool>) return 1;
  else return sizeof(T);
}
constexpr std::size_t 道具定长 = [] {
  std::size_t n = 9;
  遍历字段定义<道具>([&](const auto& d) { n += 定长宽<typename std::decay_t<decltype(d)>::值类型>(); });
  return n;
}();

}  // namespace

struct 存档编码器::实现 {
  // Metadata only: classes, types and their names. Objects made while asking the builder for
  // a collection's classes are never written.
  nrbf::Graph g;
  nrbf::dotnet::Builder b{g, nrbf::dotnet::NameStyle::Compact};
  nrbf::LibraryId 库 = g.add_library(存档程序集);
  std::array<ClassId, 存档记录数> 类{};

  // The classes of one collection type.
  struct 集合 {
    ClassId 类 = 0;      // List`1, Dictionary`2 with entries, ValueTuple
    ClassId 空类 = 0;    // Dictionary`2 without entries (no KeyValuePairs member)
    ClassId 对类 = 0;    // KeyValuePair`2
    ClassId 比较器 = 0;  // the dictionary's comparer
    TypeId 元素 = 0;     // of the list's or the dictionary's array
  };
  // Deques: a type being made asks for the types inside it, and references must survive that.
  std::deque<std::optional<ClrType>> 类型缓存;
  std::deque<std::optional<集合>> 集合缓存;
  std::deque<std::vector<ClrType>> 元组缓存;

  // ---- per save ----
  struct 待写数组 {
    int32_t id;
    void (*写)(实现&, const void*, int32_t);
    const void* 源;
  };
  std::vector<待写数组> 队列;
  std::vector<int32_t> 元数据;   // per class: id of the object that carries its record
  std::vector<int32_t> 共享实例;  // per comparer class: its one object
  std::vector<int32_t> 空数组;    // per element type: the one empty array of empty lists
  查找表<const void*, 同址> 共享;
  查找表<std::string_view, 同文> 文本;
  查找表<const 属性表*, 同内容> 属性;
  // Per item key, the texts and attribute map of the copy last written: copies of one table
  // row nearly always hold the row's own, so most item members need no hashing at all.
  struct 候选 {
    uint32_t 代 = 0;  // the save it was filled in
    std::array<std::pair<const void*, int32_t>, 字段数<道具>()> 项{};
  };
  std::vector<候选> 道具候选;
  uint32_t 代 = 0;
  int32_t 下个id = 1;
  int32_t 下个结构id = -1;
  int32_t 库id = 0;
  输出* w = nullptr;

  实现() {
    遍历存档记录([this]<class R>() { 类[记录序号<R>] = 记录类<R>(); });
  }

  // The job under way: its buffer, where its output stands and the next queued array.
  std::vector<uint8_t> 缓冲;
  std::optional<输出> 出;
  std::size_t 下个数组 = 0;

  void 开始(const 存档数据& 根, std::vector<uint8_t> 给的) {
    // An empty one leaves the buffer of the job before, dropped or not.
    if (给的.capacity() >= 缓冲.capacity()) 缓冲 = std::move(给的);
    出.emplace(缓冲);
    w = &*出;
    共享.清空();
    文本.清空();
    属性.清空();
    ++代;
    队列.clear();
    下个数组 = 0;
    std::fill(元数据.begin(), 元数据.end(), 0);
    std::fill(共享实例.begin(), 共享实例.end(), 0);
    std::fill(空数组.begin(), 空数组.end(), 0);
    下个id = 1;
    下个结构id = -1;
    库id = 0;
    const int32_t 根id = 新id();
    记(*w, RecordType::SerializedStreamHeader);
    w->i32(根id);
    w->i32(-1);
    w->i32(1);
    w->i32(0);
    记录体(根, 根id);
  }

  // The queued arrays in order (each one writes the records inside it and queues theirs),
  // until the queue is done or the time is up; the clock is read every few arrays.
  bool 继续(std::optional<std::chrono::steady_clock::time_point> 截止) {
    for (unsigned k = 1; 下个数组 < 队列.size(); ++k) {
      const 待写数组 a = 队列[下个数组++];
      a.写(*this, a.源, a.id);
      if (截止 && k % 8 == 0 && std::chrono::steady_clock::now() >= *截止) return false;
    }
    记(*w, RecordType::MessageEnd);
    出->完成();
    出.reset();
    w = nullptr;
    return true;
  }

  void 放弃() {
    出.reset();
    w = nullptr;
    队列.clear();
    下个数组 = 0;
  }

  int32_t 新id() {
    if (下个id == INT32_MAX) throw nrbf::Error("too many objects for 32-bit ids");
    return 下个id++;
  }

  // ---- .NET types ----

  template <class T>
  static std::size_t 槽位(auto& 缓存) {
    std::size_t i = 类型槽<T>;
    if (i >= 缓存.size()) 缓存.resize(i + 1);
    return i;
  }

  template <class T>
  const ClrType& 类型() {
    std::size_t i = 槽位<T>(类型缓存);
    if (!类型缓存[i]) 类型缓存[i] = 造类型<T>();
    return *类型缓存[i];
  }

  template <class T>
  ClrType 造类型() {
    using namespace 存档图;
    if constexpr (std::is_same_v<T, int32_t>) return ClrType::of(PrimitiveType::Int32);
    else if constexpr (std::is_same_v<T, int64_t>) return ClrType::of(PrimitiveType::Int64);
    else if constexpr (std::is_same_v<T, float>) return ClrType::of(PrimitiveType::Single);
    else if constexpr (std::is_same_v<T, bool>) return ClrType::of(PrimitiveType::Boolean);
    else if constexpr (std::is_same_v<T, 日期时间>) return ClrType::of(PrimitiveType::DateTime);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
      return ClrType::string();
    else if constexpr (是共享记录<T>) return ClrType::record(std::string(记录类名<typename 共享特征<T>::元素>), 库);
    else if constexpr (是共享字典<T>) return 类型<typename 共享特征<T>::元素>();
    else if constexpr (是字典<T>) return b.dictionary_type(类型<typename 字典特征<T>::键>(), 类型<typename 字典特征<T>::值>());
    else if constexpr (是可选<T>) return 类型<typename 可选特征<T>::元素>();
    else if constexpr (是列表<T>) return b.list_type(类型<typename 列表特征<T>::元素>());
    else if constexpr (是元组<T>) return b.tuple_type(元组类型<T>());
    else static_assert(sizeof(T) == 0, "no .NET type for this member");
  }

  template <class T>
  std::span<const ClrType> 元组类型() {
    auto& 项 = 元组缓存[槽位<T>(元组缓存)];
    if (项.empty())
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (项.push_back(类型<std::tuple_element_t<I, T>>()), ...);
      }(std::make_index_sequence<std::tuple_size_v<T>>{});
    return 项;
  }

  // The builder's classes for collection type T, learnt from a sample it builds.
  template <class T>
  const 集合& 集合类() {
    std::size_t i = 槽位<T>(集合缓存);
    if (集合缓存[i]) return *集合缓存[i];
    using namespace 存档图;
    集合 c;
    if constexpr (是字典<T>) {
      const ClrType k = 类型<typename 字典特征<T>::键>(), v = 类型<typename 字典特征<T>::值>();
      nrbf::Ref 空 = b.dictionary(k, v, {});
      c.空类 = g.object(空).type;
      c.比较器 = g.object(g.values(空)[1].ref()).type;
      const std::pair<Value, Value> 一项[] = {{Value::null(), Value::null()}};
      nrbf::Ref 满 = b.dictionary(k, v, 一项);
      c.类 = g.object(满).type;
      nrbf::Ref 数组 = g.values(满)[3].ref();
      c.元素 = g.object(数组).type;
      c.对类 = g.object(g.values(数组)[0].ref()).type;
    } else if constexpr (是列表<T>) {
      nrbf::Ref l = b.list(类型<typename 列表特征<T>::元素>(), {});
      c.类 = g.object(l).type;
      c.元素 = g.object(g.values(l)[0].ref()).type;
    } else if constexpr (是元组<T>) {
      std::array<Value, std::tuple_size_v<T>> 空项{};
      c.类 = g.object(b.tuple(元组类型<T>(), 空项)).type;
    } else if constexpr (std::is_same_v<T, 字符串数组>) {
      c.元素 = g.intern(nrbf::TypeInfo::string());
    }
    // The samples are never written.
    g.clear_objects();
    集合缓存[i] = c;
    return *集合缓存[i];
  }

  template <class T>
  nrbf::TypeInfo 成员类型() {
    if constexpr (std::is_same_v<T, 字符串数组>) return nrbf::dotnet::array_member_type(ClrType::string());
    else return nrbf::dotnet::member_type(类型<T>());
  }

  template <存档记录 R>
  ClassId 记录类() {
    nrbf::ClassInfo c;
    c.name = std::string(记录类名<R>);
    c.library = 库;
    遍历字段定义<R>([&](const auto& d) {
      using T = typename std::decay_t<decltype(d)>::值类型;
      c.members.push_back({std::string(d.名称), 成员类型<T>()});
    });
    return g.add_class(std::move(c));
  }

  // ---- records ----

  static int32_t& 表项(std::vector<int32_t>& v, std::size_t i) {
    if (i >= v.size()) v.resize(i + 1, 0);
    return v[i];
  }

  void 写库() {
    if (库id != 0) return;
    库id = 新id();
    记(*w, RecordType::BinaryLibrary);
    w->i32(库id);
    w->lps(g.library_name(库));
  }

  void 类型细节(const nrbf::TypeInfo& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: w->u8(uint8_t(t.primitive)); break;
      case BinaryType::SystemClass: w->lps(t.name); break;
      case BinaryType::Class:
        w->lps(t.name);
        w->i32(库id);
        break;
      default: break;
    }
  }

  // The head of an instance of class c: its class record the first time, else a reference.
  void 实例头(ClassId c, int32_t id) {
    int32_t& 元 = 表项(元数据, c);
    if (元 != 0) {
      记(*w, RecordType::ClassWithId);
      w->i32(id);
      w->i32(元);
      return;
    }
    const nrbf::ClassInfo& k = g.class_info(c);
    // The one library comes before the first record that names it.
    bool 系统 = k.library == nrbf::kSystemLibrary;
    if (!系统) 写库();
    for (const nrbf::Member& m : k.members)
      if (m.type.binary == BinaryType::Class) 写库();
    记(*w, 系统 ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    w->i32(id);
    w->lps(k.name);
    w->i32(int32_t(k.members.size()));
    for (const nrbf::Member& m : k.members) w->lps(m.name);
    for (const nrbf::Member& m : k.members) w->u8(uint8_t(m.type.binary));
    for (const nrbf::Member& m : k.members) 类型细节(m.type);
    if (!系统) w->i32(库id);
    元 = id;
  }

  template <存档记录 R>
  void 记录体(const R& r, int32_t id) {
    [[maybe_unused]] 候选* c = nullptr;
    if constexpr (std::is_same_v<R, 道具>) {
      c = 取候选(r.索引);
      if (c && 定长道具(r, id, *c)) return;
    }
    实例头(类[记录序号<R>], id);
    [[maybe_unused]] std::size_t i = 0;
    遍历字段定义<R>([&](const auto& d) {
      using T = std::decay_t<decltype(d.取(r))>;
      if constexpr (std::is_same_v<R, 道具> && std::is_same_v<T, std::string>) {
        候选成员(c, i, d.取(r), [&] { return 串(d.取(r)); });
      } else if constexpr (std::is_same_v<R, 道具> && std::is_same_v<T, std::shared_ptr<const 属性表>>) {
        // An item's attribute texts are read-only after the table is read, so equal maps held
        // apart (as a file from elsewhere leaves them) are written once too: sharing cannot
        // change what any copy holds.
        const 属性表& m = d.取(r) ? *d.取(r) : *道具::空属性表();
        候选成员(c, i, m, [&] { return 共享属性(m); });
      } else {
        值(d.取(r));
      }
      ++i;
    });
  }

  // The common item: a copy of the row that the candidate's copy came from, whose texts and
  // attribute map are all the candidate's. Its bytes have a fixed length, so they go out
  // through one reservation, with none of the per-member checks. False, with nothing written,
  // for any other item.
  bool 定长道具(const 道具& r, int32_t id, 候选& c) {
    const ClassId k = 类[记录序号<道具>];
    const int32_t 元 = k < 元数据.size() ? 元数据[k] : 0;
    if (元 == 0) return false;
    std::array<int32_t, 字段数<道具>()> 引;
    bool 同 = true;
    std::size_t i = 0;
    遍历字段定义<道具>([&](const auto& d) {
      using T = typename std::decay_t<decltype(d)>::值类型;
      if constexpr (std::is_same_v<T, std::string>) {
        const auto& [p, pid] = c.项[i];
        const std::string& x = d.取(r);
        同 = 同 && p && (p == &x || *static_cast<const std::string*>(p) == x);
        引[i] = pid;
      } else if constexpr (std::is_same_v<T, std::shared_ptr<const 属性表>>) {
        const auto& [p, pid] = c.项[i];
        const 属性表& m = d.取(r) ? *d.取(r) : *道具::空属性表();
        同 = 同 && p && (p == &m || *static_cast<const 属性表*>(p) == m);
        引[i] = pid;
      }
      ++i;
    });
    if (!同) return false;
    uint8_t* o = w->留(道具定长);
    auto 放 = [&o](auto v) {
      std::memcpy(o, &v, sizeof(v));
      o += sizeof(v);
    };
    放(uint8_t(RecordType::ClassWithId));
    放(id);
    放(元);
    i = 0;
    遍历字段定义<道具>([&](const auto& d) {
      using T = typename std::decay_t<decltype(d)>::值类型;
      if constexpr (定长宽<T>() == 5 && !std::is_arithmetic_v<T>) {
        放(uint8_t(RecordType::MemberReference));
        放(引[i]);
      } else if constexpr (std::is_same_v<T, bool>) {
        放(uint8_t(d.取(r) ? 1 : 0));
      } else {
        static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float>);
        放(d.取(r));
      }
      ++i;
    });
    return true;
  }

  候选* 取候选(int32_t 索引) {
    if (索引 < 0 || 索引 >= 65536) return nullptr;
    if (道具候选.size() <= std::size_t(索引)) 道具候选.resize(std::size_t(索引) + 1);
    候选& c = 道具候选[std::size_t(索引)];
    if (c.代 != 代) c = {代, {}};
    return &c;
  }

  // Member i of an item: a reference to what the candidate wrote when x equals it, else 新()
  // (which writes x or refers to an equal one) and remembered.
  template <class T, class F>
  void 候选成员(候选* c, std::size_t i, const T& x, F&& 新) {
    if (!c) {
      新();
      return;
    }
    auto& [p, id] = c->项[i];
    if (p && (p == &x || *static_cast<const T*>(p) == x)) {
      引用(id);
      return;
    }
    p = &x;
    id = 新();
  }

  void 引用(int32_t id) {
    记(*w, RecordType::MemberReference);
    w->i32(id);
  }
  void 空() { 记(*w, RecordType::ObjectNull); }

  // A text member: the first of its text writes it, the others refer to it. Returns its id.
  int32_t 串(std::string_view s) {
    std::size_t h = std::hash<std::string_view>()(s);
    if (int32_t id = 文本.找(s, h)) {
      引用(id);
      return id;
    }
    if (!nrbf::valid_utf8(s)) throw nrbf::Error("a text of the save graph is not valid UTF-8");
    int32_t id = 新id();
    文本.加(s, h, id);
    记(*w, RecordType::BinaryObjectString);
    w->i32(id);
    w->lps(s);
    return id;
  }

  int32_t 共享属性(const 属性表& m) {
    std::size_t h = 存档图::内容散列(m);
    if (int32_t id = 属性.找(&m, h)) {
      引用(id);
      return id;
    }
    int32_t id = 新id();
    属性.加(&m, h, id);
    字典体(m, id);
    return id;
  }

  // A record or map held by pointer: written where first met, referred to afterwards.
  template <class P>
  void 共享对象(const P& p) {
    if (!p) return 空();
    // Only what is held from more than one place can be met again.
    if (p.use_count() > 1) {
      std::size_t h = 指针散列(p.get());
      if (int32_t id = 共享.找(p.get(), h)) return 引用(id);
      int32_t id = 新id();
      共享.加(p.get(), h, id);
      return 对象体(*p, id);
    }
    对象体(*p, 新id());
  }

  template <class T>
  void 对象体(const T& x, int32_t id) {
    if constexpr (存档图::是字典<T>) 字典体(x, id);
    else 记录体(x, id);
  }

  template <class T>
  void 值(const T& x) {
    using namespace 存档图;
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float>) w->put(x);
    else if constexpr (std::is_same_v<T, bool>) w->u8(x ? 1 : 0);
    else if constexpr (std::is_same_v<T, 日期时间>) {
      uint64_t bits = (uint64_t(x.时刻.ticks) & nrbf::kDateTimeTicksMask) | (uint64_t(x.类型 & 3) << 62);
      if (int64_t(bits & nrbf::kDateTimeTicksMask) > nrbf::kDateTimeMaxTicks)
        throw nrbf::Error("a date of the save graph is past the year 9999");
      w->put(bits);
    } else if constexpr (std::is_same_v<T, std::string>) 串(x);
    else if constexpr (是共享记录<T> || 是共享字典<T>) 共享对象(x);
    else if constexpr (存档记录<T>) 记录体(x, 新id());
    else if constexpr (是可选<T>) {
      if (x) 值(*x);
      else 空();
    } else if constexpr (是字典<T>) 字典体(x, 新id());
    else if constexpr (是列表<T>) 列表体(x, 新id());
    else if constexpr (是元组<T>) 元组体(x);
    else if constexpr (std::is_same_v<T, 字符串数组>) 排队<T>(x, 新id());
    else static_assert(sizeof(T) == 0, "no file form for this member");
  }

  template <class T>
  void 排队(const T& x, int32_t id) {
    队列.push_back({id, [](实现& e, const void* p, int32_t i) { e.数组体(*static_cast<const T*>(p), i); }, &x});
    引用(id);
  }

  // The comparer of a dictionary's key type: one object per save.
  void 比较器(ClassId c) {
    int32_t& id = 表项(共享实例, c);
    if (id != 0) return 引用(id);
    id = 新id();
    实例头(c, id);
  }

  template <class M>
  void 字典体(const M& m, int32_t id) {
    const 集合& k = 集合类<M>();
    const std::size_t n = m.size();
    if (n > std::size_t(0x7FEFFFFD)) throw nrbf::Error("dictionary too large");
    实例头(n ? k.类 : k.空类, id);
    w->i32(int32_t(n));
    比较器(k.比较器);
    w->i32(nrbf::dotnet::dictionary_hash_size(n));
    if (n) 排队(m, 新id());
  }

  template <class L>
  void 列表体(const L& xs, int32_t id) {
    const 集合& k = 集合类<L>();
    if (xs.size() > std::size_t(INT32_MAX)) throw nrbf::Error("list too long");
    实例头(k.类, id);
    if (xs.empty()) {
      // Empty lists share one empty array.
      int32_t& a = 表项(空数组, k.元素);
      if (a != 0) 引用(a);
      else 排队(xs, a = 新id());
    } else {
      排队(xs, 新id());
    }
    w->i32(int32_t(xs.size()));
    w->i32(int32_t(xs.size()));
  }

  template <class T>
  void 元组体(const T& t) {
    if (下个结构id == INT32_MIN) throw nrbf::Error("too many structs for 32-bit ids");
    实例头(集合类<T>().类, 下个结构id--);
    std::apply([&](const auto&... x) { (值(x), ...); }, t);
  }

  // ---- arrays, written from the queue ----

  void 数组头(TypeId 元素, std::size_t n, int32_t id) {
    const nrbf::TypeInfo& e = g.type(元素);
    if (e.binary == BinaryType::Primitive || e.binary == BinaryType::String) {
      记(*w, e.binary == BinaryType::Primitive ? RecordType::ArraySinglePrimitive : RecordType::ArraySingleString);
      w->i32(id);
      w->i32(int32_t(n));
      if (e.binary == BinaryType::Primitive) w->u8(uint8_t(e.primitive));
      return;
    }
    记(*w, RecordType::BinaryArray);
    w->i32(id);
    w->u8(uint8_t(nrbf::ArrayShape::Single));
    w->i32(1);
    w->i32(int32_t(n));
    w->u8(uint8_t(e.binary));
    类型细节(e);
  }

  void 空项(uint32_t n) {
    if (n == 0) return;
    if (n == 1) {
      空();
    } else if (n < 256) {
      记(*w, RecordType::ObjectNullMultiple256);
      w->u8(uint8_t(n));
    } else {
      记(*w, RecordType::ObjectNullMultiple);
      w->i32(int32_t(n));
    }
  }

  template <class M>
  void 数组体(const M& m, int32_t id) requires 存档图::是字典<M> {
    const 集合& k = 集合类<M>();
    数组头(k.元素, m.size(), id);
    for (const auto& [键, 值_] : m) {
      if (下个结构id == INT32_MIN) throw nrbf::Error("too many structs for 32-bit ids");
      实例头(k.对类, 下个结构id--);
      值(键);
      值(值_);
    }
  }

  // A list's items at List's capacity for its count: the slots past the count are nulls (or
  // zeros for primitives), packed into runs with any null items before them.
  template <class L>
  void 数组体(const L& xs, int32_t id) requires 存档图::是列表<L> {
    using E = typename 存档图::列表特征<L>::元素;
    const std::size_t 容量 = std::size_t(nrbf::dotnet::list_capacity(xs.size()));
    数组头(集合类<L>().元素, 容量, id);
    if constexpr (存档图::是基本值<E>) {
      constexpr std::size_t 宽 = std::is_same_v<E, 日期时间> ? 8 : sizeof(E);
      for (const E& x : xs) 值(x);
      std::memset(w->留((容量 - xs.size()) * 宽), 0, (容量 - xs.size()) * 宽);
    } else {
      uint32_t 连空 = 0;
      for (const E& x : xs) {
        if (是空(x)) {
          ++连空;
          continue;
        }
        空项(std::exchange(连空, 0));
        值(x);
      }
      空项(连空 + uint32_t(容量 - xs.size()));
    }
  }

  void 数组体(const 字符串数组& a, int32_t id) {
    数组头(集合类<字符串数组>().元素, a.项.size(), id);
    for (const auto& s : a.项) 串(s);
  }

  template <class E>
  static bool 是空(const E& x) {
    if constexpr (存档图::共享特征<E>::value || 存档图::是可选<E>) return !x;
    else return false;
  }
};

存档编码器::存档编码器() : 实现_(std::make_unique<实现>()) {}
存档编码器::~存档编码器() = default;

void 存档编码器::编码(const 存档数据& 根, std::vector<uint8_t>& out) {
  开始(根, std::move(out));
  继续({});
  out = 取出();
}

void 存档编码器::开始(const 存档数据& 根, std::vector<uint8_t> 缓冲) {
  放弃();
  进行中_ = true;
  try {
    实现_->开始(根, std::move(缓冲));
  } catch (...) {
    放弃();
    throw;
  }
}

bool 存档编码器::继续(std::optional<std::chrono::steady_clock::time_point> 截止) {
  if (!进行中_) return true;
  try {
    if (!实现_->继续(截止)) return false;
  } catch (...) {
    放弃();
    throw;
  }
  进行中_ = false;
  return true;
}

std::vector<uint8_t> 存档编码器::取出() {
  return std::move(实现_->缓冲);
}

void 存档编码器::放弃() {
  if (进行中_) 实现_->放弃();
  进行中_ = false;
}

// A file holds about one object per 50 to 100 bytes; a fifth of them are texts.
void 存档编码器::预留(std::size_t 文件字节) {
  实现_->共享.预留(文件字节 / 400);
  实现_->文本.预留(文件字节 / 400);
}

std::vector<uint8_t> 编码存档(const 存档数据& 根) {
  存档编码器 e;
  std::vector<uint8_t> out;
  e.编码(根, out);
  return out;
}
