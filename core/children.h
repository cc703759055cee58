#pragma once
// Reaching into a template's instance from code. A child the code needs and the template lacks
// is a fault of the template: it throws, naming the template and the path, so a renamed node
// fails a test at once. A panel's own names go through its index (面板::获取组件).

#include <string>
#include <string_view>

#include "core/panel.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"

[[noreturn]] void 模板缺件(std::string_view 模板, std::string_view 路径);

// The node at 路径 under 根 ("" is 根 itself).
plat::Node& 子节点(plat::Node& 根, std::string_view 路径, std::string_view 模板);

// The T on the node at 路径 under 根.
template <class T>
T& 子组件(plat::Node& 根, std::string_view 路径, std::string_view 模板) {
  if (T* c = 子节点(根, 路径, 模板).get<T>()) return *c;
  模板缺件(模板, 路径);
}

// The text of the Text indexed under 名称 in a panel; a name that carries no Text is left as it
// is (a declared name is checked against the template by the registry test).
void 设文本(const 面板& 面, std::string_view 名称, const std::string& 文本);
// The text of the Text at 路径 under 根; throws like 子组件.
void 设文本(plat::Node& 根, std::string_view 路径, const std::string& 文本, std::string_view 模板);
