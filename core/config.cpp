/*
 * Answers configuration lookups by parsing the config.xml of the resource roots afresh on each
 * call, keeping no document between calls. The files come back in search order, and a lookup stops
 * at the first one that holds the entry. Single values and lists differ in what counts as held: a
 * blank value falls through to the next root, while an empty list element ends the search.
 */
#include "core/config.h"

#include <deque>
#include <filesystem>
#include <stdexcept>

#include <pugixml.hpp>

#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace {

struct 配置文件 {
  std::string 路径;
  std::string 文本;
  pugi::xml_document doc;
};

// Every well-formed config.xml of the resource roots, in search order. A damaged one is
// skipped with a warning, so the next root still answers.
std::deque<配置文件> 全部文件() {
  std::deque<配置文件> out;
  for (const auto& root : plat::Resources::roots()) {
    auto path = root / "config.xml";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    auto text = plat::Resources::readText(plat::Resources::pathUtf8(path));
    if (!text) continue;
    // A deque keeps its elements in place as it grows at the end, so the parsed documents need not
    // be copied or moved.
    auto& f = out.emplace_back();
    f.路径 = plat::Resources::pathUtf8(path);
    f.文本 = std::move(*text);
    auto r = f.doc.load_buffer(f.文本.data(), f.文本.size(), pugi::parse_default,
                               pugi::encoding_utf8);
    if (!r) {
      plat::Log::warn(f.路径 + " is not well-formed XML: " + r.description());
      out.pop_back();
    }
  }
  return out;
}

std::string 修剪(std::string value) {
  auto first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = value.find_last_not_of(" \t\r\n");
  return value.substr(first, last - first + 1);
}

// Line of a byte offset, for messages.
int 行号(const std::string& text, std::ptrdiff_t offset) {
  int line = 1;
  for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i)
    if (text[static_cast<std::size_t>(i)] == '\n') ++line;
  return line;
}

}  // namespace

std::optional<std::string> 配置项::取(std::string_view 名) const {
  for (const auto& [k, v] : 属性)
    if (k == 名) return v;
  return std::nullopt;
}

std::optional<std::string> 配置::读取(const std::string& 键) {
  for (const auto& f : 全部文件()) {
    // A missing element reads as an empty string here rather than a fault, so it needs no check of
    // its own.
    std::string value = 修剪(f.doc.child("配置").child(键.c_str()).text().as_string());
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

std::string 配置::必需(const std::string& 键) {
  if (auto v = 读取(键)) return *v;
  throw std::runtime_error("config.xml: no entry <" + 键 + "> in <配置>");
}

std::vector<配置项> 配置::列表(const std::string& 键) {
  for (const auto& f : 全部文件()) {
    auto list = f.doc.child("配置").child(键.c_str());
    if (!list) continue;
    std::vector<配置项> out;
    for (auto e : list.children()) {
      // Text between the elements is a child node too, but not an item.
      if (e.type() != pugi::node_element) continue;
      auto& item = out.emplace_back();
      item.名称 = e.name();
      for (auto a : e.attributes()) item.属性.emplace_back(a.name(), a.value());
      item.来源 = f.路径 + ":" + std::to_string(行号(f.文本, e.offset_debug()));
    }
    return out;
  }
  return {};
}
