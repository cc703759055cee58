#pragma once
// Deep copy that keeps sharing: two references to one object in the source become two
// references to one object in the copy, and a cycle stays a cycle. Every live item, zombie,
// map or starting pack is made this way from its table row, so changing it never changes the
// table.
//
// A record opts in with an ADL hook that re-points its shared members:
//   void 深拷贝成员(地图& m, 拷贝上下文& c) { c.重指(m.据点列表); c.重指(m.主人); }
// 重指 walks shared_ptr, vector, list, map, unordered_map, 有序字典, pair and optional; what a
// shared_ptr to const holds is shared, not copied. A type without a hook is copied by its copy
// constructor alone (plain values need nothing more).

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ordered_map.h"

class 拷贝上下文;

namespace hf::detail {
template <class T>
concept 有拷贝钩子 = requires(T& v, 拷贝上下文& c) { 深拷贝成员(v, c); };

template <class T>
struct 是共享指针 : std::false_type {};
template <class T>
struct 是共享指针<std::shared_ptr<T>> : std::true_type {};
}  // namespace hf::detail

class 拷贝上下文 {
 public:
  // The copy of `p` in this context: made once per source object, reused afterwards.
  template <class T>
  std::shared_ptr<T> 拷贝(const std::shared_ptr<T>& p) {
    if (!p) return nullptr;
    const void* key = static_cast<const void*>(p.get());
    if (auto it = 已拷贝_.find(key); it != 已拷贝_.end()) return std::static_pointer_cast<T>(it->second);
    static_assert(std::is_copy_constructible_v<std::remove_const_t<T>>, "深拷贝 needs a copy constructor");
    auto copy = std::make_shared<std::remove_const_t<T>>(*p);
    // Registered before its members are walked, so a cycle back to it finds the copy.
    已拷贝_.emplace(key, copy);
    if constexpr (hf::detail::有拷贝钩子<std::remove_const_t<T>>) 深拷贝成员(*copy, *this);
    return copy;
  }

  // Re-points every shared object reachable from a member to its copy.
  template <class T>
  void 重指(std::shared_ptr<T>& p) {
    p = 拷贝(p);
  }
  // What is held through a pointer to const is read-only (an item's attribute texts): the
  // copy shares it, as changing the copy can never reach it.
  template <class T>
  void 重指(std::shared_ptr<const T>&) {}
  template <class T, class Al>
  void 重指(std::vector<T, Al>& v) {
    for (auto& x : v) 重指(x);
  }
  template <class T, class Al>
  void 重指(std::list<T, Al>& v) {
    for (auto& x : v) 重指(x);
  }
  template <class A, class B>
  void 重指(std::pair<A, B>& p) {
    重指(p.first);
    重指(p.second);
  }
  template <class T>
  void 重指(std::optional<T>& o) {
    if (o) 重指(*o);
  }
  template <class K, class V, class C, class Al>
  void 重指(std::map<K, V, C, Al>& m) {
    重指键值(m);
  }
  template <class K, class V, class H, class E, class Al>
  void 重指(std::unordered_map<K, V, H, E, Al>& m) {
    重指键值(m);
  }
  template <class K, class V, class H, class E>
  void 重指(有序字典<K, V, H, E>& m) {
    重指键值(m);
  }
  // Plain values (numbers, strings, enums, records held by value) are already copies; a
  // by-value record with a hook has its own shared members re-pointed.
  template <class T>
    requires(!hf::detail::是共享指针<T>::value)
  void 重指(T& v) {
    if constexpr (hf::detail::有拷贝钩子<T>) 深拷贝成员(v, *this);
  }

 private:
  // Maps re-point their values; maps keyed by shared records are rebuilt with copied keys
  // (in the same order for the ordered map).
  template <class M>
  void 重指键值(M& m) {
    if constexpr (hf::detail::是共享指针<typename M::key_type>::value) {
      M out;
      for (auto& [k, v] : m) {
        重指(v);
        out.emplace(拷贝(k), std::move(v));
      }
      m = std::move(out);
    } else {
      for (auto& kv : m) 重指(kv.second);
    }
  }

  std::unordered_map<const void*, std::shared_ptr<void>> 已拷贝_;
};

// A fresh, independent copy of `obj` and everything it shares.
template <class T>
std::shared_ptr<T> 深拷贝(const std::shared_ptr<T>& obj) {
  拷贝上下文 c;
  return c.拷贝(obj);
}
