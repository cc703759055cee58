/*
 * Turns a save graph into two kinds of text: sorted lines of counts and sums, and an indented JSON
 * dump. Both walk the records' field tables and choose by member type at compile time how to go
 * on. Both remember the addresses of shared records, so one reached twice is counted once, or
 * printed once and referred to afterwards.
 */
#include "save/save_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "save/graph_types.h"

namespace {

using namespace 存档图;

class 指纹器 {
 public:
  template <存档记录 R>
  void 记(const R& r) {
    constexpr std::size_t n = 记录序号<R>;
    ++数_[n];
    // This refers to the vector, not to an element: 访 can come back here for the same class and
    // resize it.
    auto& 和 = 和_[n];
    std::size_t i = 0;
    遍历字段定义<R>([&](const auto& d) {
      using T = typename std::decay_t<decltype(d)>::值类型;
      const auto& v = d.取(r);
      if constexpr (是整数类<T>) {
        if (和.size() <= i) 和.resize(i + 1, 0);
        // Sign extension makes negative values add up correctly: -5 and 3 leave the bits of -2,
        // which 行 casts back. i counts integer fields only, and 行 must count the same way.
        和[i++] += uint64_t(int64_t(v));  // unsigned: wraps instead of overflowing
      }
      访(v);
    });
  }

  std::vector<std::string> 行() const {
    std::vector<std::string> out;
    遍历存档记录([&]<class R>() {
      constexpr std::size_t n = 记录序号<R>;
      const std::string c(记录类名<R>);
      out.push_back(c + "=" + std::to_string(数_[n]));
      std::size_t i = 0;
      遍历字段定义<R>([&](const auto& d) {
        using T = typename std::decay_t<decltype(d)>::值类型;
        if constexpr (是整数类<T>) {
          // A class without any record has no sums yet, so its fields are reported as 0.
          uint64_t s = i < 和_[n].size() ? 和_[n][i] : 0;
          out.push_back(c + "." + std::string(d.名称) + "=" + std::to_string(int64_t(s)));
          ++i;
        }
      });
    });
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  template <class T>
  void 访(const T& x) {
    if constexpr (是共享记录<T>) {
      // The address is inserted before the record is entered, which also ends cycles.
      if (x && 见_.insert(x.get()).second) 记(*x);
    } else if constexpr (是共享字典<T>) {
      if (x) 访(*x);
    } else if constexpr (是字典<T>) {
      for (const auto& [k, v] : x) {
        访(k);
        访(v);
      }
    } else if constexpr (是列表<T>) {
      for (const auto& e : x) 访(e);
    } else if constexpr (是可选<T>) {
      if (x) 访(*x);
    } else if constexpr (是元组<T>) {
      std::apply([&](const auto&... e) { (访(e), ...); }, x);
    }
  }

  std::array<int64_t, 存档记录数> 数_{};
  std::array<std::vector<uint64_t>, 存档记录数> 和_;
  std::unordered_set<const void*> 见_;
};

class JSON写 {
 public:
  std::string 出;

  template <存档记录 R>
  void 记录(const R& r, const void* 身份) {
    出 += "{\n";
    ++缩进_;
    行首();
    出 += "\"$type\": ";
    串(记录类名<R>);
    出 += ",\n";
    行首();
    // The number is taken before the fields are written, so a field that leads back to this record
    // finds it and prints a $ref.
    出 += "\"$id\": " + std::to_string(编号(身份));
    遍历字段(r, [&](std::string_view 名, const auto& v) {
      出 += ",\n";
      行首();
      串(名);
      出 += ": ";
      值(v);
    });
    结束('}');
  }

 private:
  void 行首() { 出.append(2 * 缩进_, ' '); }
  void 结束(char c) {
    --缩进_;
    出 += '\n';
    行首();
    出 += c;
  }
  std::size_t 编号(const void* p) {
    std::size_t n = 编号_.size() + 1;
    编号_.emplace(p, n);
    return n;
  }

  void 串(std::string_view s) {
    出 += '"';
    // The bytes are read as unsigned so that those of UTF-8 text, 0x80 and above, do not look
    // negative and end up escaped as control characters.
    for (unsigned char c : s) {
      switch (c) {
        case '"': 出 += "\\\""; break;
        case '\\': 出 += "\\\\"; break;
        case '\n': 出 += "\\n"; break;
        case '\r': 出 += "\\r"; break;
        case '\t': 出 += "\\t"; break;
        default:
          if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            出 += b;
          } else {
            出 += char(c);
          }
      }
    }
    出 += '"';
  }

