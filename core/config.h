#pragma once
// Build configuration: resources/config.xml, root <配置>, one child element per entry with the
// value as its text, e.g. <群链接>...</群链接>. Identifiers of outside services live there, never
// in the code.

#include <optional>
#include <string>

struct 配置 {
  // The entry's trimmed text; nothing when the file or the entry is missing or empty.
  static std::optional<std::string> 读取(const std::string& 键);
  // Same, but a missing entry throws std::runtime_error naming the file and the key.
  static std::string 必需(const std::string& 键);
};
