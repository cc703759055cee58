#pragma once
// The look of the game in one place: the palette, the colours of item categories and of
// value tiers. Screens use the same hex values for text and fills.

#include <string>

#include "raster.h"

namespace art::pal {

inline const Rgba background = Rgba::hex("#16181b");
inline const Rgba card = Rgba::hex("#262a2f");
inline const Rgba raised = Rgba::hex("#30353b");
inline const Rgba text = Rgba::hex("#ece8e1");
inline const Rgba muted = Rgba::hex("#9aa0a6");
inline const Rgba accent = Rgba::hex("#d9a441");
inline const Rgba danger = Rgba::hex("#c94a3b");
inline const Rgba good = Rgba::hex("#5fbf5a");
inline const Rgba line = Rgba::hex("#3b4148");
inline const Rgba shadow = Rgba::hex("#0b0c0ecc");

// Tile colour of an item category: muted, so the emoji stays the brightest thing.
inline Rgba category(const std::string& c) {
  if (c == "消耗品") return Rgba::hex("#4a5a33");  // olive: food and drink
  if (c == "医疗") return Rgba::hex("#6a3434");    // dried blood
  if (c == "稀有品") return Rgba::hex("#4d3b66");  // dusk violet
  if (c == "武器") return Rgba::hex("#6a4228");    // rust
  if (c == "防具") return Rgba::hex("#2f4760");    // slate blue
  if (c == "材料") return Rgba::hex("#5a4d38");    // burlap
  if (c == "载具") return Rgba::hex("#28534e");    // teal
  return raised;
}

constexpr int kTiers = 5;
// Frame colour of value tiers 0..4: worn grey, green, blue, violet, amber.
inline Rgba tier(int t) {
  switch (t) {
    case 0: return Rgba::hex("#7d848c");
    case 1: return Rgba::hex("#5fbf5a");
    case 2: return Rgba::hex("#4f94d4");
    case 3: return Rgba::hex("#a873d9");
    default: return Rgba::hex("#e0ac45");
  }
}

}  // namespace art::pal
