/*
 * Keeps one table from template path to the factory that attaches the panel, and opens screens
 * through it. Opening finds the entry, loads the actual template under the parent, then runs the
 * factory on the new node. Placeholders take the same path with their shared template.
 */
#include "core/panel_registry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/placeholder.h"

namespace {
std::map<std::string, 面板注册表::条目>& 表() {
  // Built on first use, so it exists whenever a registration arrives. The map's key order is what
  // makes 全部模板 sorted.
  static std::map<std::string, 面板注册表::条目> t;
  return t;
}
}  // namespace

void 面板注册表::登记条目(const std::string& 模板, 条目 e) { 表()[模板] = std::move(e); }

void 面板注册表::登记待建(const std::string& 模板, const std::string& 界面) {
  // 界面 must not be empty: 实际模板 recognises a placeholder entry by its non-empty 待建.
  登记条目(模板, {[界面](plat::Node& n, const std::string&) -> 面板* {
                   auto* p = 挂上面板<待建页面>(n);
                   p->初始化(界面);
                   return p;
                 },
                 待建页面::界面名称表, 界面});
}

bool 面板注册表::已登记(const std::string& 模板) { return 表().count(模板) != 0; }

std::vector<std::string> 面板注册表::全部模板() {
  std::vector<std::string> out;
  for (auto& [k, v] : 表()) out.push_back(k);
  return out;
}

const 面板注册表::条目& 面板注册表::查(const std::string& 模板) {
  auto it = 表().find(模板);
  if (it == 表().end()) throw std::logic_error("no panel class registered for template \"" + 模板 + "\"");
  return it->second;
}

std::string 面板注册表::实际模板(const std::string& 模板) {
  return 查(模板).待建.empty() ? 模板 : std::string(待建页面::模板);
}

面板* 面板注册表::打开(const std::string& 模板, plat::Node& 父级, const std::string& 方式) {
  const auto& e = 查(模板);
  auto node = 实例化到(实际模板(模板), 父级);
  return e.造(*node, 方式);
}

void 面板注册表::打开(const std::string& 模板, plat::Node& 父级, std::function<void(面板*)> 回调) {
  打开(模板, 父级, std::string(), std::move(回调));
}

void 面板注册表::打开(const std::string& 模板, plat::Node& 父级, const std::string& 方式,
                      std::function<void(面板*)> 回调) {
  const auto& e = 查(模板);
  // 造 and 方式 are copied into the callback, since the entry may be replaced and the caller's string
  // gone before the load ends.
  异步实例化到(实际模板(模板), 父级, [造 = e.造, 方式, 回调 = std::move(回调)](plat::Node* n) {
    面板* p = n ? 造(*n, 方式) : nullptr;
    if (回调) 回调(p);
  });
}
