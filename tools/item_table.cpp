/*
 * Reads an XML item table into a flat list, in file order, and holds the UTF-8 path helpers.
 * readItems expects categories under the root and items under those, and stops at the first broken
 * item with file and line in the message. It keeps all attributes as text; only the key, name and
 * value get fields of their own, and Item::number converts others on demand.
 */
#include "item_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace gen {
namespace {

int lineOf(const std::string& text, ptrdiff_t offset) {
  if (offset < 0) return 0;
  auto end = text.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// The whole string must be a number in range: "", " 12", "12x" and overflow all fail. out may
// already be written when this returns false, as with "12x".
template <class T>
bool parseInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string utf8(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// Goes through char8_t so the bytes are read as UTF-8 whatever the platform's narrow encoding is.
std::filesystem::path fromUtf8(const std::string& s) { return std::filesystem::path(std::u8string(s.begin(), s.end())); }

// More lenient than parseInt: std::stod stops at the first character it can't use, so "1.5kg"
// gives 1.5. A missing, unreadable or out-of-range attribute gives the fallback.
double Item::number(const std::string& attr, double fallback) const {
  auto it = attrs.find(attr);
  if (it == attrs.end()) return fallback;
  try {
    return std::stod(it->second);
  } catch (const std::exception&) {
    return fallback;
  }
}

std::vector<Item> readItems(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(utf8(file) + ": item table not found");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  pugi::xml_document doc;
  // load_buffer parses a copy, so text stays unchanged for lineOf.
  auto res = doc.load_buffer(text.data(), text.size());
  if (!res)
    throw std::runtime_error(utf8(file) + ":" + std::to_string(lineOf(text, res.offset)) + ": " + res.description());
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "数据")
    throw std::runtime_error(utf8(file) + ":" + std::to_string(lineOf(text, root.offset_debug())) +
                             ": root element is <" + root.name() + ">, not <数据>");
  std::vector<Item> items;
  // Shared by all categories, so a key must be unique in the whole file.
  std::set<int> keys;
  for (pugi::xml_node cat : root.children()) {
    // Comments and loose text are nodes too and are skipped here and one level down.
    if (cat.type() != pugi::node_element) continue;
    for (pugi::xml_node el : cat.children()) {
      if (el.type() != pugi::node_element) continue;
      Item it;
      it.category = cat.name();
      it.line = lineOf(text, el.offset_debug());
      std::string where = utf8(file) + ":" + std::to_string(it.line) + ": ";
      for (pugi::xml_attribute a : el.attributes()) it.attrs[a.name()] = a.value();
      auto key = it.attrs.find("索引");
      if (key == it.attrs.end() || !parseInt(key->second, it.key))
        throw std::runtime_error(where + "item without a readable 索引");
      if (!keys.insert(it.key).second) throw std::runtime_error(where + "duplicate 索引 " + key->second);
      // The count test keeps operator[] from adding an empty 名字 to attrs.
      it.name = it.attrs.count("名字") ? it.attrs["名字"] : std::string();
      auto value = it.attrs.find("价值");
      // A missing 价值 is allowed and leaves the field at its initial value; a present one must be a
      // full integer.
      if (value != it.attrs.end() && !parseInt(value->second, it.value))
        throw std::runtime_error(where + "价值 \"" + value->second + "\" is not an integer");
      items.push_back(std::move(it));
    }
  }
  return items;
}

}  // namespace gen
