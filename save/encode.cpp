// The save graph into an nrbf::Graph, then into bytes. The nrbf graph, its class records and
// the lookup tables live as long as the encoder, so every save after the first reuses them.

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>

#include "save/codec.h"
#include "save/graph_types.h"
#include "save/nrbf/dotnet.h"
#include "save/nrbf/writer.h"

using nrbf::Ref;
using nrbf::Value;
using nrbf::dotnet::ClrType;

namespace {

// Open addressing from a key to a Ref; cleared per save without giving back its slots.
template <class K, class Eq>
class 查找表 {
 public:
  struct 槽 {
    std::size_t 散列 = 0;
    K 键{};
    Ref 值 = nrbf::kNoRef;
  };

  void 清空() {
    if (用量_ == 0) return;
    std::fill(槽_.begin(), 槽_.end(), 槽{});
    用量_ = 0;
  }
  Ref 找(const K& k, std::size_t h) const {
    if (槽_.empty()) return nrbf::kNoRef;
    for (std::size_t i = h & (槽_.size() - 1);; i = (i + 1) & (槽_.size() - 1)) {
      const 槽& s = 槽_[i];
      if (s.值 == nrbf::kNoRef) return nrbf::kNoRef;
      if (s.散列 == h && Eq{}(s.键, k)) return s.值;
    }
  }
  void 加(const K& k, std::size_t h, Ref r) {
    if (2 * (用量_ + 1) > 槽_.size()) 扩大();
    放({h, k, r});
    ++用量_;
  }

 private:
  void 放(const 槽& s) {
    std::size_t i = s.散列 & (槽_.size() - 1);
    while (槽_[i].值 != nrbf::kNoRef) i = (i + 1) & (槽_.size() - 1);
    槽_[i] = s;
  }
  void 扩大() {
    std::vector<槽> 旧(std::max<std::size_t>(1024, 槽_.size() * 2));
    旧.swap(槽_);
    for (const 槽& s : 旧)
      if (s.值 != nrbf::kNoRef) 放(s);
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

std::size_t 指针散列(const void* p) {
  auto x = reinterpret_cast<std::uintptr_t>(p);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return x;
}

// Per C++ type: a slot in the encoder's cache of .NET types, handed out on first use.
inline std::size_t 新类型槽() {
  static std::size_t n = 0;
  return n++;
}
template <class T>
const std::size_t 类型槽 = 新类型槽();

}  // namespace

struct 存档编码器::实现 {
  nrbf::Graph g;
  nrbf::dotnet::Builder b{g, nrbf::dotnet::NameStyle::Compact};
  nrbf::LibraryId 库 = g.add_library(存档程序集);
  std::array<nrbf::ClassId, 存档记录数> 类{};
  // Deques: a type being made asks for the types inside it, and references must survive that.
  std::deque<std::optional<ClrType>> 类型缓存;
  std::deque<std::vector<ClrType>> 元组缓存;
  查找表<const void*, 同址> 共享;
  查找表<std::string_view, 同文> 文本;
  查找表<const 属性表*, 同内容> 属性;
  // Per item key, the texts and attribute map of the copy last written: copies of one table
  // row nearly always hold the row's own, so most item members need no hashing at all.
  struct 候选 {
    uint32_t 代 = 0;  // the save it was filled in
    std::array<std::pair<const void*, Ref>, 字段数<道具>()> 项{};
  };
  std::vector<候选> 道具候选;
  uint32_t 代 = 0;
  // Per nesting depth, so a collection being filled is never moved by one inside it.
  static constexpr std::size_t 最大深度 = 32;
  std::array<std::vector<Value>, 最大深度> 暂存值;
  std::array<std::vector<std::pair<Value, Value>>, 最大深度> 暂存对;
  std::size_t 深度 = 0;

  实现() {
    遍历存档记录([this]<class R>() { 类[记录序号<R>] = 记录类<R>(); });
  }

  void 编码(const 存档数据& 根, std::vector<uint8_t>& out) {
    g.clear_objects();
    共享.清空();
    文本.清空();
    属性.清空();
    ++代;
    深度 = 0;
    g.set_root(记录(根));
    // Equal texts are one string object already.
    nrbf::write(g, out, nrbf::WriteOptions{.share_equal_strings = false, .inline_first_use = true});
  }

  // ---- .NET types ----

