#pragma once
// The painters: every generated picture is one of these. Emoji come in already rendered
// (see Glyphs), so painting needs no font and can run on any thread.

#include <string>
#include <vector>

#include "emoji_map.h"
#include "raster.h"

namespace art {

// An emoji with its look applied (gray, tint, flip).
Canvas styled(const Look& look, const Canvas& glyph);

struct Motif {
  Canvas main;              // styled emoji
  const Canvas* badge = nullptr;
  std::vector<Canvas> crowd;  // styled like `main`; `main` alone when the look names none
  float scale = 1;
};

// Item picture: emoji on a rounded tile of the category colour, framed in the tier colour.
constexpr int kItemSize = 160;
Canvas itemTile(const Motif& m, const std::string& category, int tier, uint32_t seed);

// Scenes of the cards inside a location, by card name ("柜子", "室内僵尸", ...).
constexpr int kCardSize = 300;
Canvas cardArt(const Motif& m, const std::string& card, uint32_t seed);

// Wide backgrounds of the location list: a building, a horde, a horde with its lord, a
// vehicle. Art sits to the right; the left stays dark for the card's text.
constexpr int kBannerW = 960, kBannerH = 300;
enum class Banner { Building, Horde, HordeLord, Vehicle, Survivors };
Canvas banner(const Motif& m, Banner kind, uint32_t seed);

// A small interface icon: the emoji with a soft shadow on transparent ground.
constexpr int kIconSize = 96;
Canvas icon(const Motif& m);

// The application icon.
Canvas appIcon(const Motif& m, const Canvas& zombie, int size, bool maskable = false);

}  // namespace art
