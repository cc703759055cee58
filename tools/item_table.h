#pragma once
// The item table as the generators need it: category, key, name and the raw attributes.
// The game's own loader lives in data/; this reader only refuses what would make the
// pictures and sounds wrong (missing file, bad root, unreadable or duplicate keys).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gen {

struct Item {
  std::string category;  // name of the enclosing category element
  int key = 0;           // 索引
  std::string name;      // 名字
  long long value = 0;   // 价值
  std::map<std::string, std::string> attrs;
  int line = 0;

  double number(const std::string& attr, double fallback = 0) const;
  bool has(const std::string& attr) const { return attrs.count(attr) != 0; }
};

// Items in file order. Throws std::runtime_error naming file and line.
std::vector<Item> readItems(const std::filesystem::path& file);

std::string utf8(const std::filesystem::path& p);
std::filesystem::path fromUtf8(const std::string& s);

}  // namespace gen
