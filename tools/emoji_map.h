#pragma once
// Which emoji draws which item, card or icon, read from tools/emoji.map (see its header).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "item_table.h"
#include "raster.h"

namespace art {

struct Look {
  std::string emoji;
  bool gray = false;          // drained of colour and tinted like gunmetal
  std::optional<Rgba> tint;   // multiplied over the emoji
  bool flip = false;          // mirrored left-right
  std::string badge;          // a second, small emoji in the lower-right corner
  std::vector<std::string> crowd;  // more figures for scenes that show several
  float scale = 1;
  float wide = 1;             // stretched sideways (a rifle is a longer pistol)
  std::string rule;           // the map line that chose it, for diagnostics
};

class EmojiMap {
 public:
  // Throws naming file and line on a malformed rule.
  static EmojiMap load(const std::filesystem::path& file);

  // Key rule, else the longest keyword in the name (the earlier line on a tie), else the
  // category default, else the generic crate. `fallback` is set when no key or keyword matched.
  Look forItem(const gen::Item& item, bool* fallback = nullptr) const;
  // A "卡牌:" or "图标:" entry; throws when the map has none.
  Look named(const std::string& kind, const std::string& name) const;

  // Every emoji sequence the map can ask for (rules and badges), to render up front.
  std::vector<std::string> allSequences() const;

 private:
  struct Rule {
    std::string kind;      // "", "索引", "类别", "卡牌", "图标"
    std::string match;     // keyword, key, category or name
    std::string category;  // keyword rules only: restrict to this category
    Look look;
    int line = 0;
  };
  std::vector<Rule> rules_;
  std::string file_;
};

}  // namespace art
