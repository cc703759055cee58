/*
 * Turns Chinese source text into the current language by way of a parsed .mo catalogue. Parsing
 * first fills a map of exact entries, then builds patterns from those with placeholders, so a
 * lookup can go from the cheapest test to the loosest: exact text, pattern, list of names. Pattern
 * matching and line translation call each other, with a depth count to end the recursion. The
 * process-wide language and catalogue sit behind one mutex, while a separate atomic counter tells
 * callers that either has changed. Translating holds the lock just long enough to take a shared
 * reference to the catalogue.
 */
#include "platform/base/locale.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/base/utf8.h"

namespace plat {

namespace {

// The third character has to end the language part, so "en", "EN-us" and "en.UTF-8" pass while
// "eng" does not.
bool startsWithEnglish(std::string_view v) {
  return v.size() >= 2 && (v[0] == 'e' || v[0] == 'E') && (v[1] == 'n' || v[1] == 'N') &&
         (v.size() == 2 || v[2] == '_' || v[2] == '-' || v[2] == '.' || v[2] == '@');
}

// Depths 0, 1 and 2 may try patterns; at depth 3 a piece gets just the exact lookup and the list
// split, which ends the recursion.
constexpr int kMaxDepth = 3;  // a piece of a pattern may itself be a filled pattern, this deep

// Full-width punctuation such as "：" and "，" lies outside these ranges, so text whose words are
// translated but whose punctuation is not counts as fully translated.
bool cjkChar(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FA1F);
}

std::size_t cjkCount(std::string_view s) {
  std::size_t n = 0;
  for (char32_t c : utf8::decode(s)) n += cjkChar(c);
  return n;
}

}  // namespace

std::optional<Language> parseLanguage(std::string_view code) {
  if (code == "zh") return Language::Chinese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

const char* languageCode(Language l) { return l == Language::English ? "en" : "zh"; }

Language languageFromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string_view s(v);
    // Without a colon, find gives npos and substr keeps the whole value.
    s = s.substr(0, s.find(':'));
    return startsWithEnglish(s) ? Language::English : Language::Chinese;
  }
  return Language::Chinese;
}

Language languageFromList(const std::vector<std::string>& preferred) {
  for (const auto& p : preferred)
    if (!p.empty()) return startsWithEnglish(p) ? Language::English : Language::Chinese;
  return Language::Chinese;
}

// ---- the .mo reader ----

