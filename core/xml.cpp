#include "core/xml.h"

#include <algorithm>

#include "platform/system/resources.h"

namespace {

std::vector<std::ptrdiff_t> 行首表(std::string_view text) {
  std::vector<std::ptrdiff_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(static_cast<std::ptrdiff_t>(i + 1));
  return starts;
}

std::string 元素名(const pugi::xml_node& n) {
  if (n.type() == pugi::node_element) return "<" + std::string(n.name()) + ">";
  return "text";
}

}  // namespace

int xml位置::行号(std::ptrdiff_t offset) const {
  if (offset < 0 || 行首.empty()) return 0;
  auto it = std::upper_bound(行首.begin(), 行首.end(), offset);
  return static_cast<int>(it - 行首.begin());
}

int xml位置::行号(const pugi::xml_node& n) const { return n ? 行号(n.offset_debug()) : 0; }

表错误 xml位置::错误(const pugi::xml_node& n, std::string_view 属性, std::string_view 说明) const {
  return 表错误(文件 + ":" + std::to_string(行号(n)) + ": " + 元素名(n) + " 属性 \"" + std::string(属性) +
                "\": " + std::string(说明));
}

表错误 xml位置::错误(const pugi::xml_node& n, std::string_view 说明) const {
  return 表错误(文件 + ":" + std::to_string(行号(n)) + ": " + 元素名(n) + ": " + std::string(说明));
}

std::unique_ptr<数据表> 解析数据表(std::string_view 文本, std::string 文件) {
  auto 表 = std::make_unique<数据表>();
  表->位置.文件 = std::move(文件);
  表->位置.行首 = 行首表(文本);
  auto r = 表->文档.load_buffer(文本.data(), 文本.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r)
    throw 表错误(表->位置.文件 + ":" + std::to_string(表->位置.行号(r.offset)) + ": not well-formed XML: " +
                 r.description());
  auto root = 表->文档.document_element();
  if (std::string_view(root.name()) != "数据")
    throw 表错误(表->位置.文件 + ":" + std::to_string(表->位置.行号(root)) + ": root element is <" +
                 std::string(root.name()) + ">, expected <数据>");
  return 表;
}

std::unique_ptr<数据表> 载入数据表(std::string_view p) {
  std::string rel = "XML/" + std::string(p);
  if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".xml") != 0) rel += ".xml";
  auto text = plat::Resources::readText(rel);
  if (!text) throw 表错误(rel + ": table not found under the resource folders");
  return 解析数据表(*text, rel);
}

void 遍历数据表(const 数据表& 表, const std::function<void(const pugi::xml_node&, const xml位置&)>& 事件) {
  // Checked before the first row is handed out, so a faulty table loads nothing.
  for (auto child : 表.根().children()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
    std::string_view v = child.value();
    if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
      throw 表.位置.错误(child, "unexpected text \"" + std::string(v) + "\" under <数据>");
  }
  for (auto child : 表.根().children())
    if (child.type() == pugi::node_element) 事件(child, 表.位置);
}
