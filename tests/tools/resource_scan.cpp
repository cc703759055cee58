/*
 * Finds the resource paths a program uses and turns them into a list of requests and a list of
 * problems. The two scanners, one for C++ source and one for XML templates, append to a shared
 * SourceScan: literals or attributes that look like resource paths, and patterns declared in
 * comments. Planning runs after the scans, since it matches literals against the declarations
 * gathered by then. It expands each declared pattern, reading table rows through Tables where the
 * pattern asks for them, and adds the literals that no nearby declaration covers. Both stages use
 * extensionsFor to decide what counts as a resource path.
 */
#include "resource_scan.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rscan {
namespace {

// May stand anywhere in a comment line. Everything after it, trimmed, is the pattern, so a remark
// on the same line would become part of it.
constexpr std::string_view kMarker = "resource:";

// Bytes from 0x80 up count as identifier characters, which keeps names in multi-byte UTF-8 whole.
// The cast matters because isalnum is undefined for a negative char.
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  // Stripping \r as well makes a file with CRLF line ends declare the same pattern as one with LF.
  size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// "{...}" groups replaced by "{}", so a format and its declaration compare equal.
std::string shapeOf(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '{') {
      out += s[i];
      continue;
    }
    size_t close = s.find('}', i);
    // An unclosed brace is copied as it stands, with the rest of the text.
    if (close == std::string_view::npos) return out + std::string(s.substr(i));
    out += "{}";
    i = close;
  }
  return out;
}

// Counts lines from the start of the comment, so a declaration deep in a block comment keeps its
// own line; plan() measures its distance to a literal from that.
void addDeclarations(std::string_view comment, int firstLine, const std::string& file, SourceScan& out) {
  int line = firstLine;
  size_t start = 0;
  while (start <= comment.size()) {
    size_t end = comment.find('\n', start);
    std::string_view one = comment.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t m = one.find(kMarker);
    if (m != std::string_view::npos) out.declarations.push_back({trim(one.substr(m + kMarker.size())), {file, line}});
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++line;
  }
}

struct Token {
  bool literal;
  std::string text;
  int line;
};

int lineAt(std::string_view text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// The whole string must be a number: "12" passes, "12h" does not. stod throws on text without a
// number or out of range, and that becomes false too.
bool parseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (const std::exception&) {
    return false;
  }
}

bool condition(const std::map<std::string, std::string>& row, const std::string& cond) {
  // Two-character operators come first. Otherwise "n>=3" would be split at "=" into the column
  // "n>" and the value "3".
  static const char* ops[] = {"!=", ">=", "<=", "=", ">", "<"};
  for (const char* op : ops) {
    size_t at = cond.find(op);
    if (at == std::string::npos || at == 0) continue;
    std::string col = cond.substr(0, at), want = cond.substr(at + std::strlen(op));
    auto it = row.find(col);
    // A missing column reads as empty text. For the ordering operators empty then counts as 0, so
    // a row without n passes "n<5".
    std::string have = it == row.end() ? std::string() : it->second;
    std::string o = op;
    if (o == "=") return have == want;
    if (o == "!=") return have != want;
    double a = 0, b = 0;
    // Other text in the row just fails that row, but a non-number on the condition's side is a
    // mistake in the declaration and throws.
    if (!have.empty() && !parseNumber(have, a)) return false;
    if (!parseNumber(want, b)) throw std::invalid_argument("condition \"" + cond + "\" compares with a non-number");
    if (o == ">") return a > b;
    if (o == ">=") return a >= b;
    if (o == "<") return a < b;
    return a <= b;
  }
  throw std::invalid_argument("condition \"" + cond + "\" needs one of = != > >= < <=");
}

