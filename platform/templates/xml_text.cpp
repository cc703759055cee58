/*
 * Checks raw XML text and ties a fault to a byte offset, a line and, where it can, an element and
 * attribute. findFault looks at the size, then the bytes, then the value lengths; findOutsideRoot
 * looks at what stands beside the root. Both parse the text themselves, and text with clean bytes
 * that does not parse gets no fault from either. That case belongs to placeParseFault, which takes
 * the caller's parse result and rescans the tags with TagWalk instead of using a tree. Its result
 * must come from parsing the same text, since the offset is used as an index into it.
 */
#include "platform/templates/xml_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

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
    // Tested before decoding because these are valid one-byte UTF-8, so the decoder alone would
    // not reject them.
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
      // A negative offset means pugixml has none for the node. The walk runs in document order, so
      // the last element whose name starts at or before the fault wins.
      if (start >= 0 && std::size_t(start) <= at && start >= best) {
        best = start;
        out.element = n.name();
        out.attribute.clear();
      }
      for (auto a : n.attributes()) {
        const std::ptrdiff_t v = a.value() - base;
        // Skips values that start after the fault; v must also be at least 1 for the look at the
        // opening quote in front of it.
        if (v <= 0 || std::size_t(v) > at || std::size_t(v) > text.size()) continue;
        const char quote = text[std::size_t(v) - 1];
        // Searched in the raw text because the in-place parse overwrites closing quotes in the
        // copy. In <a b="x?"> with the bad byte at 7, the value starts at 6 and its quote is at 8,
        // so the fault lies in b.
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
  // A NUL would end the text for pugixml, so control characters become spaces. One byte replaces
  // one byte, which keeps offsets in the copy equal to offsets in `text`.
  if (bad)
    for (char& c : copy)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  pugi::xml_document doc;
  const bool parsed = doc.load_buffer_inplace(copy.data(), copy.size(),
                                              pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!bad) {
    if (!parsed) return std::nullopt;  // the reader's own parse names that fault
    std::optional<Fault> longest;
    // Takes the lambda as its own argument in order to recurse. Despite the name `longest`, it
    // stops at the first value over the limit, checking an element's attributes before its
    // children; a value of exactly kMaxValueBytes passes.
    auto walk = [&](auto& self, const pugi::xml_node& n) -> void {
      if (longest) return;
      for (auto a : n.attributes()) {
        // Measured after the parse, so an entity such as &amp; counts as the one character it
        // stands for.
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
    // The walk leaves the line at 0; it is worked out once here, from the untouched text.
    if (longest) longest->line = lineAt(text, std::size_t(longest->offset));
    return longest;
  }
  f.offset = std::ptrdiff_t(at);
  f.line = lineAt(text, at);
  f.what = bad->second;
  // If the parse failed there is no full tree to search, so the fault keeps its offset and line
  // but names no element.
  if (parsed) {
    Placer p{text, copy.data(), at, f};
    p.visit(doc);
  }
  return f;
}

std::optional<Fault> findOutsideRoot(std::string_view text) {
  pugi::xml_document doc;
  // parse_fragment makes pugixml keep text at the top level, which it would otherwise drop before
  // this check could see it.
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8))
    return std::nullopt;
  pugi::xml_node root = doc.document_element();
  if (!root) return std::nullopt;
  for (auto n : doc.children()) {
    if (n == root) continue;
    const bool words = (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
                       std::string_view(n.value()).find_first_not_of(" \t\r\n") != std::string_view::npos;
    // Comments, declarations and blank text may stand beside the root. The root is the first
    // element, so any other element here comes after it.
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

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Serves tag and attribute names alike, hence the stop at '='. Returns i itself when no name
// starts there.
std::size_t nameEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && !space(s[i]) && s[i] != '>' && s[i] != '/' && s[i] != '=') ++i;
  return i;
}

// Walks the tags of the text as far as the parse got: the stack of open elements, and where a
// tag still being read stands.
struct TagWalk {
  struct Open {
    std::string name;
    std::size_t at;  // offset of the name
  };
  std::string_view s;
  std::size_t stop = 0;  // the parse fault's offset
  std::vector<Open> open;
  // Set when the walk ends inside a start tag.
  std::optional<Open> inTag;
  // The last attribute name startTag read. It is not cleared when a tag ends, so it means
  // something only while inTag is set.
  std::string inAttribute;
  // Set when an end tag does not close the innermost open element.
  std::optional<Open> badEnd;

  // Skips a markup section opened at i; false when it does not end before the fault.
  bool skip(std::size_t& i, std::string_view close) {
    const std::size_t e = s.find(close, i);
    // A section that closes at or past the fault counts as unfinished, which ends the walk with
    // the stack as it stands.
    if (e == std::string_view::npos || e >= stop) return false;
    i = e + close.size();
    return true;
  }

  // Reads a start tag whose '<' is at i; false when the fault is inside it.
  bool startTag(std::size_t& i) {
    Open tag{std::string(s.substr(i + 1, nameEnd(s, i + 1) - i - 1)), i + 1};
    std::size_t j = tag.at + tag.name.size();
    // Set before the attributes are read, so that every false return leaves the tag recorded for
    // placeParseFault; only a completed tag resets it.
    inTag = tag;
    inAttribute.clear();
    while (j < s.size() && j <= stop) {
      while (j < s.size() && space(s[j])) ++j;
      if (j >= stop) return false;
      if (s[j] == '>') {
        open.push_back(std::move(tag));
        inTag.reset();
        i = j + 1;
        return true;
      }
      if (s.substr(j, 2) == "/>") {
        // A self-closed element is never pushed, since no end tag will come to pop it.
        inTag.reset();
        i = j + 2;
        return true;
      }
      const std::size_t ae = nameEnd(s, j);
      if (ae == j) return false;
      inAttribute = std::string(s.substr(j, ae - j));
      j = ae;
      while (j < s.size() && space(s[j])) ++j;
      if (j >= stop || s[j] != '=') return false;
      ++j;
      while (j < s.size() && space(s[j])) ++j;
      if (j >= stop || (s[j] != '"' && s[j] != '\'')) return false;
      // Jumps to the matching quote, so a '>' or '/' inside a value does not end the tag.
      const std::size_t qe = s.find(s[j], j + 1);
      if (qe == std::string_view::npos || qe >= stop) return false;
      j = qe + 1;
    }
    return false;
  }

  void run() {
    std::size_t i = 0;
    while (i < s.size()) {
      const std::size_t lt = s.find('<', i);
      if (lt == std::string_view::npos || lt > stop) return;
      i = lt;
      const std::string_view rest = s.substr(lt);
      // The longer openings must be tried before "<!", or a comment like <!-- a > b --> would end
      // at its first '>'.
      if (rest.starts_with("<!--")) {
        if (!skip(i, "-->")) return;
      } else if (rest.starts_with("<![CDATA[")) {
        if (!skip(i, "]]>")) return;
      } else if (rest.starts_with("<?")) {
        if (!skip(i, "?>")) return;
      } else if (rest.starts_with("<!")) {
        if (!skip(i, ">")) return;
      } else if (rest.starts_with("</")) {
        Open end{std::string(s.substr(lt + 2, nameEnd(s, lt + 2) - lt - 2)), lt + 1};
        // The stack is left untouched on a mismatch: placeParseFault needs the innermost open
        // element and those around it.
        if (open.empty() || open.back().name != end.name) {
          badEnd = std::move(end);
          return;
        }
        open.pop_back();
        const std::size_t gt = s.find('>', lt);
        if (gt == std::string_view::npos || gt >= stop) return;
        i = gt + 1;
      } else if (!startTag(i)) {
        return;
      }
    }
  }
};

}  // namespace

