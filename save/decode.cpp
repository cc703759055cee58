// An nrbf::Graph read from a file, into the save graph. The file is hostile until proven
// otherwise: every member must be there with the type its field has, every reference must
// point at an object of the expected class, and what copies make of shared texts and maps is
// bounded by the size of the file.

#include <array>
#include <cstring>
#include <unordered_map>

#include "save/codec.h"
#include "save/graph_types.h"
#include "save/nrbf/dotnet.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"

using nrbf::Ref;
using nrbf::Value;

namespace {

template <class T>
inline const char 类型标签 = 0;

std::string 值描述(const nrbf::Graph& g, Value v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Primitive: return "a " + std::string(nrbf::name_of(v.primitive()));
    case Value::Kind::Object: return nrbf::describe(g, v.ref());
  }
  return {};
}

// Where a value sits, for the error message.
struct 位置 {
  Ref 对象;
  std::string_view 成员;
  std::size_t 元素 = SIZE_MAX;
};

class 解码器 {
 public:
  解码器(nrbf::Graph& g, std::size_t 文件字节) : g_(g), rd_(g) {
    // Bytes that copies of texts and maps held from several places may add to what the file
    // itself spells out. Generous for real saves (an item's attribute map is shared by every
    // copy of the item, and holds at most one text per item field), bounded for hostile ones.
    复制预算_ = 64 * 文件字节 + (std::size_t{1} << 26);
    // How often each object is referred to, up to 2: the root counts once for the caller. An
    // object held from one place is read at most once, so what is built from it is its only copy.
    引用数_.assign(g.object_count(), 0);
    for (Value v : g.all_values())
      if (v.is_object() && v.ref() < 引用数_.size() && 引用数_[v.ref()] < 2) ++引用数_[v.ref()];
    if (g.root() < 引用数_.size() && 引用数_[g.root()] < 2) ++引用数_[g.root()];
    g_.begin_release();
    类记录_.assign(g.class_count(), 未知);
    槽_.resize(g.class_count());
  }

  std::shared_ptr<存档数据> 根() {
    Ref r = g_.root();
    if (r == nrbf::kNoRef) throw nrbf::Error("the file has no root object");
    std::shared_ptr<存档数据> out;
    读(Value::object(r), out, {r, "(root)"});
    if (!out) throw nrbf::Error("the root object is null");
    return out;
  }

 private:
  static constexpr int16_t 未知 = -2, 非记录 = -1;
  static constexpr std::size_t 最大深度 = 32;

  [[noreturn]] void 错(const 位置& w, std::string_view why) const {
    std::string s = "member '" + std::string(w.成员) + "'";
    if (w.元素 != SIZE_MAX) s += " element " + std::to_string(w.元素);
    s += " of " + nrbf::describe(g_, w.对象) + ": " + std::string(why);
    std::size_t at = w.对象 < g_.object_count() ? g_.object(w.对象).offset : nrbf::kNoOffset;
    throw nrbf::Error(at, s);
  }

  int16_t 记录号(Ref r) {
    nrbf::ClassId c = g_.object(r).type;
    if (类记录_[c] == 未知) {
      类记录_[c] = 非记录;
      const std::string& n = g_.class_info(c).name;
      for (std::size_t i = 0; i < 存档记录数; ++i)
        if (n == 存档类名[i]) 类记录_[c] = int16_t(i);
    }
    return 类记录_[c];
  }

  // Slots of R's fields, in field table order, in the class record of this object.
  template <存档记录 R>
  const std::vector<int32_t>& 槽位(Ref r) {
    nrbf::ClassId c = g_.object(r).type;
    auto& s = 槽_[c];
    if (!s.empty() || 字段数<R>() == 0) return s;
    const nrbf::ClassInfo& info = g_.class_info(c);
    std::vector<int32_t> 新;
    遍历字段定义<R>([&](const auto& d) {
      int i = info.find(d.名称);
      if (i < 0) 错({r, d.名称}, "the class record of " + std::string(记录类名<R>) + " lacks this field");
      新.push_back(i);
    });
    if (info.members.size() != 新.size())
      错({r, "(class)"}, "the class record of " + std::string(记录类名<R>) + " has " +
                             std::to_string(info.members.size()) + " members, the game's record " +
                             std::to_string(新.size()));
    s = std::move(新);
    return s;
  }

  Ref 对象(Value v, const 位置& w) {
    if (!v.is_object()) 错(w, "expected an object, found " + 值描述(g_, v));
    return v.ref();
  }