  template <class T>
  const ClrType& 类型() {
    std::size_t i = 类型槽<T>;
    if (i >= 类型缓存.size()) 类型缓存.resize(i + 1);
    if (!类型缓存[i]) 类型缓存[i] = 造类型<T>();
    return *类型缓存[i];
  }

  template <class T>
  ClrType 造类型() {
    using namespace 存档图;
    if constexpr (std::is_same_v<T, int32_t>) return ClrType::of(nrbf::PrimitiveType::Int32);
    else if constexpr (std::is_same_v<T, int64_t>) return ClrType::of(nrbf::PrimitiveType::Int64);
    else if constexpr (std::is_same_v<T, float>) return ClrType::of(nrbf::PrimitiveType::Single);
    else if constexpr (std::is_same_v<T, bool>) return ClrType::of(nrbf::PrimitiveType::Boolean);
    else if constexpr (std::is_same_v<T, 日期时间>) return ClrType::of(nrbf::PrimitiveType::DateTime);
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
    static_assert(存档图::是元组<T>);
    std::size_t i = 类型槽<T>;
    if (i >= 元组缓存.size()) 元组缓存.resize(i + 1);
    auto& 项 = 元组缓存[i];
    if (项.empty())
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (项.push_back(类型<std::tuple_element_t<I, T>>()), ...);
      }(std::make_index_sequence<std::tuple_size_v<T>>{});
    return 项;
  }

  template <class T>
  nrbf::TypeInfo 成员类型() {
    if constexpr (std::is_same_v<T, 字符串数组>) return nrbf::dotnet::array_member_type(ClrType::string());
    else return nrbf::dotnet::member_type(类型<T>());
  }

  template <存档记录 R>
  nrbf::ClassId 记录类() {
    nrbf::ClassInfo c;
    c.name = std::string(记录类名<R>);
    c.library = 库;
    遍历字段定义<R>([&](const auto& d) {
      using T = typename std::decay_t<decltype(d)>::值类型;
      c.members.push_back({std::string(d.名称), 成员类型<T>()});
    });
    return g.add_class(std::move(c));
  }

  // ---- values ----

  struct 层 {
    实现& e;
    explicit 层(实现& x) : e(x) {
      if (++e.深度 >= 最大深度) throw nrbf::Error("the save graph nests deeper than the file layout allows");
      e.暂存值[e.深度].clear();
      e.暂存对[e.深度].clear();
    }
    ~层() { --e.深度; }
    std::vector<Value>& 值() { return e.暂存值[e.深度]; }
    std::vector<std::pair<Value, Value>>& 对() { return e.暂存对[e.深度]; }
  };

  template <存档记录 R>
  Ref 记录(const R& r) {
    Ref ref = g.add_instance(类[记录序号<R>]);
    std::array<Value, 字段数<R>()> v;
    std::size_t i = 0;
    [[maybe_unused]] 候选* c = nullptr;
    if constexpr (std::is_same_v<R, 道具>) c = 取候选(r.索引);
    遍历字段定义<R>([&](const auto& d) {
      using T = std::decay_t<decltype(d.取(r))>;
      if constexpr (std::is_same_v<R, 道具> && std::is_same_v<T, std::string>) {
        v[i] = 候选值(c, i, d.取(r), [&] { return 串(d.取(r)); });
      } else if constexpr (std::is_same_v<R, 道具> && std::is_same_v<T, std::shared_ptr<const 属性表>>) {
        // An item's attribute texts are read-only after the table is read, so equal maps held
        // apart (as a file from elsewhere leaves them) are written once too: sharing cannot
        // change what any copy holds.
        const 属性表& m = d.取(r) ? *d.取(r) : *道具::空属性表();
        v[i] = 候选值(c, i, m, [&] { return 共享属性(m); });
      } else {
        v[i] = 值(d.取(r));
      }
      ++i;
    });
    std::copy(v.begin(), v.end(), g.values(ref).begin());
    return ref;
  }

  候选* 取候选(int32_t 索引) {
    if (索引 < 0 || 索引 >= 65536) return nullptr;
    if (道具候选.size() <= std::size_t(索引)) 道具候选.resize(std::size_t(索引) + 1);
    候选& c = 道具候选[std::size_t(索引)];
    if (c.代 != 代) c = {代, {}};
    return &c;
  }

