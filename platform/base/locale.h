#pragma once
// The language the game speaks and the catalogue it reads its translations from.
//
// Texts are written in Chinese everywhere (code, templates, tables, saves); a label looks its
// text up here when it is drawn, so what the game stores never depends on the language. The
// catalogue is a compiled gettext file (.mo), read by the small reader below so the browser
// build reads the very same file. A text is found
//   1. whole ("开始" -> "Start"), with a context when one Chinese text needs two translations;
//   2. as a filled-in pattern: an entry with {0}, {1}… matches "获得木头×3" against
//      "获得{0}×{1}", and its translation is filled with the pieces, each looked up again;
//   3. line by line, when a text is several such lines joined with "\n";
//   4. as a list of names the game strung together ("木头*3,铁钉*2"), name by name.
// Whatever is not found stays as written, so a missing translation shows the Chinese text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

enum class Language { Chinese, English };

// "zh" / "en"; nothing for any other word.
std::optional<Language> parseLanguage(std::string_view code);
const char* languageCode(Language l);
// The system's choice: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not
// empty (LANGUAGE may list several, "en_GB:fr"; its first entry counts). English for "en…",
// Chinese for anything else and when none is set.
Language languageFromEnvironment();
// The same rule for a browser's list of preferred languages (navigator.languages).
Language languageFromList(const std::vector<std::string>& preferred);

class Catalogue {
 public:
  // Reads a compiled catalogue (GNU .mo, either byte order). Throws std::runtime_error naming
  // what is wrong for anything that is not one.
  static Catalogue fromMo(std::string_view bytes);

  // The translation of `source` in `context` (empty: none), or nothing.
  const std::string* find(std::string_view source, std::string_view context = {}) const;
  // Whole text, then pattern, then line by line (see above); `source` itself when nothing fits.
  std::string translate(std::string_view source, std::string_view context = {}) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Piece {
    std::string text;  // a literal run, or empty for a placeholder
    int arg = -1;      // the placeholder's index
  };
  struct Pattern {
    std::vector<Piece> pieces;
    std::size_t literal = 0;  // bytes of literal text
    std::size_t lead = 0;     // bytes of the literal the pattern opens with
    const std::string* translation = nullptr;
    std::string context;  // empty: any text; else only a label of that context
  };
  std::string translateLine(std::string_view line, int depth, std::string_view context = {}) const;
  std::string translateList(std::string_view line) const;
  std::optional<std::string> matchPatterns(std::string_view line, int depth, std::string_view context = {}) const;

  std::unordered_map<std::string, std::string> entries_;  // key: context "\x04" source, or source
  std::vector<Pattern> patterns_;
};

// The game's current language and catalogue. Chinese needs none; English uses the one given.
class Locale {
 public:
  static Language language();
  // Bumps generation(), so labels lay out their texts again.
  static void setLanguage(Language l);
  static void setCatalogue(Catalogue c);
  static const Catalogue* catalogue();
  static std::uint64_t generation();

  // `source` as the current language shows it.
  static std::string translate(std::string_view source, std::string_view context = {});
};

// Chinese, Japanese or Korean ideographs and kana: what an English screen must not show
// (except in names the game keeps as they are).
bool hasCjk(std::string_view utf8);

}  // namespace plat
