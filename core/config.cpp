#include "core/config.h"

#include <stdexcept>

#include <pugixml.hpp>

#include "platform/system/log.h"
#include "platform/system/resources.h"

std::optional<std::string> 配置::读取(const std::string& 键) {
  auto text = plat::Resources::readText("config.xml");
  if (!text) return std::nullopt;
  pugi::xml_document doc;
  auto r = doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    plat::Log::warn(std::string("config.xml is not well-formed XML: ") + r.description());
    return std::nullopt;
  }
  std::string value = doc.child("配置").child(键.c_str()).text().as_string();
  auto first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  auto last = value.find_last_not_of(" \t\r\n");
  return value.substr(first, last - first + 1);
}

std::string 配置::必需(const std::string& 键) {
  if (auto v = 读取(键)) return *v;
  throw std::runtime_error("config.xml: no entry <" + 键 + "> in <配置>");
}
