#pragma once
// The event center: screens and records notify each other by event name without holding
// references to each other.
//
//   事件::单例().添加监听事件("生命已变", this, &游戏主页::更新生命UI);
//   事件::单例().移除监听事件("生命已变", this, &游戏主页::更新生命UI);
//   事件::单例().触发事件("弹条", std::string("负重已满"));
//
// A name is bound to the argument signature of its first listener (0 to 3 arguments, compared
// after decay, so `void f(const std::string&)` and `void f(std::string)` are one signature and a
// string literal fires as std::string). Using the name with another signature throws
// std::logic_error and changes nothing.
//
// A listener is identified by its receiver and its operation, so withdrawing builds the same
// pair again instead of keeping the callback. Free callables need an explicit key:
//   事件::单例().添加监听事件<std::string>("弹条", 监听键{this, "创建弹条"}, [this](const std::string& s) {...});
//
// Firing walks a snapshot of the list: listeners added or removed during a firing only affect
// later firings. An exception from a listener stops that firing and reaches the caller.
//
// A receiver can go away in the middle of a firing: a listener closes the panel that owns the
// next listener. Such a receiver must never be called again, though it only withdraws its
// listeners when its destroy step runs at the end of the frame. So every listener may carry a
// guard, asked right before each call: a receiver type with `std::function<bool()>
// 存活守卫() const` (every 面板) gets it automatically, any other scene component is guarded
// by a weak handle on itself, and a free callable can pass one. A
// listener whose guard says no is skipped, the firing goes on, and the entry is dropped from
// the list (its receiver cannot come back).

#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/plain_singleton.h"
#include "platform/scene/node.h"

// Receiver plus operation. For member functions the operation is the member pointer's bytes
// tagged with its type; for free callables it is the caller's own name for it.
struct 监听键 {
  const void* 接收者 = nullptr;
  std::string 操作;

  监听键() = default;
  监听键(const void* r, std::string op) : 接收者(r), 操作(std::move(op)) {}
  template <class R, class F>
    requires std::is_member_function_pointer_v<F>
  static 监听键 成员(const R* r, F f) {
    std::string op(typeid(F).name());
    op.push_back('#');
    op.append(reinterpret_cast<const char*>(&f), sizeof f);
    return {static_cast<const void*>(r), std::move(op)};
  }
  bool operator==(const 监听键&) const = default;
};

// Signature of an argument as the center sees it: decayed, C strings as std::string.
template <class T>
struct 事件参数 {
  using type = std::decay_t<T>;
};
template <>
struct 事件参数<const char*> {
  using type = std::string;
};
template <>
struct 事件参数<char*> {
  using type = std::string;
};
template <class T>
using 事件参数_t = typename 事件参数<std::decay_t<T>>::type;

// True while the listener's receiver may still be called; empty = always.
using 监听守卫 = std::function<bool()>;

template <class R>
concept 有存活守卫 = requires(const R& r) {
  { r.存活守卫() } -> std::convertible_to<监听守卫>;
};

class 接口之事件 {
 public:
  virtual ~接口之事件() = default;
  virtual std::type_index 签名() const = 0;
  virtual std::string 签名文本() const = 0;
  virtual std::size_t 数量() const = 0;
};

template <class... A>
class 事件单位 final : public 接口之事件 {
  static_assert(sizeof...(A) <= 3, "events carry at most three arguments");

 public:
  using 回调 = std::function<void(const A&...)>;
  struct 监听 {
    监听键 键;
    回调 函数;
    监听守卫 守卫;
    bool 可调用() const { return !守卫 || 守卫(); }
  };

  explicit 事件单位(监听 first) { 函数.push_back(std::move(first)); }

  std::type_index 签名() const override { return typeid(事件单位); }
  std::string 签名文本() const override { return 签名名(); }
  std::size_t 数量() const override { return 函数.size(); }
  static std::string 签名名();

  std::vector<监听> 函数;
};

namespace hf::detail {
std::string 类型名(const std::type_info&);
[[noreturn]] void 签名不符(std::string_view 名称, const 接口之事件& 已有, const std::string& 用的);
}  // namespace hf::detail

template <class... A>
std::string 事件单位<A...>::签名名() {
  std::string s = "(";
  bool first = true;
  ((s += (first ? "" : ", "), s += hf::detail::类型名(typeid(A)), first = false), ...);
  return s + ")";
}

class 事件 : public 普通单例<事件> {
 public:
  template <class... A>
  void 添加监听事件(std::string_view 名称, 监听键 键, std::type_identity_t<std::function<void(const A&...)>> 函数,
                    监听守卫 守卫 = {}) {
    using 单位 = 事件单位<A...>;
    typename 单位::监听 l{std::move(键), std::move(函数), std::move(守卫)};
    auto it = 事件字典.find(std::string(名称));
    if (it == 事件字典.end()) {
      事件字典.emplace(std::string(名称), std::make_unique<单位>(std::move(l)));
      return;
    }
    持有者<A...>(名称, *it->second).函数.push_back(std::move(l));
  }

  template <class R, class Rr, class... P>
    requires std::is_class_v<R>
  void 添加监听事件(std::string_view 名称, R* 接收者, Rr (R::*操作)(P...)) {
    添加监听事件<事件参数_t<P>...>(名称, 监听键::成员(接收者, 操作), 绑定<事件参数_t<P>...>(接收者, 操作),
                                   守卫之(接收者));
  }
  template <class R, class Rr, class... P>
    requires std::is_class_v<R>
  void 添加监听事件(std::string_view 名称, const R* 接收者, Rr (R::*操作)(P...) const) {
    添加监听事件<事件参数_t<P>...>(名称, 监听键::成员(接收者, 操作), 绑定<事件参数_t<P>...>(接收者, 操作),
                                   守卫之(接收者));
  }

