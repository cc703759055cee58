#include "core/xml.h"

#include <algorithm>

#include "platform/base/resources.h"
#include "platform/templates/xml_text.h"

namespace {

// The first start is 0 even for empty text, so there is at least one line. "ab\nc" gives {0, 3}.
std::vector<std::ptrdiff_t> 行首表(std::string_view text) {
  std::vector<std::ptrdiff_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(static_cast<std::ptrdiff_t>(i + 1));
  return starts;
}

}  // namespace

std::string 引文(std::string_view s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  s = s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
  constexpr std::size_t 最长 = 80;
  bool 截 = s.size() > 最长;
  if (截) {
    // Byte 80 is the first one dropped. While it is a UTF-8 continuation byte the cut moves back,
    // so no character is split: in text of three-byte characters byte 80 ends the 27th, the cut
    // falls to 78 and 26 characters stay.
    std::size_t n = 最长;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s = s.substr(0, n);
  }
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "↵";
    else if (c != '\r') out += c;
  }
  return 截 ? out + "…" : out;
}

namespace {

// ", in: <line text>" (at most 120 bytes, cut at a character boundary), or nothing for a blank line.
std::string 行文(std::string_view text, const std::vector<std::ptrdiff_t>& 行首, int 行) {
  if (行 < 1 || 行 > static_cast<int>(行首.size())) return {};
  auto 起 = static_cast<std::size_t>(行首[static_cast<std::size_t>(行 - 1)]);
  auto 止 = text.find('\n', 起);
  auto line = 引文(text.substr(起, 止 == std::string_view::npos ? std::string_view::npos : 止 - 起));
  return line.empty() ? line : ", in: " + line;
}

std::string 元素名(const pugi::xml_node& n) {
  if (n.type() == pugi::node_element) return "<" + std::string(n.name()) + ">";
  return "text";
}

}  // namespace

int xml位置::行号(std::ptrdiff_t offset) const {
  if (offset < 0 || 行首.empty()) return 0;
  // The count of starts at or before the offset is the 1-based line: with starts {0, 3}, offset 2
  // gives 1 and offset 3 gives 2. An offset past the end gives the last line.
  auto it = std::upper_bound(行首.begin(), 行首.end(), offset);
  return static_cast<int>(it - 行首.begin());
}

int xml位置::行号(const pugi::xml_node& n) const {
  if (!n) return 0;
  std::ptrdiff_t at = n.offset_debug();
  // A text node starts where the previous tag ended; its line is the line of its first letter.
  if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
    auto 首 = std::string_view(n.value()).find_first_not_of(" \t\r\n");
    if (首 != std::string_view::npos) at += static_cast<std::ptrdiff_t>(首);
  }
  return 行号(at);
}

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
  // Refused before parsing: a bad byte in a name would pass every check and then fail every save.
  if (auto f = plat::xmltext::findFault(文本)) {
    std::string 处 = 表->位置.文件 + ":" + std::to_string(f->line) + ": ";
    if (!f->element.empty()) 处 += "<" + f->element + "> ";
    if (!f->attribute.empty()) 处 += "属性 \"" + f->attribute + "\": ";
    else if (!f->element.empty()) 处 += "text: ";
    throw 表错误(处 + f->what);
  }
  // As a fragment, text outside the root is kept, so the check below can refuse it.
  auto r = 表->文档.load_buffer(文本.data(), 文本.size(), pugi::parse_default | pugi::parse_fragment,
                                pugi::encoding_utf8);
  if (!r) {
    auto f = plat::xmltext::placeParseFault(文本, r);
    std::string 处 = 表->位置.文件 + ":" + std::to_string(f.line) + ": ";
    if (!f.element.empty()) 处 += "<" + f.element + ">" + (f.attribute.empty() ? ": " : " ");
    if (!f.attribute.empty()) 处 += "属性 \"" + f.attribute + "\": ";
    throw 表错误(处 + "not well-formed XML: " + f.what + 行文(文本, 表->位置.行首, f.line));
  }
  auto root = 表->文档.document_element();
  if (!root) throw 表错误(表->位置.文件 + ":1: 没有根元素 <数据>");
  // pugixml accepts several top-level elements and text beside them; a table has one root.
  for (auto n : 表->文档.children()) {
    if (n == root) continue;
    bool 有字 = (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
                std::string_view(n.value()).find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (n.type() == pugi::node_element || 有字)
      throw 表->位置.错误(n, std::string(n.offset_debug() > root.offset_debug() ? "根元素之后" : "根元素之前") +
                                     "还有内容，一个表只有一个根元素 <数据>");
  }
  if (std::string_view(root.name()) != "数据")
    throw 表错误(表->位置.文件 + ":" + std::to_string(表->位置.行号(root)) + ": root element is <" +
                 std::string(root.name()) + ">, expected <数据>");
  return 表;
}

std::unique_ptr<数据表> 载入数据表(std::string_view p) {
  std::string rel = "XML/" + std::string(p);
  // "道具" becomes "XML/道具.xml" and "道具.xml" keeps its ending. The prefix alone is four bytes long.
  if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".xml") != 0) rel += ".xml";
  auto text = plat::Resources::readText(rel);
  if (!text) throw 表错误(rel + ": table not found under the resource folders");
  // load_buffer copies the text, so the tree outlives this local buffer.
  return 解析数据表(*text, rel);
}

void 遍历数据表(const 数据表& 表, const std::function<void(const pugi::xml_node&, const xml位置&)>& 事件) {
  // Checked before the first row is handed out, so a faulty table loads nothing.
  for (auto child : 表.根().children()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
    std::string_view v = child.value();
    if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
      throw 表.位置.错误(child, "unexpected text \"" + 引文(v) + "\" under <数据>");
  }
  for (auto child : 表.根().children())
    if (child.type() == pugi::node_element) 事件(child, 表.位置);
}
