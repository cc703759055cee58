#pragma once
// Strict reading of one table element: every fault is a 表错误 naming the file, the element
// with its line and the attribute.

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/xml.h"
#include "data/fields.h"

class 元素读取 {
 public:
  元素读取(const pugi::xml_node& 节点, const xml位置& 位置) : 节点_(节点), 位置_(位置) {}

  const pugi::xml_node& 节点() const { return 节点_; }
  std::string_view 名字() const { return 节点_.name(); }

  [[noreturn]] void 报错(std::string_view 属性, std::string_view 说明) const { throw 位置_.错误(节点_, 属性, 说明); }
  [[noreturn]] void 报错(std::string_view 说明) const { throw 位置_.错误(节点_, 说明); }

  // The text of a required attribute.
  std::string 必需(const char* 属性) const;
  int32_t 必需整数(const char* 属性) const;
  float 必需实数(const char* 属性) const;
  // Converts an attribute's text, turning a conversion fault into a 表错误 on that attribute.
  template <class T>
  T 转(const pugi::xml_attribute& a) const {
    try {
      return 转换<T>(a.value());
    } catch (const 转换错误& e) {
      报错(a.name(), e.what());
    }
  }

  // An attribute written twice on one element is a fault, not "last one wins".
  void 检查重复属性() const;

  // Sets one field of r from attribute a (field-named attribute rule).
  template <有字段表 R>
  void 设置字段(R& r, const pugi::xml_attribute& a, std::string_view 记录名) const {
    try {
      switch (属性设置<R>::设置(r, a.name(), a.value())) {
        case 设置结果::已设置:
          return;
        case 设置结果::无此字段:
          报错(a.name(), std::string(记录名) + "没有这个字段");
        case 设置结果::不可设置:
          报错(a.name(), std::string(记录名) + "的这个字段不能由属性设置");
      }
    } catch (const 转换错误& e) {
      报错(a.name(), e.what());
    }
  }

  // Every attribute names a field of R.
  template <有字段表 R>
  void 设置全部字段(R& r, std::string_view 记录名) const {
    for (auto a : 节点_.attributes()) 设置字段(r, a, 记录名);
  }

  // Calls f(元素读取) for each child element; stray text and repeated attributes are faults.
  template <class F>
  void 遍历子元素(F&& f) const {
    for (auto c : 节点_.children()) {
      if (c.type() == pugi::node_element) {
        元素读取 e(c, 位置_);
        e.检查重复属性();
        f(e);
      } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        std::string_view v = c.value();
        if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
          报错("<" + std::string(名字()) + "> 里有多余的文字 \"" + std::string(v) + "\"");
      }
    }
  }

 private:
  pugi::xml_attribute 取必需(const char* 属性) const;

  pugi::xml_node 节点_;
  const xml位置& 位置_;
};