  // Removes the last listener with this key. Absent name or key: nothing.
  template <class... A>
  void 移除监听事件(std::string_view 名称, const 监听键& 键) {
    auto it = 事件字典.find(std::string(名称));
    if (it == 事件字典.end()) return;
    auto& list = 持有者<A...>(名称, *it->second).函数;
    for (auto i = list.size(); i-- > 0;) {
      if (list[i].键 == 键) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  template <class R, class Rr, class... P>
    requires std::is_class_v<R>
  void 移除监听事件(std::string_view 名称, R* 接收者, Rr (R::*操作)(P...)) {
    移除监听事件<事件参数_t<P>...>(名称, 监听键::成员(接收者, 操作));
  }
  template <class R, class Rr, class... P>
    requires std::is_class_v<R>
  void 移除监听事件(std::string_view 名称, const R* 接收者, Rr (R::*操作)(P...) const) {
    移除监听事件<事件参数_t<P>...>(名称, 监听键::成员(接收者, 操作));
  }

  template <class... B>
  void 触发事件(std::string_view 名称, B&&... 参数) {
    static_assert(sizeof...(B) <= 3, "events carry at most three arguments");
    using 单位 = 事件单位<事件参数_t<B>...>;
    auto it = 事件字典.find(std::string(名称));
    if (it == 事件字典.end()) return;
    auto& 单 = 持有者<事件参数_t<B>...>(名称, *it->second);
    if (单.函数.empty()) return;
    // Converted once, so a literal is not turned into a string per listener.
    std::tuple<事件参数_t<B>...> args{事件参数_t<B>(std::forward<B>(参数))...};
    const std::vector<typename 单位::监听> 快照 = 单.函数;
    bool 有失效 = false;
    for (const auto& l : 快照) {
      // Asked per call: an earlier listener of this very firing may have closed the receiver.
      if (!l.可调用()) {
        有失效 = true;
        continue;
      }
      std::apply(l.函数, args);
    }
    if (有失效) 清除失效<事件参数_t<B>...>(名称);
  }

  // Number of listeners under the name (0 when absent); for tests and diagnostics.
  std::size_t 监听数量(std::string_view 名称) const;
  bool 有名称(std::string_view 名称) const { return 事件字典.count(std::string(名称)) != 0; }

  void 清空事件中心() { 事件字典.clear(); }

  std::unordered_map<std::string, std::unique_ptr<接口之事件>> 事件字典;

 private:
  template <class... A>
  static 事件单位<A...>& 持有者(std::string_view 名称, 接口之事件& h) {
    if (h.签名() != typeid(事件单位<A...>)) hf::detail::签名不符(名称, h, 事件单位<A...>::签名名());
    return static_cast<事件单位<A...>&>(h);
  }

  template <class R>
  static 监听守卫 守卫之(const R* r) {
    if constexpr (有存活守卫<R>) {
      return r->存活守卫();
    } else if constexpr (std::is_base_of_v<plat::Component, R>) {
      return [c = plat::ComponentRef<const R>(r)] { return c.alive(); };
    } else {
      return {};
    }
  }

  // Looked up again: a listener may have fired or cleared the center meanwhile.
  template <class... A>
  void 清除失效(std::string_view 名称) {
    auto it = 事件字典.find(std::string(名称));
    if (it == 事件字典.end() || it->second->签名() != typeid(事件单位<A...>)) return;
    auto& list = static_cast<事件单位<A...>&>(*it->second).函数;
    std::erase_if(list, [](const auto& l) { return !l.可调用(); });
  }

  template <class... A, class R, class F>
  static std::function<void(const A&...)> 绑定(R* r, F f) {
    return [r, f](const A&... a) { (r->*f)(a...); };
  }
};

// The argument list a member operation takes, as the center compares it.
template <class F>
struct 成员参数;
template <class R, class Rr, class... P>
struct 成员参数<Rr (R::*)(P...)> {
  using type = std::tuple<事件参数_t<P>...>;
};
template <class R, class Rr, class... P>
struct 成员参数<Rr (R::*)(P...) const> {
  using type = std::tuple<事件参数_t<P>...>;
};

// An event whose arguments come with its name, so whoever fires it and whoever listens agree
// at compile time (the center alone finds out when the second one arrives):
//   inline constexpr 类型事件<int32_t> 小时已过{"小时已过"};
//   小时已过.触发(3);
//   小时已过.监听(this, &据点内页面::更新据点按钮列表);
template <class... A>
struct 类型事件 {
  std::string_view 名称;

  template <class F>
  static constexpr bool 接得住 = std::is_same_v<typename 成员参数<F>::type, std::tuple<A...>>;

  void 触发(const A&... a) const { 事件::单例().触发事件(名称, a...); }
  template <class R, class F>
  void 监听(R* 接收者, F 操作) const {
    static_assert(接得住<F>, "the listener takes other arguments than the event carries");
    事件::单例().添加监听事件(名称, 接收者, 操作);
  }
  template <class R, class F>
  void 移除(R* 接收者, F 操作) const {
    static_assert(接得住<F>, "the listener takes other arguments than the event carries");
    事件::单例().移除监听事件(名称, 接收者, 操作);
  }
};