Catalogue Catalogue::fromMo(std::string_view b) {
  // Throws, so the code after a failed check never runs.
  auto fail = [](const std::string& what) { throw std::runtime_error("catalogue: " + what); };
  if (b.size() < 28) fail("too short to be a compiled catalogue");
  // Copies the bytes because a table may start at an unaligned offset. It checks no bounds: the
  // size test above covers the header, and word() checks the rest.
  auto raw = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  // Read in the machine's own byte order: which of the two values appears tells whether every
  // later word needs its bytes swapped.
  const std::uint32_t magic = raw(0);
  bool swap;
  if (magic == 0x950412deu) swap = false;
  else if (magic == 0xde120495u) swap = true;
  else fail("not a compiled gettext catalogue (bad magic number)");
  auto word = [&](std::size_t at) -> std::uint32_t {
    if (at + 4 > b.size()) fail("a table runs past the end of the file");
    std::uint32_t v = raw(at);
    return swap ? __builtin_bswap32(v) : v;
  };
  if ((word(4) >> 16) > 1) fail("unknown format revision " + std::to_string(word(4)));
  const std::uint32_t n = word(8), originals = word(12), translations = word(16);
  // Each string needs two 8-byte table entries, one for the original and one for the translation,
  // so a 160-byte file can hold at most 10. This refuses an absurd count before the loop starts.
  if (n > b.size() / 16) fail("more strings than the file can hold");
  auto string = [&](std::uint32_t table, std::uint32_t i) -> std::string_view {
    const std::uint64_t at = static_cast<std::uint64_t>(table) + 8ull * i;
    const std::uint32_t len = word(static_cast<std::size_t>(at)), off = word(static_cast<std::size_t>(at + 4));
    // The sum is made in 64 bits so that it cannot wrap. Using >= also demands room for the
    // terminating zero: a string at 100 of length 5 needs a file of at least 106 bytes.
    if (static_cast<std::uint64_t>(off) + len >= b.size()) fail("a string runs past the end of the file");
    return b.substr(off, len);
  };
  Catalogue c;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string_view id = string(originals, i), str = string(translations, i);
    if (id.empty()) continue;  // the header
    id = id.substr(0, id.find('\0'));      // a plural entry: its singular
    str = str.substr(0, str.find('\0'));
    // An untranslated entry is left out, so looking it up finds nothing and the source text is
    // shown instead of a blank.
    if (str.empty() || !utf8::isValid(id) || !utf8::isValid(str)) continue;
    c.entries_.emplace(std::string(id), std::string(str));
  }
  // Entries with placeholders also match texts already filled in.
  for (const auto& [entry, value] : c.entries_) {
    // "制作时间：{0}h" in the kitchen's context fills in as the kitchen's, never as a workbench's.
    const std::size_t cut = entry.find('\x04');
    // The pattern is cut from the source part alone; the context goes to its own field and is
    // compared separately.
    const std::string_view key = cut == std::string::npos ? std::string_view(entry) : std::string_view(entry).substr(cut + 1);
    if (key.find('{') == std::string::npos) continue;
    Pattern p;
    if (cut != std::string::npos) p.context = entry.substr(0, cut);
    bool ok = true, foreign = false;
    std::string lit;
    for (std::size_t i = 0; i < key.size() && ok;) {
      // Only a brace followed by a digit can open a placeholder. If anything but digits comes
      // before the closing brace, as in "{0x}", the brace is kept as literal text.
      if (key[i] == '{' && i + 2 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '9') {
        std::size_t close = key.find('}', i);
        int arg = 0;
        for (std::size_t j = i + 1; close != std::string::npos && j < close; ++j)
          if (key[j] < '0' || key[j] > '9') close = std::string::npos;
          else arg = arg * 10 + (key[j] - '0');
        if (close == std::string::npos) { lit += key[i++]; continue; }
        if (!lit.empty()) p.pieces.push_back({std::move(lit), -1});
        lit.clear();
        // Two placeholders side by side cannot be told apart.
        if (!p.pieces.empty() && p.pieces.back().arg >= 0) ok = false;
        p.pieces.push_back({{}, arg});
        i = close + 1;
      } else {
        // A byte of 0x80 or above means non-ASCII literal text. A pattern needs at least one such
        // byte to be kept, which drops "{0}h".
        if (static_cast<unsigned char>(key[i]) >= 0x80) foreign = true;
        lit += key[i++];
      }
    }
    if (!lit.empty()) p.pieces.push_back({std::move(lit), -1});
    if (!ok || !foreign) continue;  // "{0}" or "x{0}": would match anything
    for (const auto& piece : p.pieces) p.literal += piece.text.size();
    p.lead = p.pieces.front().arg < 0 ? p.pieces.front().text.size() : 0;
    // Points into the map instead of copying. Values in an unordered_map stay where they are when
    // it rehashes or is moved, and the map gets no more entries once this pass starts.
    p.translation = &value;
    c.patterns_.push_back(std::move(p));
  }
  // The most telling first: a longer literal opening the text, then more literal text.
  std::sort(c.patterns_.begin(), c.patterns_.end(), [](const Pattern& a, const Pattern& b) {
    // "消耗：10{0}" opens with 11 literal bytes and "消耗：{0}食材" with 9, so the first is tried earlier
    // although the second has more literal text in all, 15 bytes.
    return a.lead != b.lead ? a.lead > b.lead : a.literal > b.literal;
  });
  return c;
}

