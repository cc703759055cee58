#pragma once
// Strict reading of one table element: every fault is a 表错误 naming the file, the element
// with its line and the attribute.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/xml.h"
#include "data/fields.h"

// What an attribute may hold beyond its type: the bounds the tables' README states.
struct 取值限制 {
  enum class 种类 { 整数, 实数, 范围 };
  种类 种 = 种类::整数;
  double 下 = -1e300;
  double 上 = 1e300;
  bool 下不含 = false;  // strictly above 下 ("above 0")
};
constexpr 取值限制 整数在(double 下, double 上) { return {取值限制::种类::整数, 下, 上, false}; }
constexpr 取值限制 整数不小于(double 下) { return {取值限制::种类::整数, 下, 1e300, false}; }
constexpr 取值限制 实数在(double 下, double 上) { return {取值限制::种类::实数, 下, 上, false}; }
constexpr 取值限制 实数不小于(double 下) { return {取值限制::种类::实数, 下, 1e300, false}; }
constexpr 取值限制 整数大于(double 下) { return {取值限制::种类::整数, 下, 1e300, true}; }
constexpr 取值限制 实数大于(double 下) { return {取值限制::种类::实数, 下, 1e300, true}; }
// Range text "a" or "a-b" with a <= b, both ends within [下, 上].
constexpr 取值限制 范围在(double 下, double 上 = 1e300) { return {取值限制::种类::范围, 下, 上, false}; }

struct 属性限制 {
  std::string_view 名;
  取值限制 限;
};

// One kind of element: its name, the attributes it must have and the bounds of its values.
struct 元素规格 {
  std::string_view 元素名;                // empty: any name (an item category names itself)
  std::vector<std::string_view> 必需;
  std::vector<属性限制> 限制;
  bool 只许列出的属性 = false;            // not a record: only 必需 and 限制 names are known
  bool 叶子 = false;                      // holds no child elements
};

class 元素读取 {
 public:
  元素读取(const pugi::xml_node& 节点, const xml位置& 位置) : 节点_(节点), 位置_(位置) {}

  const pugi::xml_node& 节点() const { return 节点_; }
  std::string_view 名字() const { return 节点_.name(); }

  [[noreturn]] void 报错(std::string_view 属性, std::string_view 说明) const { throw 位置_.错误(节点_, 属性, 说明); }
  [[noreturn]] void 报错(std::string_view 说明) const { throw 位置_.错误(节点_, 说明); }

  // "XML/道具.xml:12", for messages about the record read from this element.
  // "XML/据点.xml:12: <卡牌>": the row's file, line and element, for the content check's lines.
  std::string 行位置() const {
    return 位置_.文件 + ":" + std::to_string(位置_.行号(节点_)) + ": <" + 节点_.name() + ">";
  }

  // The element name, the required attributes, no unknown ones (for 只许列出的属性) and the
  // bounds of the values present, each fault quoting the text as written.
  void 符合(const 元素规格& 规格) const;
  // The bound of one attribute, when it is present.
  void 限制(const 属性限制& 限) const;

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
          报错("<" + std::string(名字()) + "> 里有多余的文字 \"" + 引文(v) + "\"");
      }
    }
  }

 private:
  pugi::xml_attribute 取必需(const char* 属性) const;

  pugi::xml_node 节点_;
  const xml位置& 位置_;
};
