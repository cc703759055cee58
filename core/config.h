#pragma once
// Build configuration: config.xml in the resource roots, root <配置>, one child element per
// entry with the value as its text, e.g. <群链接>...</群链接>, or a list of elements with
// attributes (<礼包码><码 摘要="..."/></礼包码>). Identifiers of outside services live there,
// never in the code.
//
// Each entry comes from the first root whose config.xml holds it, so a config.xml in a root
// searched earlier (the test resources of the screen scripts) overrides the entries it names
// and leaves the others to the shipped file. A list is taken whole from one file, never merged.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One element of a list entry: its name and attributes in document order.
struct 配置项 {
  std::string 名称;
  std::vector<std::pair<std::string, std::string>> 属性;
  std::string 来源;  // "<file>:<line>", for messages about a faulty item

  // The attribute's text, or nothing when absent.
  std::optional<std::string> 取(std::string_view 名) const;
};

struct 配置 {
  // The entry's trimmed text; nothing when no file holds the entry or it is empty.
  static std::optional<std::string> 读取(const std::string& 键);
  // Same, but a missing entry throws std::runtime_error naming the file and the key.
  static std::string 必需(const std::string& 键);
  // The child elements of the list entry <键>; empty when no file holds it.
  static std::vector<配置项> 列表(const std::string& 键);
};
