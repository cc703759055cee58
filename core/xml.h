#pragma once
// Reading the data tables. Each table is "XML/<名>.xml" under the resource roots, root element
// "数据", one child element per row. Faults name the file and line so whoever edits the tables
// can find them.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

struct 表错误 : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where a node of a loaded table sits, for error texts.
struct xml位置 {
  std::string 文件;  // e.g. "XML/道具.xml"

  // 1-based line of the node; 0 when unknown (node not from this document).
  int 行号(const pugi::xml_node& n) const;
  // 1-based line of a byte offset into the text.
  int 行号(std::ptrdiff_t offset) const;

  // "XML/道具.xml:12: <道具> 属性 \"价格\": 不是整数: \"abc\""
  表错误 错误(const pugi::xml_node& n, std::string_view 属性, std::string_view 说明) const;
  表错误 错误(const pugi::xml_node& n, std::string_view 说明) const;

  // Byte offsets where each line starts; filled by 读取数据表.
  std::vector<std::ptrdiff_t> 行首;
};

// A text of the table as a message quotes it: white space at the ends trimmed, line breaks
// shown as "↵", at most about 80 bytes.
std::string 引文(std::string_view 文本);

// A parsed table kept alive with its position info.
struct 数据表 {
  pugi::xml_document 文档;
  xml位置 位置;
  pugi::xml_node 根() const { return 文档.child("数据"); }
};

// Parses text already in memory as a table named `文件` (only used in messages).
// Throws 表错误 on a parse fault or when the root element is not "数据".
std::unique_ptr<数据表> 解析数据表(std::string_view 文本, std::string 文件);

// Loads "XML/<p>" through plat::Resources (".xml" is added when `p` has no extension).
// Throws 表错误 naming the file when it is missing, does not parse or its root is not "数据".
std::unique_ptr<数据表> 载入数据表(std::string_view p);

// Calls 事件 for each child element of the root in document order. Text directly under the
// root is a fault (a stray character in a table should not vanish silently).
void 遍历数据表(const 数据表& 表, const std::function<void(const pugi::xml_node&, const xml位置&)>& 事件);
