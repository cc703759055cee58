/*
 * Turns a text file of rules into a list and answers which Look belongs to an item or a named
 * entry. load fills the map and rejects the whole file at the first bad line; the lookups then
 * scan the rules in file order, so earlier lines win ties. Each Look carries the text and position
 * of its rule, which lets a caller report where a choice came from.
 */
#include "emoji_map.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Counts bytes that do not continue a UTF-8 character, so "手枪" is 2 and not 6. Byte lengths would
// let a Chinese keyword beat a longer ASCII one.
size_t charCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xc0) != 0x80;
  return n;
}

}  // namespace

EmojiMap EmojiMap::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(gen::utf8(file) + ": emoji map not found");
  EmojiMap map;
  map.file_ = gen::utf8(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // The stream is binary, so CRLF files keep their carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = words(line);
    // Only a leading # makes a comment, which leaves the # in tint=#rrggbb usable.
    if (w.empty() || startsWith(w[0], "#")) continue;
    std::string where = map.file_ + ":" + std::to_string(n) + ": ";
    if (w.size() < 2) throw std::runtime_error(where + "a rule needs a match and an emoji");
    Rule r;
    r.line = n;
    r.look.rule = where + line;
    std::string head = w[0];
    // A known prefix moves into kind: "索引:12" becomes kind 索引 with match 12. Without one, kind
    // stays empty and the rule is a keyword rule.
    for (const char* kind : {"索引", "类别", "卡牌", "图标"}) {
      std::string prefix = std::string(kind) + ":";
      if (startsWith(head, prefix)) {
        r.kind = kind;
        head = head.substr(prefix.size());
      }
    }
    if (r.kind.empty()) {
      auto at = head.find('@');
      if (at != std::string::npos) {
        // "刀@武器" matches 刀 only in category 武器. Prefixed rules skip this split and keep any @ in
        // their match.
        r.category = head.substr(at + 1);
        head = head.substr(0, at);
      }
    }
    if (head.empty()) throw std::runtime_error(where + "empty match");
    r.match = head;
    r.look.emoji = w[1];
    for (size_t i = 2; i < w.size(); ++i) {
      const std::string& o = w[i];
      try {
        if (o == "gray") r.look.gray = true;
        else if (o == "flip") r.look.flip = true;
        else if (startsWith(o, "tint=")) r.look.tint = Rgba::hex(o.substr(5));
        else if (startsWith(o, "badge=")) r.look.badge = o.substr(6);
        else if (startsWith(o, "scale=")) r.look.scale = std::stof(o.substr(6));
        else if (startsWith(o, "wide=")) r.look.wide = std::stof(o.substr(5));
        else if (startsWith(o, "crowd=")) {
          std::istringstream list(o.substr(6));
          // Empty parts are dropped, so "A,,B" yields two figures.
          for (std::string e; std::getline(list, e, ',');)
            if (!e.empty()) r.look.crowd.push_back(e);
        }
        else throw std::invalid_argument("unknown option");
      } catch (const std::exception&) {
        // Unknown options, bad colours and bad numbers all end here, so each gets the file and
        // line.
        throw std::runtime_error(where + "bad option \"" + o + "\" (gray, flip, tint=#rrggbb, badge=EMOJI, scale=N, wide=N, crowd=A,B)");
      }
    }
    map.rules_.push_back(std::move(r));
  }
  return map;
}

Look EmojiMap::forItem(const gen::Item& item, bool* fallback) const {
  if (fallback) *fallback = false;
  // Keys compare as text, so a rule must write them without leading zeros.
  std::string key = std::to_string(item.key);
  for (const auto& r : rules_)
    if (r.kind == "索引" && r.match == key) return r.look;
  const Rule* best = nullptr;
  for (const auto& r : rules_) {
    if (!r.kind.empty() || (!r.category.empty() && r.category != item.category)) continue;
    if (item.name.find(r.match) == std::string::npos) continue;
    // Strictly greater keeps the earlier rule when lengths are equal.
    if (!best || charCount(r.match) > charCount(best->match)) best = &r;
  }
  if (best) return best->look;
  // Set before the category search, so a category default counts as a fallback as well as the
  // crate.
  if (fallback) *fallback = true;
  for (const auto& r : rules_)
    if (r.kind == "类别" && r.match == item.category) return r.look;
  Look crate;
  crate.emoji = "📦";
  crate.rule = "built-in fallback";
  return crate;
}

Look EmojiMap::named(const std::string& kind, const std::string& name) const {
  for (const auto& r : rules_)
    if (r.kind == kind && r.match == name) return r.look;
  throw std::runtime_error(file_ + ": no rule \"" + kind + ":" + name + "\"");
}

std::vector<std::string> EmojiMap::allSequences() const {
  // The crate comes first because forItem can return it without any rule. Repeats are kept.
  std::vector<std::string> out{"📦"};
  for (const auto& r : rules_) {
    out.push_back(r.look.emoji);
    if (!r.look.badge.empty()) out.push_back(r.look.badge);
    out.insert(out.end(), r.look.crowd.begin(), r.look.crowd.end());
  }
  return out;
}

}  // namespace art