Fault placeParseFault(std::string_view text, const pugi::xml_parse_result& result) {
  Fault f;
  // Clamped because the offset is used as an index and as the walk's stop; it may equal the text's
  // size.
  f.offset = std::clamp<std::ptrdiff_t>(result.offset, 0, std::ptrdiff_t(text.size()));
  f.what = result.description();
  TagWalk w;
  w.s = text;
  w.stop = std::size_t(f.offset);
  w.run();
  auto placeOn = [&](const TagWalk::Open& e) {
    f.offset = std::ptrdiff_t(e.at);
    f.element = e.name;
  };
  if (result.status == pugi::status_end_element_mismatch && w.badEnd) {
    const auto& end = *w.badEnd;
    // The innermost name already differs from the end tag's, so a match means an outer element.
    // For <a><b></a> the stack is a, b and the fault goes to b at offset 4.
    const bool closesOuter = std::any_of(w.open.begin(), w.open.end(), [&](const auto& o) { return o.name == end.name; });
    if (closesOuter) {
      // </据点> arrives while <卡牌> is open: the row lacks its "/>" or its end tag.
      placeOn(w.open.back());
      f.what += ": <" + f.element + "> is not closed before </" + end.name + "> on line " +
                std::to_string(lineAt(text, end.at));
    } else {
      // Set before the message is built, which quotes it. For <a></b> the element is a, while the
      // offset points at the stray end tag.
      if (!w.open.empty()) f.element = w.open.back().name;
      f.offset = std::ptrdiff_t(end.at);
      f.what += ": </" + end.name + "> closes no open element" +
                (w.open.empty() ? std::string() : " (the open one is <" + f.element + ">)");
    }
  } else if (result.status == pugi::status_end_element_mismatch && !w.open.empty()) {
    // No end tag clashed, so the text ran out with elements open; the innermost one is named.
    placeOn(w.open.back());
    f.what += ": <" + f.element + "> is not closed before the end of the file";
  } else if (w.inTag) {
    f.element = w.inTag->name;
    f.attribute = w.inAttribute;
  } else if (!w.open.empty()) {
    f.element = w.open.back().name;
  }
  // Computed last because the branches above may have moved the offset away from where pugixml
  // stopped.
  f.line = lineAt(text, std::size_t(f.offset));
  return f;
}

}  // namespace plat::xmltext