// Returns the values one {...} stands for. It takes a range "3..5", alternatives "a|b", or
// "table.column" followed by conditions separated by spaces.
std::vector<std::string> group(const std::string& body, Tables& tables) {
  std::string g = trim(body);
  if (g.empty()) throw std::invalid_argument("empty {}");
  if (std::all_of(g.begin(), g.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    throw std::invalid_argument("{" + g + "} is a format argument, not a range; say what it stands for");
  size_t dots = g.find("..");
  if (dots != std::string::npos && g.find(' ') == std::string::npos) {
    int a = 0, b = 0;
    auto s1 = g.substr(0, dots), s2 = g.substr(dots + 2);
    auto r1 = std::from_chars(s1.data(), s1.data() + s1.size(), a);
    auto r2 = std::from_chars(s2.data(), s2.data() + s2.size(), b);
    // Both ends must be integers with nothing left over. Values are printed without padding, so
    // "01..03" gives 1, 2, 3.
    if (r1.ec != std::errc() || r2.ec != std::errc() || r1.ptr != s1.data() + s1.size() ||
        r2.ptr != s2.data() + s2.size() || a > b)
      throw std::invalid_argument("{" + g + "} is not a range a..b with a <= b");
    std::vector<std::string> out;
    for (int i = a; i <= b; ++i) out.push_back(std::to_string(i));
    return out;
  }
  std::istringstream words(g);
  std::string head;
  words >> head;
  size_t dot = head.find('.');
  // A "|" anywhere selects alternatives, even if the first word has a dot; a single word without a
  // dot is one alternative.
  if (dot == std::string::npos || g.find('|') != std::string::npos) {
    std::vector<std::string> out;
    std::istringstream alts(g);
    for (std::string a; std::getline(alts, a, '|');)
      if (!trim(a).empty()) out.push_back(trim(a));
    return out;
  }
  std::string table = head.substr(0, dot), column = head.substr(dot + 1);
  std::vector<std::string> conds;
  for (std::string c; words >> c;) conds.push_back(c);
  std::vector<std::string> out;
  for (const auto& row : tables.rows(table)) {
    bool keep = true;
    // All conditions must hold. Because they were split at spaces, a compared value cannot contain
    // one.
    for (const auto& c : conds) keep = keep && condition(row, c);
    auto it = row.find(column);
    if (keep && it != row.end()) out.push_back(it->second);
  }
  // An empty result is an error, so a misspelt column or a condition that is too strict is
  // reported instead of quietly requesting nothing.
  if (out.empty()) throw std::invalid_argument("{" + g + "} matches no row of table " + table);
  return out;
}

}  // namespace

void scanSource(std::string_view text, const std::string& file, SourceScan& out) {
  std::vector<Token> tokens;
  size_t i = 0;
  // True inside a numeric literal, so that the quote in 1'000 is not taken for the start of a
  // character literal.
  bool inNumber = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      bool block = text[i + 1] == '*';
      size_t end = block ? text.find("*/", i + 2) : text.find('\n', i + 2);
      if (end == std::string_view::npos) end = text.size();
      // A comment adds no token, so two literals with only a comment or white space between them
      // still count as adjacent.
      addDeclarations(text.substr(i + 2, end - i - 2), lineAt(text, i), file, out);
      i = block ? std::min(text.size(), end + 2) : end;
      inNumber = false;
      continue;
    }
    // A string literal, with any encoding prefix; raw strings end at )delim".
    size_t q = i;
    while (q < text.size() && q - i < 3 && (text[q] == 'u' || text[q] == '8' || text[q] == 'U' || text[q] == 'L' || text[q] == 'R')) ++q;
    // The prefix letters must not be the tail of a longer identifier. If they are, the scan moves
    // on and reads the quote itself as the start of an ordinary string.
    bool prefixOk = q == i || (i == 0 || !identChar(text[i - 1]));
    if (q < text.size() && text[q] == '"' && prefixOk && !inNumber) {
      bool raw = q > i && text[q - 1] == 'R';
      std::string value;
      size_t j = q + 1;
      if (raw) {
        size_t open = text.find('(', j);
        std::string close = ")" + std::string(text.substr(j, open - j)) + "\"";
        size_t end = text.find(close, open);
        if (open == std::string_view::npos || end == std::string_view::npos) break;
        value = std::string(text.substr(open + 1, end - open - 1));
        j = end + close.size();
      } else {
        // Stops at a line end too, so an unclosed quote cannot swallow the rest of the file.
        // Escaped quotes and backslashes are decoded; other escapes keep their backslash.
        for (; j < text.size() && text[j] != '"' && text[j] != '\n'; ++j) {
          if (text[j] == '\\' && j + 1 < text.size()) {
            char e = text[++j];
            value += (e == '"' || e == '\\' || e == '\'') ? std::string(1, e) : std::string("\\") + e;
          } else {
            value += text[j];
          }
        }
        ++j;
      }
      tokens.push_back({true, value, lineAt(text, q)});
      i = j;
      continue;
    }
    if (c == '\'' && !inNumber) {  // a character literal; in a number it separates digits
      size_t j = i + 1;
      while (j < text.size() && text[j] != '\'' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      i = j + 1;
      tokens.push_back({false, {}, 0});
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      inNumber = false;
      ++i;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || !identChar(text[i - 1]))) inNumber = true;
    else if (inNumber && !(identChar(c) || c == '.' || c == '\'')) inNumber = false;
    // A run of identifier characters needs just one separator; any other character adds its own.
    if (!identChar(c) || tokens.empty() || tokens.back().literal) tokens.push_back({false, {}, 0});
    ++i;
  }
  // Adjacent literals are one string; keep those that are resource paths.
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (!tokens[k].literal) continue;
    // A joined literal carries the line of its first piece, and only the joined text is tested as
    // a path.
    Literal lit{tokens[k].text, {file, tokens[k].line}};
    while (k + 1 < tokens.size() && tokens[k + 1].literal) lit.text += tokens[++k].text;
    if (extensionsFor(lit.text)) out.literals.push_back(std::move(lit));
  }
}

