#pragma once
// Which panel class goes with which template, so screen libraries that do not link to each
// other can still open each other's screens by template path:
//
//   // in the library that owns the screen, from its registration function:
//   面板注册表::登记<背包>("预制体/背包/背包", [](背包& p) { p.初始化(); });
//   // a screen not built yet: opening it shows the shared placeholder, labelled
//   面板注册表::登记待建("预制体/背包/背包", "背包");
//   // anywhere above core:
//   面板注册表::打开("预制体/背包/背包", 父级);
//
// Every screen library has one registration function (e.g. 注册玩家界面()) that the app calls
// at start-up, before the first screen opens; registering from static initialisers would be
// dropped by the linker with static libraries. The optional initialiser runs right after the
// panel is attached, as the opener of a known type would call it; arguments it needs come from
// the shared context, or, for a screen with several forms, from the opener's 方式 string (the
// battle opens the backpack with 方式 "武器" or "防具"; an initialiser that takes no 方式 ignores
// it). Registering a template twice replaces the earlier entry.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/panel.h"

class 面板注册表 {
 public:
  using 工厂 = std::function<面板*(plat::Node& 实例, const std::string& 方式)>;

  struct 条目 {
    工厂 造;
    std::span<const 界面名> 名称表;  // what the panel looks up in the template
    std::string 待建;                // non-empty: the placeholder stands in, under this name
  };

  template <class T>
  static void 登记(const std::string& 模板, std::function<void(T&)> 初始化 = {}) {
    登记条目(模板, {[初始化 = std::move(初始化)](plat::Node& n, const std::string&) -> 面板* {
                     T* p = 挂上面板<T>(n);
                     if (初始化) 初始化(*p);
                     return p;
                   },
                   T::界面名称表, {}});
  }
  // A screen with several forms: the initialiser gets the opener's 方式 ("" when none given).
  template <class T>
  static void 登记(const std::string& 模板, std::function<void(T&, const std::string& 方式)> 初始化) {
    登记条目(模板, {[初始化 = std::move(初始化)](plat::Node& n, const std::string& 方式) -> 面板* {
                     T* p = 挂上面板<T>(n);
                     if (初始化) 初始化(*p, 方式);
                     return p;
                   },
                   T::界面名称表, {}});
  }
  // 模板 is a screen not built yet: 打开 shows the placeholder (its own template) saying 界面.
  static void 登记待建(const std::string& 模板, const std::string& 界面);

  static bool 已登记(const std::string& 模板);
  static std::vector<std::string> 全部模板();  // sorted, for registry tests
  // Throws std::logic_error for an unregistered template.
  static const 条目& 查(const std::string& 模板);
  // The template that is really loaded for 模板: the placeholder's for a screen not built yet.
  static std::string 实际模板(const std::string& 模板);

  // The template under 父级 by the opening convention, with its registered panel. Throws
  // std::logic_error for an unregistered template (before loading anything).
  static 面板* 打开(const std::string& 模板, plat::Node& 父级, const std::string& 方式 = {});
  // Same in the background; 回调 gets nullptr when the template is missing or 父级 went away.
  static void 打开(const std::string& 模板, plat::Node& 父级, std::function<void(面板*)> 回调);
  static void 打开(const std::string& 模板, plat::Node& 父级, const std::string& 方式,
                   std::function<void(面板*)> 回调);

 private:
  static void 登记条目(const std::string& 模板, 条目 e);
};