  void 花(std::size_t n, const 位置& w) {
    if (n > 复制预算_) 错(w, "copies of shared texts and maps would grow past what a file of this size may hold");
    复制预算_ -= n;
  }

  // Roughly what a copy of x costs in memory.
  template <class T>
  static std::size_t 量(const T& x) {
    using namespace 存档图;
    if constexpr (std::is_same_v<T, std::string>) return 32 + x.size();
    else if constexpr (是字典<T>) {
      std::size_t n = 0;
      for (const auto& [k, v] : x) n += 64 + 量(k) + 量(v);
      return n;
    } else if constexpr (是列表<T>) {
      std::size_t n = 0;
      for (const auto& e : x) n += 量(e);
      return n;
    } else if constexpr (std::is_same_v<T, 字符串数组>) return 量(x.项);
    else if constexpr (是元组<T>) return std::apply([](const auto&... e) { return (量(e) + ...); }, x);
    else return sizeof(T);
  }

  struct 层 {
    解码器& d;
    层(解码器& x, const 位置& w) : d(x) {
      if (++d.深度_ >= 最大深度) d.错(w, "nested deeper than the save layout allows");
      d.暂存_[d.深度_].clear();
    }
    ~层() { --d.深度_; }
    std::vector<std::pair<Value, Value>>& 对() { return d.暂存_[d.深度_]; }
  };

  template <class T>
  void 读(Value v, T& out, const 位置& w) {
    using namespace 存档图;
    using P = nrbf::PrimitiveType;
    if constexpr (std::is_same_v<T, int32_t>) out = 基本(v, P::Int32, w).as_int32();
    else if constexpr (std::is_same_v<T, int64_t>) out = 基本(v, P::Int64, w).as_int64();
    else if constexpr (std::is_same_v<T, float>) out = 基本(v, P::Single, w).as_single();
    else if constexpr (std::is_same_v<T, bool>) out = 基本(v, P::Boolean, w).as_bool();
    else if constexpr (std::is_same_v<T, 日期时间>) {
      Value d = 基本(v, P::DateTime, w);
      out.时刻.ticks = d.ticks();
      out.类型 = 日期时间::种类(uint8_t(d.date_kind()));
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (v.is_null()) out.clear();
      else out = 文本(v, w);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      if (v.is_null()) out.reset();
      else out = 文本(v, w);
    } else if constexpr (是共享记录<T>) {
      out = 共享记录<typename 共享特征<T>::元素>(v, w);
    } else if constexpr (是共享字典<T>) {
      // The game's records always hold these maps; a null one reads as empty.
      using M = typename 共享特征<T>::元素;
      out = v.is_null() ? std::make_shared<M>() : 共享<M, 是只读字典<T>>(v, w);
    } else if constexpr (是字典<T>) {
      out.clear();
      if (!v.is_null()) 按值<T>(v, out, w);
    } else if constexpr (是可选<T>) {
      if (v.is_null()) out.reset();
      else 读(v, out.emplace(), w);
    } else if constexpr (是列表<T>) {
      out.clear();
      if (!v.is_null()) 按值<T>(v, out, w);
    } else if constexpr (是元组<T>) {
      元组(v, out, w);
    } else if constexpr (std::is_same_v<T, 字符串数组>) {
      out.项.clear();
      if (!v.is_null()) 按值<T>(v, out, w);
    } else {
      static_assert(sizeof(T) == 0, "no file form for this member");
    }
  }

  Value 基本(Value v, nrbf::PrimitiveType t, const 位置& w) const {
    if (v.primitive() != t)
      错(w, "expected " + std::string(nrbf::name_of(t)) + ", found " + 值描述(g_, v));
    return v;
  }

  std::string_view 文本(Value v, const 位置& w) {
    Ref r = 对象(v, w);
    if (g_.object(r).kind != nrbf::ObjectKind::String) 错(w, "expected a string, found " + 值描述(g_, v));
    std::string_view s = g_.text(r);
    if (引用数_[r] > 1) 花(32 + s.size(), w);
    return s;
  }

  // An object named from several places, already built: the same record for each of them.
  template <class T>
  std::shared_ptr<T> 已建(Ref r, const 位置& w, const char* 何物) {
    auto& c = 缓存_[r];
    if (!c.p) return nullptr;
    if (c.标签 != &类型标签<T>) 错(w, std::string("one object of the file stands for two different kinds of ") + 何物);
    return std::static_pointer_cast<T>(c.p);
  }