void scanTemplate(std::string_view text, const std::string& file, SourceScan& out) {
  pugi::xml_document doc;
  // The default parse options drop comments, and the declarations are in them.
  auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
  if (!res) throw std::runtime_error(file + ":" + std::to_string(lineAt(text, res.offset)) + ": " + res.description());
  struct Walker : pugi::xml_tree_walker {
    std::string_view text;
    const std::string* file;
    SourceScan* out;
    bool for_each(pugi::xml_node& n) override {
      // Attributes are reported at the line of their element.
      int line = lineAt(text, n.offset_debug());
      if (n.type() == pugi::node_comment) addDeclarations(n.value(), line, *file, *out);
      for (auto a : n.attributes()) {
        std::string v = a.value();
        if (extensionsFor(v) && !endsWith(v, "/")) out->literals.push_back({v, {*file, line}});
      }
      return true;
    }
  } walker;
  walker.text = text;
  walker.file = &file;
  walker.out = &out;
  doc.traverse(walker);
}

// Judges by the first path segment alone; nullopt means the text is not a resource path. Sound
// kinds match by ending and allow either of two extensions.
std::optional<std::vector<std::string>> extensionsFor(std::string_view path) {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  std::string_view kind = path.substr(0, slash);
  if (kind == "图片") return std::vector<std::string>{".png"};
  if (kind == "预制体" || kind == "XML") return std::vector<std::string>{".xml"};
  if (endsWith(kind, "音效") || endsWith(kind, "配乐") || endsWith(kind, "音乐"))
    return std::vector<std::string>{".ogg", ".wav"};
  return std::nullopt;
}

