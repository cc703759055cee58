#include "platform/templates/xml_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/utf8.h"

namespace plat::xmltext {
namespace {

std::string hexByte(unsigned char c) {
  char b[8];
  std::snprintf(b, sizeof b, "%02X", c);
  return b;
}

// The first byte no file may hold, with what is wrong with it.
std::optional<std::pair<std::size_t, std::string>> firstBadByte(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return std::pair{i, std::string("a NUL byte")};
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
      return std::pair{i, "the control character " + hexByte(c)};
    utf8::Decoded d = utf8::decodeOne(s.substr(i));
    if (!d.ok) return std::pair{i, "the byte " + hexByte(c) + " is not UTF-8"};
    i += std::size_t(d.length);
  }
  return std::nullopt;
}

int lineAt(std::string_view s, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at && i < s.size(); ++i)
    if (s[i] == '\n') ++line;
  return line;
}

// Parsed in place, a copy's values point into it, so each attribute's value has an offset;
// its raw end is the next quote of the same kind in the text.
struct Placer {
  std::string_view text;
  const char* base;
  std::size_t at;
  Fault& out;
  std::ptrdiff_t best = -1;

  void visit(const pugi::xml_node& n) {
    if (n.type() == pugi::node_element) {
      const std::ptrdiff_t start = n.offset_debug();
      if (start >= 0 && std::size_t(start) <= at && start >= best) {
        best = start;
        out.element = n.name();
        out.attribute.clear();
      }
      for (auto a : n.attributes()) {
        const std::ptrdiff_t v = a.value() - base;
        if (v <= 0 || std::size_t(v) > at || std::size_t(v) > text.size()) continue;
        const char quote = text[std::size_t(v) - 1];
        const std::size_t end = text.find(quote == '\'' ? '\'' : '"', std::size_t(v));
        if (at < end) {
          best = v;
          out.element = n.name();
          out.attribute = a.name();
        }
      }
    }
    for (auto c : n.children()) visit(c);
  }
};

}  // namespace

std::optional<Fault> findFault(std::string_view text) {
  Fault f;
  if (text.size() > kMaxFileBytes) {
    f.what = "the file holds " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxFileBytes);
    return f;
  }
  auto bad = firstBadByte(text);
  std::size_t at = bad ? bad->first : std::string::npos;
  // Without a bad byte, the first value too long to be meant is the fault.
  std::string copy(text);
  if (bad)
    for (char& c : copy)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  pugi::xml_document doc;
  const bool parsed = doc.load_buffer_inplace(copy.data(), copy.size(),
                                              pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!bad) {
    if (!parsed) return std::nullopt;  // the reader's own parse names that fault
    std::optional<Fault> longest;
    auto walk = [&](auto& self, const pugi::xml_node& n) -> void {
      if (longest) return;
      for (auto a : n.attributes()) {
        const std::size_t len = std::strlen(a.value());
        if (len > kMaxValueBytes) {
          longest = Fault{a.value() - copy.data(), 0, n.name(), a.name(),
                          "a value of " + std::to_string(len) + " bytes, more than " + std::to_string(kMaxValueBytes)};
          return;
        }
      }
      for (auto c : n.children()) {
        if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && std::strlen(c.value()) > kMaxValueBytes) {
          longest = Fault{c.value() - copy.data(), 0, n.name(), "",
                          "a text of " + std::to_string(std::strlen(c.value())) + " bytes, more than " +
                              std::to_string(kMaxValueBytes)};
          return;
        }
        self(self, c);
      }
    };
    walk(walk, doc);
    if (longest) longest->line = lineAt(text, std::size_t(longest->offset));
    return longest;
  }
  f.offset = std::ptrdiff_t(at);
  f.line = lineAt(text, at);
  f.what = bad->second;
  if (parsed) {
    Placer p{text, copy.data(), at, f};
    p.visit(doc);
  }
  return f;
}

std::optional<Fault> findOutsideRoot(std::string_view text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8))
    return std::nullopt;
  pugi::xml_node root = doc.document_element();
  if (!root) return std::nullopt;
  for (auto n : doc.children()) {
    if (n == root) continue;
    const bool words = (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
                       std::string_view(n.value()).find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (n.type() != pugi::node_element && !words) continue;
    std::ptrdiff_t at = n.offset_debug();
    if (words) at += std::ptrdiff_t(std::string_view(n.value()).find_first_not_of(" \t\r\n"));
    Fault f;
    f.offset = at;
    f.line = lineAt(text, std::size_t(std::max<std::ptrdiff_t>(at, 0)));
    f.what = std::string(n.offset_debug() > root.offset_debug() ? "content after" : "content before") +
             " the root element <" + root.name() + ">: a file holds one root element";
    return f;
  }
  return std::nullopt;
}

}  // namespace plat::xmltext
