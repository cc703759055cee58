/*
 * Paints the stretchable interface pictures in memory and returns each with its four border
 * widths. A builder layers fills on a new canvas from back to front: the body, or a lip with the
 * face over it, then shading, highlight and rim. All builders but the one for bars end in
 * wearCorners, which has to come last because it copies the finished picture before roughening it.
 * frames() fixes the order, sizes and seeds, and nineSidecarText turns the borders into text for
 * the file stored beside the picture. Nothing here writes to disk.
 */
#include "art_frames.h"

#include "palette.h"

namespace art {
namespace {

const Rgba kBlack{0, 0, 0, 1};
const Rgba kWhite{1, 1, 1, 1};

struct Face {
  Rgba top, bottom, lip, rim;
  float radius;
  float lipHeight;  // a darker band under the face makes a button look pressable
};

// Scuffs only in the four corners: the corners are drawn 1:1, while edges and middle are
// stretched and would smear any texture into streaks.
void wearCorners(NineSlice& n, uint32_t seed) {
  // Wear and grain cover this whole copy, and only pixels lying in both a border column and a
  // border row go back into the frame. At width 120 with borders of 32, the border columns are 0
  // to 31 and 88 to 119.
  Canvas worn = n.image;
  Sdf all = roundedBox(0, 0, static_cast<float>(worn.width()), static_cast<float>(worn.height()), 0);
  worn.wear(all, 0.5f, seed);
  worn.grain(0.025f, seed + 1);
  for (int y = 0; y < worn.height(); ++y)
    for (int x = 0; x < worn.width(); ++x) {
      bool cx = x < n.left || x >= worn.width() - n.right;
      bool cy = y < n.top || y >= worn.height() - n.bottom;
      if (cx && cy) n.image.at(x, y) = worn.at(x, y);
    }
}

NineSlice raisedFrame(const std::string& path, int w, int h, const Face& f, int border, uint32_t seed) {
  // The bottom border grows by the lip, so the lip stays in the unscaled strip: border 36 with lip
  // 8 gives 44 at the bottom and 36 on the other sides.
  NineSlice n{path, Canvas(w, h), border, border, border, border + static_cast<int>(f.lipHeight)};
  Canvas& c = n.image;
  float W = static_cast<float>(w), H = static_cast<float>(h);
  Sdf outer = roundedBox(0, 0, W, H, f.radius);
  // The face ends lipHeight above the bottom, so the lip colour filled first shows below it: 112
  // of 120 pixels at lip 8. With lipHeight 0 both shapes coincide and Face::lip is not used.
  Sdf face = roundedBox(0, 0, W, H - f.lipHeight, f.radius);
  if (f.lipHeight > 0) c.fill(outer, f.lip);
  c.fill(face, vertical(0, f.top, H - f.lipHeight, f.bottom));
  c.fill(ring(inset(face, 3), 2), vertical(0, kWhite.withAlpha(0.16f), H * 0.45f, kWhite.withAlpha(0)));
  c.fill(ring(inset(outer, 1), 2), f.rim);
  wearCorners(n, seed);
  return n;
}

NineSlice panelFrame(const std::string& path, bool accentTop, uint32_t seed) {
  const int S = 160, B = 48;
  NineSlice n{path, Canvas(S, S), B, B, B, B};
  Canvas& c = n.image;
  Sdf body = roundedBox(0, 0, S, S, 36);
  c.fill(body, vertical(0, Rgba::hex("#22262b"), S, Rgba::hex("#1a1c20")));
  c.fill(ring(inset(body, 4), 2), vertical(0, kWhite.withAlpha(0.07f), S * 0.4f, kWhite.withAlpha(0)));
  c.fill(ring(inset(body, 1.5f), 3), pal::raised.lighter(0.06f));
  // The strip runs from x 40 to 120, reaching 8 pixels into each 48-pixel corner. Its rounded ends
  // therefore keep their shape while the part between them stretches.
  if (accentTop) c.fill(roundedBox(B - 8, 7, S - 2 * (B - 8), 4, 2), pal::accent, 0.9f);
  wearCorners(n, seed);
  return n;
}

NineSlice inputFrame(uint32_t seed) {
  const int S = 120, B = 32;
  NineSlice n{"图片/框/输入框", Canvas(S, S), B, B, B, B};
  Canvas& c = n.image;
  Sdf body = roundedBox(0, 0, S, S, 24);
  c.fill(body, Rgba::hex("#111316"));
  // The shadow fades out by y 14, well within the 32-pixel top border, so its depth stays the same
  // however tall the field becomes.
  c.fill(inset(body, 2), vertical(2, kBlack.withAlpha(0.5f), 14, kBlack.withAlpha(0)));
  c.fill(ring(inset(body, 1), 2), pal::line);
  wearCorners(n, seed);
  return n;
}

NineSlice bar(const std::string& path, bool track) {
  // The corner radius equals the border, so the round ends lie wholly in the corners. Of the 36
  // rows, 4 are left to stretch.
  const int W = 64, H = 36, B = 16;
  NineSlice n{path, Canvas(W, H), B, B, B, B};
  Canvas& c = n.image;
  Sdf body = roundedBox(0, 0, W, H, B);
  if (track) {
    c.fill(body, Rgba::hex("#0e0f11"));
    c.fill(inset(body, 1), vertical(0, kBlack.withAlpha(0.6f), 12, kBlack.withAlpha(0)));
    c.fill(ring(inset(body, 0.75f), 1.5f), Rgba::hex("#2c3136"));
  } else {
    // Near white so the image tint gives each gauge its colour.
    c.fill(inset(body, 3), vertical(3, Rgba::hex("#fbf8f2"), H - 3, Rgba::hex("#bdb7ad")));
    c.fill(roundedBox(8, 6, W - 16, 5, 2.5f), kWhite.withAlpha(0.45f));
  }
  return n;
}

NineSlice tab(const std::string& path, bool selected, uint32_t seed) {
  const int W = 96, H = 96, B = 28;
  NineSlice n{path, Canvas(W, H), B, B, B, B};
  Canvas& c = n.image;
  Sdf body = roundedBox(0, 0, W, H, 22);
  if (selected) {
    c.fill(body, vertical(0, pal::raised.lighter(0.08f), H, pal::raised));
    // Rows 87 to 92 lie inside the bottom border, which starts at 68, so the underline keeps its
    // thickness when the tab grows.
    c.fill(roundedBox(B - 6, H - 9, W - 2 * (B - 6), 5, 2.5f), pal::accent);
    c.fill(ring(inset(body, 1), 2), pal::accent.withAlpha(0.7f));
  } else {
    c.fill(body, pal::card);
    c.fill(ring(inset(body, 1), 2), pal::line);
  }
  wearCorners(n, seed);
  return n;
}

NineSlice backpackTile(bool selected, uint32_t seed) {
  const int S = 200, B = 44;
  NineSlice n{selected ? "图片/背包/选中格子" : "图片/背包/未选中格子", Canvas(S, S), B, B, B, B};
  Canvas& c = n.image;
  Sdf body = roundedBox(0, 0, S, S, 28);
  c.fill(body, vertical(0, Rgba::hex("#262a2f"), S, Rgba::hex("#1d2024")));
  c.fill(inset(body, 3), vertical(3, kBlack.withAlpha(0.35f), 22, kBlack.withAlpha(0)));
  if (selected) {
    c.fill(ring(inset(body, 8), 14), pal::accent.withAlpha(0.10f));
    c.fill(ring(inset(body, 2.5f), 5), vertical(0, pal::accent.lighter(0.25f), S, pal::accent.darker(0.2f)));
  } else {
    c.fill(ring(inset(body, 1.25f), 2.5f), pal::line);
  }
  wearCorners(n, seed);
  return n;
}

}  // namespace

// Every worn frame has its own seed, 1 to 14, so no two share a scuff pattern. Give a new frame an
// unused seed, and leave the others alone to keep their look.
std::vector<NineSlice> frames() {
  std::vector<NineSlice> out;
  const Face card{pal::card.lighter(0.03f), pal::card.darker(0.08f), {}, pal::line, 26, 0};
  out.push_back(raisedFrame("图片/框/卡牌", 120, 120, card, 32, 1));
  out.push_back(panelFrame("图片/框/面板", false, 2));
  out.push_back(panelFrame("图片/框/弹窗", true, 3));
  const Rgba a = pal::accent;
  out.push_back(raisedFrame("图片/框/按钮", 120, 120, {a.lighter(0.12f), a.darker(0.08f), a.darker(0.45f), a.darker(0.55f), 28, 8}, 36, 4));
  const Rgba r = pal::raised;
  out.push_back(raisedFrame("图片/框/按钮_次", 120, 120, {r.lighter(0.08f), r, r.darker(0.45f), Rgba::hex("#474d55"), 28, 8}, 36, 5));
  const Rgba d = pal::danger;
  out.push_back(raisedFrame("图片/框/按钮_危险", 120, 120, {d.lighter(0.08f), d.darker(0.08f), d.darker(0.5f), d.darker(0.55f), 28, 8}, 36, 6));
  const Rgba g = pal::good;
  out.push_back(raisedFrame("图片/框/按钮_好", 120, 120, {g.lighter(0.05f), g.darker(0.12f), g.darker(0.5f), g.darker(0.55f), 28, 8}, 36, 7));
  const Rgba m = Rgba::hex("#3a3e44");
  out.push_back(raisedFrame("图片/框/按钮_禁用", 120, 120, {m, m.darker(0.1f), m.darker(0.4f), m.darker(0.3f), 28, 8}, 36, 8));
  out.push_back(inputFrame(9));
  out.push_back(bar("图片/框/进度条底", true));
  out.push_back(bar("图片/框/进度条", false));
  out.push_back(tab("图片/框/页签", false, 10));
  out.push_back(tab("图片/框/页签_选中", true, 11));
  const Face tag{pal::raised, pal::raised.darker(0.1f), {}, Rgba::hex("#474d55"), 24, 0};
  // At 48 pixels high, borders of 23 leave 2 rows to stretch; 24 would leave none.
  out.push_back(raisedFrame("图片/框/标签", 80, 48, tag, 23, 12));
  out.push_back(backpackTile(false, 13));
  out.push_back(backpackTile(true, 14));
  return out;
}

std::string nineSidecarText(const NineSlice& n) {
  // The order is that of the struct's fields; a button with border 36 and lip 8 gives "36 36 36
  // 44".
  return std::to_string(n.left) + " " + std::to_string(n.top) + " " + std::to_string(n.right) + " " +
         std::to_string(n.bottom) + "\n";
}

}  // namespace art