const std::vector<std::map<std::string, std::string>>& Tables::rows(const std::string& table) {
  // Each table is parsed once. The first root that has the file supplies all its rows; roots are
  // not merged.
  if (auto it = cache_.find(table); it != cache_.end()) return it->second;
  std::u8string rel = u8"XML/";
  // Built as char8_t so that the path is read as UTF-8 whatever the platform's narrow encoding.
  rel += std::u8string(table.begin(), table.end()) + u8".xml";
  for (const auto& root : roots_) {
    std::filesystem::path file = root / std::filesystem::path(rel);
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    pugi::xml_document doc;
    std::string text = ss.str();
    if (!doc.load_buffer(text.data(), text.size()))
      throw std::runtime_error("table " + table + " does not parse");
    std::vector<std::map<std::string, std::string>> rows;
    for (auto c : doc.document_element().children()) {
      if (c.type() != pugi::node_element) continue;
      // A child with attributes is itself a row. One without is a group: its children are the
      // rows, and its element name becomes their 类别 unless they set that attribute themselves.
      if (c.first_attribute()) {
        std::map<std::string, std::string> r;
        for (auto a : c.attributes()) r[a.name()] = a.value();
        rows.push_back(std::move(r));
        continue;
      }
      for (auto g : c.children()) {
        if (g.type() != pugi::node_element || !g.first_attribute()) continue;
        std::map<std::string, std::string> r{{"类别", c.name()}};
        for (auto a : g.attributes()) r[a.name()] = a.value();
        rows.push_back(std::move(r));
      }
    }
    return cache_[table] = std::move(rows);
  }
  throw std::runtime_error("table XML/" + table + ".xml is in no resource root");
}

std::vector<std::string> expand(const std::string& pattern, Tables& tables) {
  // Starts with one empty string so the first piece has something to extend. Each group then
  // multiplies the list: "a{1..2}{x|y}" gives a1x, a1y, a2x, a2y.
  std::vector<std::string> out{""};
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '}') throw std::invalid_argument("unmatched } in \"" + pattern + "\"");
    if (pattern[i] != '{') {
      size_t next = pattern.find_first_of("{}", i);
      std::string piece = pattern.substr(i, next == std::string::npos ? std::string::npos : next - i);
      for (auto& o : out) o += piece;
      i = next == std::string::npos ? pattern.size() : next;
      continue;
    }
    size_t close = pattern.find('}', i);
    if (close == std::string::npos) throw std::invalid_argument("unclosed { in \"" + pattern + "\"");
    auto values = group(pattern.substr(i + 1, close - i - 1), tables);
    std::vector<std::string> grown;
    for (const auto& o : out)
      for (const auto& v : values) grown.push_back(o + v);
    out.swap(grown);
    i = close + 1;
  }
  return out;
}

Plan plan(const SourceScan& scan, Tables& tables) {
  Plan p;
  for (const auto& d : scan.declarations) {
    if (!extensionsFor(d.pattern)) {
      p.problems.push_back(d.at.what() + ": declaration \"" + d.pattern + "\" names no resource kind");
      continue;
    }
    try {
      // Expansion finishes before the first request is added, so a pattern that throws leaves no
      // partial list, and the remaining declarations are still handled.
      for (auto& path : expand(d.pattern, tables)) p.requests.push_back({path, d.at});
    } catch (const std::exception& e) {
      p.problems.push_back(d.at.what() + ": declaration \"" + d.pattern + "\": " + e.what());
    }
  }
  for (const auto& lit : scan.literals) {
    std::string shape = shapeOf(lit.text);
    bool covered = std::any_of(scan.declarations.begin(), scan.declarations.end(), [&](const Declaration& d) {
      return d.at.file == lit.at.file && d.at.line <= lit.at.line && d.at.line >= lit.at.line - 3 &&
             shapeOf(d.pattern).rfind(shape, 0) == 0;
    });
    if (covered) continue;
    if (lit.text.find('{') != std::string::npos) {
      p.problems.push_back(lit.at.what() + ": \"" + lit.text +
                           "\" is a format; say what it expands to in a comment on its line or just above, "
                           "e.g. // resource: " + shape.substr(0, shape.find("{}")) + "{1..3}");
      continue;
    }
    if (endsWith(lit.text, "/")) continue;  // the start of a path finished elsewhere
    p.requests.push_back({lit.text, lit.at});
  }
  return p;
}

}  // namespace rscan