// With a context this looks up that context's entry alone; falling back to the plain entry is left
// to the callers. The pointer leads into entries_ and lives no longer than the catalogue does.
const std::string* Catalogue::find(std::string_view source, std::string_view context) const {
  std::string key;
  if (!context.empty()) {
    key.reserve(context.size() + 1 + source.size());
    key.append(context).push_back('\x04');
  }
  key.append(source);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::optional<std::string> Catalogue::matchPatterns(std::string_view line, int depth, std::string_view context) const {
  // Several patterns may fit ("消耗：{0}食材" and "消耗：10{0}" both fit "消耗：10优质食材"): the
  // one that leaves the least Chinese behind wins, then the one sorted first.
  std::optional<std::string> best;
  // CJK characters left in the best result so far; it means nothing until best is set.
  std::size_t bestLeft = 0;
  for (const Pattern& p : patterns_) {
    // A line shorter than the literal text cannot match. Contexts must be equal, so a call without
    // one never sees a pattern that belongs to a context.
    if (p.literal > line.size() || p.context != context) continue;
    // One slot for each piece, literals included, so that args[k] belongs to pieces[k]. For
    // "获得{0}×{1}" on "获得木头×3", slot 1 gets "木头" and slot 3 gets "3".
    std::vector<std::string_view> args(p.pieces.size());
    // Each placeholder takes the shortest non-empty run up to the next literal that lets the
    // rest match.
    auto match = [&](auto& self, std::size_t k, std::size_t at) -> bool {
      if (k == p.pieces.size()) return at == line.size();
      const Piece& piece = p.pieces[k];
      if (piece.arg < 0) {
        if (line.substr(at, piece.text.size()) != piece.text) return false;
        return self(self, k + 1, at + piece.text.size());
      }
      // A filled-in value never holds a line break: a text of several lines is matched line by
      // line, so "生命：{0}" cannot swallow the lines after it.
      const std::size_t end = std::min(line.size(), line.find('\n', at));
      // A placeholder at the very end has no literal to stop at: it takes the whole rest, which
      // must be non-empty and free of line breaks.
      if (k + 1 == p.pieces.size()) {
        if (at >= line.size() || end != line.size()) return false;
        args[k] = line.substr(at);
        return true;
      }
      // Between two literals a value may be empty ("收获：。", nothing picked up).
      const std::string& next = p.pieces[k + 1].text;
      // The next piece is a non-empty literal, since fromMo drops patterns with adjacent
      // placeholders. A placeholder that opens the pattern starts its search one byte on and so
      // cannot be empty. When the rest fails to match, the next occurrence of the literal is
      // tried.
      for (std::size_t f = line.find(next, k == 0 ? at + 1 : at); f != std::string_view::npos && f <= end;
           f = line.find(next, f + 1)) {
        args[k] = line.substr(at, f - at);
        if (self(self, k + 1, f)) return true;
      }
      return false;
    };
    if (!match(match, 0, 0)) continue;
    std::vector<std::pair<int, std::string>> filled;
    for (std::size_t k = 0; k < p.pieces.size(); ++k)
      if (p.pieces[k].arg >= 0) filled.emplace_back(p.pieces[k].arg, translateLine(args[k], depth + 1));
    std::string out;
    const std::string& t = *p.translation;
    // Placeholders are filled by index, so a translation may reorder or repeat them. One whose
    // index the source pattern lacks is copied out as it stands.
    for (std::size_t i = 0; i < t.size();) {
      if (t[i] == '{') {
        std::size_t close = t.find('}', i);
        if (close != std::string::npos && close > i + 1) {
          int arg = -1;
          bool digits = true;
          for (std::size_t j = i + 1; j < close; ++j) digits = digits && t[j] >= '0' && t[j] <= '9';
          if (digits) arg = std::atoi(std::string(t.substr(i + 1, close - i - 1)).c_str());
          auto f = std::find_if(filled.begin(), filled.end(), [&](const auto& a) { return a.first == arg; });
          if (f != filled.end()) {
            out += f->second;
            i = close + 1;
            continue;
          }
        }
      }
      out += t[i++];
    }
    const std::size_t left = cjkCount(out);
    // Strictly less, so on a tie the pattern sorted earlier stays. For "消耗：10优质食材", if only "优质"
    // has an entry of its own, "消耗：10{0}" leaves four characters behind; "消耗：{0}食材" then passes
    // "10优质" on, leaves none and wins.
    if (!best || left < bestLeft) {
      best = std::move(out);
      bestLeft = left;
      if (left == 0) break;  // nothing later can beat it
    }
  }
  return best;
}

// Tries the context's own entry and patterns first, then the plain ones, then the list split. The
// last step hands back the line itself when it knows no name, so this always yields a text.
std::string Catalogue::translateLine(std::string_view line, int depth, std::string_view context) const {
  if (line.empty()) return {};
  if (!context.empty()) {
    if (const std::string* t = find(line, context)) return *t;
    if (depth < kMaxDepth)
      if (auto m = matchPatterns(line, depth, context)) return *m;
  }
  if (const std::string* t = find(line)) return *t;
  if (depth < kMaxDepth)
    if (auto m = matchPatterns(line, depth)) return *m;
  return translateList(line);
}

// A list the game strings together from table names: "木头*3,铁钉*2", "木头×3", "甲、乙".
// Each name found whole is translated; separators and counts stay.
std::string Catalogue::translateList(std::string_view line) const {
  static constexpr std::string_view kSeparators[] = {",", "，", "、", "*", "×"};
  std::string out;
  bool changed = false;
  // Start of the name not yet written out; flush handles the bytes from here up to the separator
  // just found.
  std::size_t from = 0;
  static const std::string kJoiner = utf8::encode(std::u32string(1, utf8::kWordJoiner));
  auto flush = [&](std::size_t to) {
    std::string_view glued = line.substr(from, to - from);
    // A name kept on one line has word joiners between its characters: looked up without them,
    // its translation is kept on one line the same way, and stays joined to its neighbours.
    const std::string bare = utf8::withoutJoiners(glued);
    std::string_view word = bare;
    // "2武器零件": a count run into the name.
    std::size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
    std::string t;
    // The whole word is tried before its leading digits are split off, so an entry that itself
    // begins with a number wins. A bare count such as "3" has nothing after its digits and is
    // copied through.
    if (const std::string* w = word.empty() ? nullptr : find(word)) {
      t = *w;
    } else if (const std::string* n = digits > 0 && digits < word.size() ? find(word.substr(digits)) : nullptr) {
      t = std::string(word.substr(0, digits)) + " " + *n;
    } else {
      out += glued;
      return;
    }
    changed = true;
    // Equal sizes mean there were no joiners to remove, so the translation may break across lines
    // normally.
    if (bare.size() == glued.size()) {
      out += t;
      return;
    }
    if (glued.substr(0, kJoiner.size()) == kJoiner) out += kJoiner;
    out += utf8::unbreakable(t);
    if (glued.size() >= kJoiner.size() && glued.substr(glued.size() - kJoiner.size()) == kJoiner) out += kJoiner;
  };
  // Stepping byte by byte is fine in UTF-8: a separator's bytes cannot match starting in the
  // middle of another character.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t len = 0;
    for (std::string_view sep : kSeparators)
      if (line.substr(i, sep.size()) == sep) len = sep.size();
    if (len == 0) {
      ++i;
      continue;
    }
    flush(i);
    // Chinese breaks a line anywhere; English only at a space, so a comma gets one.
    const std::string_view sep = line.substr(i, len);
    // With entries for both names, "木头*3,铁钉*2" becomes "Wood*3, Nail*2": commas gain a space,
    // while the multiplication signs stay as they are.
    out += sep == "," || sep == "，" || sep == "、" ? std::string_view(", ") : sep;
    i += len;
    from = i;
  }
  flush(line.size());
  // If no name was found the original line is returned, so its commas are not rewritten either.
  return changed ? out : std::string(line);
}

