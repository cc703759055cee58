/*
 * Looks up nodes and texts inside a template's instance, throwing where a required path is missing
 * but passing over a panel name without a Text.
 */
#include "core/children.h"

#include <stdexcept>

void 模板缺件(std::string_view 模板, std::string_view 路径) {
  throw std::runtime_error("template \"" + std::string(模板) + "\" lacks \"" + std::string(路径) + "\"");
}

plat::Node& 子节点(plat::Node& 根, std::string_view 路径, std::string_view 模板) {
  // An empty path never reaches find.
  plat::Node* n = 路径.empty() ? &根 : 根.find(路径);
  if (!n) 模板缺件(模板, 路径);
  return *n;
}

void 设文本(const 面板& 面, std::string_view 名称, const std::string& 文本) {
  if (auto* t = 面.获取组件<plat::Text>(std::string(名称))) t->setText(文本);
}

void 设文本(plat::Node& 根, std::string_view 路径, const std::string& 文本, std::string_view 模板) {
  子组件<plat::Text>(根, 路径, 模板).setText(文本);
}
