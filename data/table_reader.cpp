#include "data/table_reader.h"

#include <set>

pugi::xml_attribute 元素读取::取必需(const char* 属性) const {
  auto a = 节点_.attribute(属性);
  if (!a) 报错(属性, "缺少必需的属性");
  return a;
}

std::string 元素读取::必需(const char* 属性) const {
  return 取必需(属性).value();
}

int32_t 元素读取::必需整数(const char* 属性) const {
  return 转<int32_t>(取必需(属性));
}

float 元素读取::必需实数(const char* 属性) const {
  return 转<float>(取必需(属性));
}

void 元素读取::检查重复属性() const {
  std::set<std::string_view> seen;
  for (auto a : 节点_.attributes())
    if (!seen.insert(a.name()).second) 报错(a.name(), "属性写了两次");
}