  // The object written for member i of the candidate when x equals it, else 新(), remembered.
  template <class T, class F>
  Value 候选值(候选* c, std::size_t i, const T& x, F&& 新) {
    if (!c) return Value::object(新());
    auto& [p, r] = c->项[i];
    if (!p || (p != &x && *static_cast<const T*>(p) != x)) {
      p = &x;
      r = 新();
    }
    return Value::object(r);
  }

  Ref 串(std::string_view s) {
    std::size_t h = std::hash<std::string_view>()(s);
    Ref r = 文本.找(s, h);
    if (r != nrbf::kNoRef) return r;
    r = g.add_string(s);
    文本.加(s, h, r);
    return r;
  }

  Ref 共享属性(const 属性表& m) {
    std::size_t h = 存档图::内容散列(m);
    Ref r = 属性.找(&m, h);
    if (r != nrbf::kNoRef) return r;
    r = 值(m).ref();
    属性.加(&m, h, r);
    return r;
  }

  template <class P>
  Value 共享对象(const P& p) {
    if (!p) return Value::null();
    // Only what is held from more than one place can be met again.
    bool 多处 = p.use_count() > 1;
    std::size_t h = 0;
    if (多处) {
      h = 指针散列(p.get());
      if (Ref r = 共享.找(p.get(), h); r != nrbf::kNoRef) return Value::object(r);
    }
    Value v = 值(*p);
    if (多处) 共享.加(p.get(), h, v.ref());
    return v;
  }

  template <class T>
  Value 值(const T& x) {
    using namespace 存档图;
    if constexpr (std::is_same_v<T, int32_t>) return Value::int32(x);
    else if constexpr (std::is_same_v<T, int64_t>) return Value::int64(x);
    else if constexpr (std::is_same_v<T, float>) return Value::single(x);
    else if constexpr (std::is_same_v<T, bool>) return Value::boolean(x);
    else if constexpr (std::is_same_v<T, 日期时间>)
      return Value::date_time(x.时刻.ticks, nrbf::DateTimeKind(x.类型 & 3));
    else if constexpr (std::is_same_v<T, std::string>) return Value::object(串(x));
    else if constexpr (是共享记录<T> || 是共享字典<T>) return 共享对象(x);
    else if constexpr (存档记录<T>) return Value::object(记录(x));
    else if constexpr (是可选<T>) return x ? 值(*x) : Value::null();
    else if constexpr (是字典<T>) return 字典(x);
    else if constexpr (是列表<T>) return 列表(x);
    else if constexpr (是元组<T>) return 元组(x);
    else if constexpr (std::is_same_v<T, 字符串数组>) return 串组(x);
    else static_assert(sizeof(T) == 0, "no file form for this member");
  }

  template <class M>
  Value 字典(const M& m) {
    using 特征 = 存档图::字典特征<M>;
    层 l(*this);
    auto& 对 = l.对();
    for (const auto& [k, v] : m) 对.emplace_back(值(k), 值(v));
    return Value::object(b.dictionary(类型<typename 特征::键>(), 类型<typename 特征::值>(), 对));
  }

  template <class L>
  Value 列表(const L& xs) {
    层 l(*this);
    auto& 项 = l.值();
    for (const auto& x : xs) 项.push_back(值(x));
    return Value::object(b.list(类型<typename 存档图::列表特征<L>::元素>(), 项));
  }

  template <class T>
  Value 元组(const T& t) {
    std::array<Value, std::tuple_size_v<T>> 项;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((项[I] = 值(std::get<I>(t))), ...);
    }(std::make_index_sequence<std::tuple_size_v<T>>{});
    return Value::object(b.tuple(元组类型<T>(), 项));
  }

  Value 串组(const 字符串数组& a) {
    层 l(*this);
    auto& 项 = l.值();
    for (const auto& s : a.项) 项.push_back(Value::object(串(s)));
    return Value::object(b.array(ClrType::string(), 项));
  }
};

存档编码器::存档编码器() : 实现_(std::make_unique<实现>()) {}
存档编码器::~存档编码器() = default;

void 存档编码器::编码(const 存档数据& 根, std::vector<uint8_t>& out) { 实现_->编码(根, out); }

// A file holds about one value per 4 to 8 bytes and one object per 50 to 100.
void 存档编码器::预留(std::size_t 文件字节) { 实现_->g.reserve(文件字节 / 48, 文件字节 / 5, 文件字节 / 32); }

std::vector<uint8_t> 编码存档(const 存档数据& 根) {
  存档编码器 e;
  std::vector<uint8_t> out;
  e.编码(根, out);
  return out;
}