std::string Catalogue::translate(std::string_view source, std::string_view context) const {
  if (!context.empty())
    if (const std::string* t = find(source, context)) return *t;
  if (source.find('\n') == std::string_view::npos) return translateLine(source, 0, context);
  // A text of several lines is first tried whole, since an entry or a pattern's literal may itself
  // contain line breaks. Splitting first would keep such entries from ever matching.
  if (const std::string* t = find(source)) return *t;
  if (auto m = matchPatterns(source, 0)) return *m;
  std::string out;
  for (std::size_t at = 0;;) {
    std::size_t nl = source.find('\n', at);
    // The context goes along to each line. A blank line gives an empty string, so the number of
    // line breaks is kept.
    out += translateLine(source.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at), 0, context);
    if (nl == std::string_view::npos) break;
    out += '\n';
    at = nl + 1;
  }
  return out;
}

// ---- the current language ----

namespace {

// The mutex guards language and catalogue; generation is atomic so that it can be polled without
// the lock.
struct State {
  std::mutex mutex;
  Language language = Language::Chinese;
  std::shared_ptr<const Catalogue> catalogue;
  std::atomic<std::uint64_t> generation{0};
};

State& state() {
  static State s;
  return s;
}

}  // namespace

Language Locale::language() {
  std::lock_guard lock(state().mutex);
  return state().language;
}

void Locale::setLanguage(Language l) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.language == l) return;
    s.language = l;
  }
  // Raised after the new value is in place, so whoever sees the new number also reads the new
  // language. Setting the same language again returns early and triggers no new layout.
  ++s.generation;
}

void Locale::setCatalogue(Catalogue c) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    // Replaces the pointer, not the object: a translate() still running on another thread keeps
    // the old catalogue alive until it is done.
    s.catalogue = std::make_shared<const Catalogue>(std::move(c));
  }
  ++s.generation;
}

// The pointer carries no ownership; use it only while no other catalogue is being set.
const Catalogue* Locale::catalogue() {
  std::lock_guard lock(state().mutex);
  return state().catalogue.get();
}

std::uint64_t Locale::generation() { return state().generation.load(); }

std::string Locale::translate(std::string_view source, std::string_view context) {
  std::shared_ptr<const Catalogue> c;
  {
    std::lock_guard lock(state().mutex);
    if (state().language == Language::Chinese) return std::string(source);
    // Taking a reference here lets the translation itself run without the lock.
    c = state().catalogue;
  }
  return c ? c->translate(source, context) : std::string(source);
}

bool hasCjk(std::string_view s) { return cjkCount(s) > 0; }

}  // namespace plat