  template <存档记录 R>
  std::shared_ptr<R> 共享记录(Value v, const 位置& w) {
    if (v.is_null()) return nullptr;
    Ref r = 对象(v, w);
    if (g_.object(r).kind != nrbf::ObjectKind::Instance || 记录号(r) != int16_t(记录序号<R>))
      错(w, "expected a " + std::string(记录类名<R>) + ", found " + 值描述(g_, v));
    const bool 多处 = 引用数_[r] > 1;
    if (多处)
      if (auto c = 已建<R>(r, w, "value")) return c;
    auto p = std::make_shared<R>();
    if (多处) 缓存_[r] = {p, &类型标签<R>, 0};
    const auto& 槽 = 槽位<R>(r);
    auto vals = g_.values(r);
    {
      一次域 一次(*this, 多处 || 一次_);
      std::size_t i = 0;
      遍历字段定义<R>([&](const auto& d) { 读(vals[std::size_t(槽[i++])], d.取(*p), 位置{r, d.名称}); });
    }
    放(r, 多处 || 一次_);
    return p;
  }

  template <class M, bool 只读 = false>
  std::shared_ptr<M> 共享(Value v, const 位置& w) {
    Ref r = 对象(v, w);
    const bool 多处 = 引用数_[r] > 1;
    if (多处)
      if (auto c = 已建<M>(r, w, "collection")) return c;
    auto p = std::make_shared<M>();
    if (多处) 缓存_[r] = {p, &类型标签<M>, 0};
    {
      一次域 一次(*this, 多处 || 一次_);
      解(r, *p, w);
    }
    if constexpr (只读) {
      // Equal read-only maps become one, however the file held them (a file from elsewhere
      // may give every item copy a map of its own).
      p = 归并(std::move(p));
      if (多处) 缓存_[r].p = p;
    }
    return p;
  }

  template <class M>
  std::shared_ptr<M> 归并(std::shared_ptr<M> p) {
    static_assert(std::is_same_v<M, 道具::属性表>, "one kind of read-only map");
    std::size_t h = 存档图::内容散列(*p);
    // A few maps per hash at most: a file made to collide costs linear time, merely unmerged.
    auto [lo, hi] = 只读表_.equal_range(h);
    int n = 0;
    for (auto it = lo; it != hi; ++it, ++n)
      if (*it->second == *p) return it->second;
    if (n < 4) 只读表_.emplace(h, p);
    return p;
  }

  // A collection held by value: one held from several places is decoded once and copied.
  template <class T>
  void 按值(Value v, T& out, const 位置& w) {
    Ref r = 对象(v, w);
    if (引用数_[r] <= 1) return 解(r, out, w);
    auto& c = 缓存_[r];
    if (!c.p) {
      auto p = std::make_shared<T>();
      {
        一次域 一次(*this, true);
        解(r, *p, w);
      }
      c = {p, &类型标签<T>, 量(*p)};
    } else if (c.标签 != &类型标签<T>) {
      错(w, "one object of the file stands for two different kinds of collection");
    }
    花(c.量, w);
    out = *std::static_pointer_cast<T>(c.p);
  }

  template <class T>
  void 解(Ref r, T& out, const 位置& w) {
    using namespace 存档图;
    if constexpr (是字典<T>) {
      层 l(*this, w);
      auto& 对 = l.对();
      部件_.clear();
      rd_.dictionary(r, 对, &部件_);
      // The entries are copied out: the dictionary's own objects are done with.
      放(r, 一次_);
      bool 各一次 = 一次_;
      for (Ref x : 部件_) 各一次 = 各一次 && 引用数_[x] <= 1;
      for (Ref x : 部件_) 放(x, 各一次);
      一次域 一次(*this, 各一次);
      for (std::size_t i = 0; i < 对.size(); ++i) {
        位置 e{r, w.成员, i};
        typename 字典特征<T>::键 k{};
        typename 字典特征<T>::值 x{};
        读(对[i].first, k, e);
        读(对[i].second, x, e);
        if (!out.insert(std::move(k), std::move(x)).second) 错(e, "the same key twice");
      }
    } else if constexpr (是列表<T>) {
      部件_.clear();
      auto 项 = rd_.list(r, &部件_);
      const Ref 数组 = 部件_.at(0);
      out.resize(项.size());
      {
        一次域 一次(*this, 一次_ && 引用数_[数组] <= 1);
        for (std::size_t i = 0; i < 项.size(); ++i) 读(项[i], out[i], {r, w.成员, i});
      }
      放(数组, 一次_ && 引用数_[数组] <= 1);
      放(r, 一次_);
    } else if constexpr (std::is_same_v<T, 字符串数组>) {
      auto 项 = rd_.array(r);
      if (g_.type(g_.object(r).type).binary != nrbf::BinaryType::String) 错(w, "expected a string[]");
      out.项.resize(项.size());
      for (std::size_t i = 0; i < 项.size(); ++i) 读(项[i], out.项[i], {r, w.成员, i});
      放(r, 一次_);
    } else {
      static_assert(sizeof(T) == 0, "not a collection");
    }
  }

