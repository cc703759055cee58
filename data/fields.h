#pragma once
// One field table per record, in declaration order. The table reader sets fields from the
// attributes named after them, the deep copy re-points shared members through it, and the save
// mapping writes and reads members by walking it, so names, types and order cannot drift apart.
//
//   template <> struct 字段表<僵尸> {
//     static constexpr auto 全部 = std::tuple{字段定义("索引", &僵尸::索引), ...};
//   };
//   遍历字段定义<僵尸>([](const auto& f) { f.名称; typename std::decay_t<decltype(f)>::值类型; });
//   遍历字段(z, [](std::string_view 名称, auto& 值) { ... });

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/deep_copy.h"
#include "data/convert.h"

template <class R, class T>
struct 字段 {
  using 记录类型 = R;
  using 值类型 = T;
  std::string_view 名称;
  T R::*成员;

  T& 取(R& r) const { return r.*成员; }
  const T& 取(const R& r) const { return r.*成员; }
};

template <class R, class T>
constexpr 字段<R, T> 字段定义(std::string_view 名称, T R::*成员) {
  return {名称, 成员};
}

// Specialised next to each record.
template <class R>
struct 字段表;

template <class R>
concept 有字段表 = requires { 字段表<R>::全部; };

// f(const 字段<R, T>&) for every field, in declaration order.
template <有字段表 R, class F>
constexpr void 遍历字段定义(F&& f) {
  std::apply([&](const auto&... d) { (f(d), ...); }, 字段表<R>::全部);
}

// f(std::string_view 名称, T& 值) for every field of r, in declaration order.
template <有字段表 R, class F>
void 遍历字段(R& r, F&& f) {
  遍历字段定义<R>([&](const auto& d) { f(d.名称, d.取(r)); });
}
template <有字段表 R, class F>
void 遍历字段(const R& r, F&& f) {
  遍历字段定义<R>([&](const auto& d) { f(d.名称, d.取(r)); });
}

template <有字段表 R>
constexpr std::size_t 字段数() {
  return std::tuple_size_v<std::decay_t<decltype(字段表<R>::全部)>>;
}

// The deep-copy hook of every record with a field table: each shared member, also inside
// lists and dictionaries, is re-pointed to its copy, so sharing inside the record survives.
template <有字段表 R>
void 深拷贝成员(R& r, 拷贝上下文& c) {
  遍历字段(r, [&](std::string_view, auto& v) { c.重指(v); });
}

// Field types that an attribute text can set.
template <class T>
concept 属性可设类型 = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                       std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

enum class 设置结果 { 已设置, 无此字段, 不可设置 };

// The setters of one record by field name, built once from its field table.
template <有字段表 R>
class 属性设置 {
 public:
  // Converts `文本` to the field's type and stores it. A text that does not fit the type throws
  // 转换错误 and leaves the record unchanged.
  static 设置结果 设置(R& r, std::string_view 名称, std::string_view 文本) {
    const auto& t = 表();
    auto it = t.find(名称);
    if (it == t.end()) return 设置结果::无此字段;
    if (!it->second) return 设置结果::不可设置;
    it->second(r, 文本);
    return 设置结果::已设置;
  }

 private:
  using 设置器 = std::function<void(R&, std::string_view)>;

  static const std::unordered_map<std::string_view, 设置器>& 表() {
    static const auto t = [] {
      std::unordered_map<std::string_view, 设置器> m;
      遍历字段定义<R>([&](const auto& d) {
        using T = typename std::decay_t<decltype(d)>::值类型;
        if constexpr (属性可设类型<T>) {
          auto 成员 = d.成员;
          m.emplace(d.名称, [成员](R& r, std::string_view s) { r.*成员 = 转换<T>(s); });
        } else {
          m.emplace(d.名称, nullptr);
        }
      });
      return m;
    }();
    return t;
  }
};