  template <class K>
  void 键(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) 串(k);
    else 串(std::to_string(k));
  }

  void 实数(float f) {
    // JSON has no literals for NaN and the infinities, so they appear as strings.
    if (std::isnan(f)) return 串("NaN");
    if (std::isinf(f)) return 串(f > 0 ? "Infinity" : "-Infinity");
    char b[32];
    // Without a precision to_chars gives the shortest text that reads back as the same float, so
    // 0.1f prints as 0.1.
    auto [p, ec] = std::to_chars(b, b + sizeof b, f);
    出.append(b, p);
  }

  // When this returns true the reference is already in the output, and the caller must add nothing
  // for the value.
  bool 已见(const void* p) {
    auto it = 编号_.find(p);
    if (it == 编号_.end()) return false;
    出 += "{\"$ref\": " + std::to_string(it->second) + "}";
    return true;
  }

  template <class T>
  void 值(const T& x) {
    if constexpr (std::is_same_v<T, bool>) 出 += x ? "true" : "false";
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) 出 += std::to_string(x);
    else if constexpr (std::is_same_v<T, float>) 实数(x);
    else if constexpr (std::is_same_v<T, std::string>) 串(x);
    else if constexpr (std::is_same_v<T, 日期时间>)
      出 += "{\"ticks\": " + std::to_string(x.时刻.ticks) + ", \"kind\": " + std::to_string(int(x.类型)) + "}";
    else if constexpr (是共享记录<T>) {
      if (!x) 出 += "null";
      else if (!已见(x.get())) 记录(*x, x.get());
    } else if constexpr (是只读字典<T>) {
      // Which copies share a read-only map is not state; the dump shows what each holds.
      if (!x) 出 += "null";
      else 字典(*x);
    } else if constexpr (是共享字典<T>) {
      if (!x) 出 += "null";
      else if (!已见(x.get())) 共享字典(*x, x.get());
    } else if constexpr (是可选<T>) {
      if (!x) 出 += "null";
      else 值(*x);
    } else if constexpr (是字典<T>) {
      字典(x);
    } else if constexpr (是列表<T>) {
      数组(x);
    } else if constexpr (std::is_same_v<T, 字符串数组>) {
      数组(x.项);
    } else if constexpr (是元组<T>) {
      出 += '[';
      bool 首 = true;
      std::apply([&](const auto&... e) { ((出 += 首 ? "" : ", ", 首 = false, 值(e)), ...); }, x);
      出 += ']';
    } else {
      // The condition depends on T, so it fails only when a member of an unhandled type is used; a
      // new kind of field needs a branch above.
      static_assert(sizeof(T) == 0, "no JSON form for this member");
    }
  }

  template <class M>
  void 字典(const M& m) {
    if (m.empty()) {
      出 += "{}";
      return;
    }
    出 += "{\n";
    ++缩进_;
    bool 首 = true;
    for (const auto& [k, v] : m) {
      if (!首) 出 += ",\n";
      首 = false;
      行首();
      键(k);
      出 += ": ";
      值(v);
    }
    结束('}');
  }

  template <class M>
  void 共享字典(const M& m, const void* 身份) {
    // Shared maps draw their numbers from the same sequence as records. The entries get a level of
    // their own so that no key can clash with $id.
    出 += "{\"$id\": " + std::to_string(编号(身份)) + ", \"$entries\": ";
    字典(m);
    出 += '}';
  }

  template <class L>
  void 数组(const L& xs) {
    if (xs.empty()) {
      出 += "[]";
      return;
    }
    出 += "[\n";
    ++缩进_;
    bool 首 = true;
    for (const auto& e : xs) {
      if (!首) 出 += ",\n";
      首 = false;
      行首();
      值(e);
    }
    结束(']');
  }

  std::size_t 缩进_ = 0;
  std::unordered_map<const void*, std::size_t> 编号_;
};

}  // namespace

std::vector<std::string> 存档指纹(const 存档数据& 根) {
  指纹器 f;
  f.记(根);
  return f.行();
}

std::string 存档JSON(const 存档数据& 根) {
  JSON写 w;
  // Passing the root's own address makes it $id 1.
  w.记录(根, &根);
  w.出 += '\n';
  return w.出;
}