  template <class T>
  void 元组(Value v, T& out, const 位置& w) {
    Ref r = 对象(v, w);
    if (g_.object(r).kind != nrbf::ObjectKind::Instance) 错(w, "expected a ValueTuple, found " + 值描述(g_, v));
    std::array<Value, std::tuple_size_v<T>> 项;
    rd_.tuple(r, 项);
    const bool 一次 = 一次_ && 引用数_[r] <= 1;
    放(r, 一次);
    一次域 域(*this, 一次);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (读(项[I], std::get<I>(out), 位置{r, w.成员, I}), ...);
    }(std::make_index_sequence<std::tuple_size_v<T>>{});
  }

  // Whether the value being read is read only this once in the whole walk: then the objects
  // it leads to, held from no other place, are done with once read, and their values go.
  struct 一次域 {
    解码器& d;
    bool 旧;
    一次域(解码器& x, bool 新) : d(x), 旧(x.一次_) { d.一次_ = 新; }
    ~一次域() { d.一次_ = 旧; }
  };
  void 放(Ref r, bool 一次) {
    if (一次) g_.release(r);
  }

  struct 已读 {
    std::shared_ptr<void> p;
    const void* 标签 = nullptr;
    std::size_t 量 = 0;  // of a collection copied at each use
  };

  nrbf::Graph& g_;
  nrbf::dotnet::Reader rd_;
  std::vector<uint8_t> 引用数_;
  // Only objects held from several places are remembered.
  std::unordered_map<Ref, 已读> 缓存_;
  std::vector<Ref> 部件_;
  bool 一次_ = true;
  std::vector<int16_t> 类记录_;
  std::vector<std::vector<int32_t>> 槽_;
  std::unordered_multimap<std::size_t, std::shared_ptr<道具::属性表>> 只读表_;
  std::array<std::vector<std::pair<Value, Value>>, 最大深度> 暂存_;
  std::size_t 深度_ = 0;
  std::size_t 复制预算_ = 0;
};

const nrbf::ClassFilter& 存档类过滤() {
  static const nrbf::ClassFilter f = [] {
    nrbf::ClassFilter x;
    x.allow_collections();
    for (std::string_view n : 存档类名) x.allow(n);
    return x;
  }();
  return f;
}

}  // namespace

bool 像存档头(std::span<const uint8_t> 头) {
  if (头.size() < 存档头字节数 || 头[0] != 0) return false;
  auto i32 = [&](std::size_t at) {
    int32_t v;
    std::memcpy(&v, 头.data() + at, 4);
    return v;
  };
  return i32(1) > 0 && i32(9) == 1 && i32(13) == 0;
}

namespace {

nrbf::Graph 读图(std::span<const uint8_t> 字节, 读档修补* 修补, bool 弃读过 = false) {
  nrbf::ReadOptions o;
  o.discard_input = 弃读过;
  o.accept_class = 存档类过滤().predicate();
  if (修补) o.repaired_strings = &修补->修补文字数;
  return nrbf::read(字节, o);
}

}  // namespace

std::shared_ptr<存档数据> 解码存档(std::span<const uint8_t> 字节, 读档修补* 修补) {
  nrbf::Graph g = 读图(字节, 修补);
  return 解码器(g, 字节.size()).根();
}

std::shared_ptr<存档数据> 解码存档(std::string&& 字节, 读档修补* 修补) {
  const std::size_t 大小 = 字节.size();
  nrbf::Graph g = 读图(std::span(reinterpret_cast<const uint8_t*>(字节.data()), 大小), 修补, true);
  std::string().swap(字节);
  return 解码器(g, 大小).根();
}
