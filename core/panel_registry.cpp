#include "core/panel_registry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {
std::map<std::string, 面板注册表::工厂>& 表() {
  static std::map<std::string, 面板注册表::工厂> t;
  return t;
}
}  // namespace

void 面板注册表::登记(const std::string& 模板, 工厂 f) { 表()[模板] = std::move(f); }

bool 面板注册表::已登记(const std::string& 模板) { return 表().count(模板) != 0; }

std::vector<std::string> 面板注册表::全部模板() {
  std::vector<std::string> out;
  for (auto& [k, v] : 表()) out.push_back(k);
  return out;
}

const 面板注册表::工厂& 面板注册表::查(const std::string& 模板) {
  auto it = 表().find(模板);
  if (it == 表().end()) throw std::logic_error("no panel class registered for template \"" + 模板 + "\"");
  return it->second;
}

面板* 面板注册表::打开(const std::string& 模板, plat::Node& 父级) {
  const auto& f = 查(模板);
  auto node = 实例化到(模板, 父级);
  return f(*node);
}

void 面板注册表::打开(const std::string& 模板, plat::Node& 父级, std::function<void(面板*)> 回调) {
  const auto& f = 查(模板);
  异步实例化到(模板, 父级, [f, 回调 = std::move(回调)](plat::Node* n) {
    面板* p = n ? f(*n) : nullptr;
    if (回调) 回调(p);
  });
}
