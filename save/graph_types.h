#pragma once
// The kinds of member types the save graph holds, for the walkers of save/ (writer, reader,
// fingerprint, JSON dump) to dispatch on. Each kind has one .NET shape in the file:
//   int32_t int64_t float bool     Int32 Int64 Single Boolean
//   日期时间                        DateTime
//   std::string                    String (a null string reads as empty)
//   std::optional<std::string>     String or null
//   std::shared_ptr<record>        the record class, or null; one object however often met
//   std::shared_ptr<(const) 有序字典> Dictionary`2, one object however often met
//   有序字典<K, V>                   Dictionary`2
//   std::vector<T>                 List`1 (std::optional<std::vector<T>>: or null)
//   std::pair / std::tuple         ValueTuple`2 / `3, inline
//   字符串数组                      string[]

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ordered_map.h"
#include "save/records.h"

namespace 存档图 {

template <class T>
struct 字典特征 : std::false_type {};
template <class K, class V, class H, class E>
struct 字典特征<有序字典<K, V, H, E>> : std::true_type {
  using 键 = K;
  using 值 = V;
};
template <class T>
concept 是字典 = 字典特征<T>::value;

template <class T>
struct 列表特征 : std::false_type {};
template <class T, class A>
struct 列表特征<std::vector<T, A>> : std::true_type {
  using 元素 = T;
};
template <class T>
concept 是列表 = 列表特征<T>::value;

template <class T>
struct 可选特征 : std::false_type {};
template <class T>
struct 可选特征<std::optional<T>> : std::true_type {
  using 元素 = T;
};
template <class T>
concept 是可选 = 可选特征<T>::value;

template <class T>
struct 共享特征 : std::false_type {};
template <class T>
struct 共享特征<std::shared_ptr<T>> : std::true_type {
  using 元素 = std::remove_const_t<T>;  // a read-only map is the same Dictionary`2 in the file
};
template <class T>
concept 是共享记录 = 共享特征<T>::value && 存档记录<typename 共享特征<T>::元素>;
template <class T>
concept 是共享字典 = 共享特征<T>::value && 是字典<typename 共享特征<T>::元素>;

// A map held through a pointer to const (an item's attribute texts) is read-only: shared as
// far as memory allows, so which copies share one says nothing about the game's state.
template <class T>
struct 只读特征 : std::false_type {};
template <class T>
struct 只读特征<std::shared_ptr<const T>> : std::true_type {};
template <class T>
concept 是只读字典 = 是共享字典<T> && 只读特征<T>::value;

// The hash by which the writer and the reader find equal read-only maps.
inline std::size_t 内容散列(const 道具::属性表& m) {
  std::size_t h = m.size();
  std::hash<std::string_view> 文;
  for (const auto& [k, v] : m) h = (h * 31 + 文(k)) * 31 + 文(v);
  return h;
}

template <class T>
struct 元组特征 : std::false_type {};
template <class A, class B>
struct 元组特征<std::pair<A, B>> : std::true_type {};
template <class... A>
struct 元组特征<std::tuple<A...>> : std::true_type {};
template <class T>
concept 是元组 = 元组特征<T>::value;

template <class T>
concept 是整数类 = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, bool>;
template <class T>
concept 是基本值 = 是整数类<T> || std::is_same_v<T, float> || std::is_same_v<T, 日期时间>;

}  // namespace 存档图
