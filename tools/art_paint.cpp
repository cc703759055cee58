/*
 * Paints the game's pictures in code: item tiles, room cards, wide banners, plain icons and the
 * app icon. Each painter takes a motif of ready emoji canvases, lays down a backdrop, places the
 * emoji with shadows and an optional badge, and finishes with texture and rim lines, so the order
 * of the calls is the order of the layers. The seed drives the noise, which keeps a picture
 * repeatable for the same input. The helpers in the unnamed namespace keep no state between calls
 * apart from one constant table of room colours.
 */
#include "art_paint.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "palette.h"

namespace art {
namespace {

const Rgba kBlack{0, 0, 0, 1};
const Rgba kWhite{1, 1, 1, 1};

// Column x lands on width - 1 - x: in a picture 4 wide, column 0 goes to 3 and column 1 to 2.
Canvas mirrored(const Canvas& c) {
  Canvas out(c.width(), c.height());
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.at(c.width() - 1 - x, y) = c.at(x, y);
  return out;
}

// The emoji scaled to fit a box of `size` around (cx, cy), with a soft drop shadow.
void placeEmoji(Canvas& dst, const Canvas& e, float cx, float cy, float size, float shadow = 0.55f,
                float opacity = 1) {
  // The longer side becomes `size` and the ratio is kept: a 100 by 50 emoji at size 200 gets k = 2
  // and is drawn 200 by 100.
  float k = size / std::max(e.width(), e.height());
  float w = e.width() * k, h = e.height() * k;
  float x = cx - w / 2, y = cy - h / 2;
  // Callers that place flat silhouettes pass 0 and skip the blur altogether.
  if (shadow > 0) {
    // Room for the blur to spread, or the shadow would end in a hard edge: at size 100 the margin
    // is 12 for a blur of 4.5.
    int pad = static_cast<int>(size * 0.12f);
    Canvas sh(static_cast<int>(w) + 2 * pad, static_cast<int>(h) + 2 * pad);
    sh.draw(e.silhouette(kBlack), pad, pad, w, h);
    sh = sh.blurred(size * 0.045f);
    // Subtracting the margin puts the shadow back under the emoji, then 4 % of the size moves it
    // down. Its strength follows the emoji's opacity, so both fade together.
    dst.draw(sh, x - pad, y - pad + size * 0.04f, sh.width(), sh.height(), shadow * opacity);
  }
  dst.draw(e, x, y, w, h, opacity);
}

// The same, standing with its lowest pixel on `bottom`.
void placeEmojiOn(Canvas& dst, const Canvas& e, float cx, float bottom, float size, float shadow = 0.55f,
                  float opacity = 1) {
  // Must use the same scale as placeEmoji, since the centre passed on is half this height above
  // `bottom`. The picture's lower edge is what stands there, so transparent rows at the bottom of
  // an emoji would make it float.
  float h = e.height() * size / std::max(e.width(), e.height());
  placeEmoji(dst, e, cx, bottom - h / 2, size, shadow, opacity);
}

// A small emoji on a dark disc with a thin rim, for the badge corner.
void placeBadge(Canvas& dst, const Canvas& e, float cx, float cy, float size, Rgba rim) {
  // The disc is 1.12 times `size` across and the emoji 0.82 times, which leaves a margin inside
  // the rim.
  float r = size * 0.56f;
  dst.fill(circle(cx, cy + 2, r + 2), pal::shadow, 0.6f);
  dst.fill(circle(cx, cy, r), radial(cx, cy - r * 0.4f, r * 1.4f, pal::raised.lighter(0.08f), pal::card.darker(0.2f)));
  dst.fill(ring(circle(cx, cy, r), 2.5f), rim, 0.9f);
  placeEmoji(dst, e, cx, cy, size * 0.82f, 0.4f);
}

// Windows, roofs and water towers of a ruined skyline between x0 and x1, standing on `base`.
void skyline(Canvas& c, float x0, float x1, float base, float minH, float maxH, Rgba colour, float litChance,
             uint32_t seed) {
  // Everything about a building comes from its index and the seed, so the same arguments give the
  // same skyline. The last building may reach past x1, because only its left edge is tested.
  float x = x0;
  for (int i = 0; x < x1; ++i) {
    float w = 38 + hashNoise(i, 1, seed) * 70;
    float h = minH + hashNoise(i, 2, seed) * (maxH - minH);
    float top = base - h;
    // Three pixels narrower than its slot, which leaves a gap to the next building, and 4 pixels
    // past `base`, which puts the rounded lower corners below the ground line.
    c.fill(roundedBox(x, top, w - 3, h + 4, 2), colour);
    if (hashNoise(i, 3, seed) > 0.6f)  // broken roofline
      c.fill(roundedBox(x + w * 0.25f, top - 10, w * 0.3f, 14, 1), colour);
    if (hashNoise(i, 4, seed) > 0.8f)  // antenna
      c.fill(roundedBox(x + w * 0.6f, top - 26, 2.5f, 28, 1), colour);
    for (float wy = top + 10; wy < base - 14; wy += 16)
      for (float wx = x + 7; wx < x + w - 12; wx += 13) {
        float n = hashNoise(static_cast<int>(wx), static_cast<int>(wy), seed + 9);
        // The one noise value decides both whether a window is lit and how it looks: with a chance
        // of 0.05 the lit ones have n below 0.05, so they stay close to the accent colour at about
        // half opacity.
        if (n < litChance) c.fill(roundedBox(wx, wy, 5, 7, 1), pal::accent.mix(Rgba::hex("#ffdd88"), n), 0.5f + n);
      }
    x += w;
  }
}

// The colours that set one room apart from another; the geometry in cardArt is shared.
struct Scene {
  Rgba top, bottom;  // wall gradient
  Rgba light;        // colour of the lamp glow
};

// Looks the card's name up in a table built on first use. A name without an entry gets the
// palette's neutral colours, so a new card still paints without a row here.
Scene sceneOf(const std::string& card) {
  static const std::map<std::string, Scene> scenes = {
      {"柜子", {Rgba::hex("#3a3128"), Rgba::hex("#1c1815"), Rgba::hex("#d9a441")}},
      {"室内僵尸", {Rgba::hex("#3d2422"), Rgba::hex("#170f0f"), Rgba::hex("#c94a3b")}},
      {"床", {Rgba::hex("#2b3340"), Rgba::hex("#14171c"), Rgba::hex("#8fb0d9")}},
      {"npc", {Rgba::hex("#263a38"), Rgba::hex("#121a19"), Rgba::hex("#7fd0b8")}},
      {"种植", {Rgba::hex("#2e3a24"), Rgba::hex("#15190f"), Rgba::hex("#9ed36a")}},
      {"厨房", {Rgba::hex("#40301f"), Rgba::hex("#1b140e"), Rgba::hex("#f0a050")}},
      {"武器台", {Rgba::hex("#3d2c24"), Rgba::hex("#18120f"), Rgba::hex("#d98a5a")}},
      {"防具台", {Rgba::hex("#28323f"), Rgba::hex("#12161b"), Rgba::hex("#8fb0d9")}},
      {"药品台", {Rgba::hex("#3a2a30"), Rgba::hex("#181215"), Rgba::hex("#e08a9a")}},
      {"酿酒", {Rgba::hex("#3a2e1e"), Rgba::hex("#19140c"), Rgba::hex("#e0b050")}},
      {"雨水收集", {Rgba::hex("#24323c"), Rgba::hex("#10161b"), Rgba::hex("#7fb8e0")}},
      {"丢弃物品", {Rgba::hex("#302d2a"), Rgba::hex("#161514"), Rgba::hex("#b0a898")}},
  };
  auto it = scenes.find(card);
  return it != scenes.end() ? it->second : Scene{pal::raised, pal::background, pal::accent};
}

// Texture goes on before the lines, so grain and wear do not roughen the highlight and the rim.
void finishFrame(Canvas& c, const Sdf& body, float radius, uint32_t seed, Rgba rim) {
  c.grain(0.03f, seed);
  c.wear(body, 0.5f, seed + 1);
  // Inner highlight on the top edge, a darker groove inside the rim, then the rim itself.
  float h = static_cast<float>(c.height());
  // Strongest at the top and gone by half the height, as if lit from above.
  c.fill(ring(inset(body, 5), 2), vertical(0, kWhite.withAlpha(0.10f), h * 0.5f, kWhite.withAlpha(0)));
  c.fill(ring(inset(body, 1.5f), 3), rim);
}

}  // namespace

// Works on its own copy, so one glyph can serve several looks. The order matters: grey removes the
// colour before the tint is multiplied in, so a look with both ends up in shades of the tint.
Canvas styled(const Look& look, const Canvas& glyph) {
  Canvas e = look.flip ? mirrored(glyph) : glyph;
  if (look.gray) {
    e.desaturate(1);
    e.multiply(Rgba::hex("#a9b3bd"));
  }
  if (look.tint) e.multiply(*look.tint);
  // Stretches the width alone: 1.5 turns 128 pixels into 192 at the same height. Zero and 1 both
  // mean unchanged, and the result is at least one pixel wide.
  if (look.wide > 0 && look.wide != 1)
    e = e.resized(std::max(1, static_cast<int>(std::lround(e.width() * look.wide))), e.height());
  return e;
}

// Layers run from the category's colour, through the emoji and badge, to the rim in the tier's
// colour, and the pips come last so that nothing covers them.
Canvas itemTile(const Motif& m, const std::string& category, int tier, uint32_t seed) {
  // Drawn in units of a 192-pixel tile, so the look holds at any kItemSize.
  const float S = kItemSize, u = S / 192.0f, M = 4 * u, R = 30 * u;
  Canvas c(kItemSize, kItemSize);
  Sdf body = roundedBox(M, M, S - 2 * M, S - 2 * M, R);
  Rgba base = pal::category(category);
  Rgba frame = pal::tier(tier);
  c.fill(body, vertical(M, base.lighter(0.10f), S - M, base.darker(0.45f)));
  c.fill(body, radial(S / 2, S * 0.44f, S * 0.5f, base.lighter(0.35f).withAlpha(0.55f), base.withAlpha(0)));
  c.grain(0.035f, seed);
  c.wear(body, 0.7f, seed + 3);
  // From tier 3 up the tier's colour glows inwards from the edges; it is transparent in the middle
  // and painted before the emoji, so it doesn't tint the picture.
  if (tier >= 3) c.fill(inset(body, 6 * u), radial(S / 2, S * 0.45f, S * 0.62f, frame.withAlpha(0), frame.withAlpha(0.28f)));
  placeEmoji(c, m.main, S / 2, S * 0.47f, 122 * u * m.scale);
  if (m.badge) placeBadge(c, *m.badge, S - 46 * u, S - 46 * u, 44 * u, frame);
  c.fill(ring(inset(body, 9 * u), 2 * u), kBlack, 0.35f);
  Sdf rim = ring(inset(body, 3.5f * u), 7 * u);
  c.fill(rim, vertical(0, frame.lighter(0.25f), S, frame.darker(0.25f)));
  c.fill(ring(inset(body, 1), 1.5f), kBlack, 0.5f);
  // Tier pips on a small plate over the top rim, so the value reads without colour too.
  float plateW = (24 + 12.0f * tier) * u, plateY = M - 3 * u;
  // The plate grows by 12 units per tier, the same as the pip spacing: 24 units at tier 0, 60 at
  // tier 3.
  Sdf plate = roundedBox(S / 2 - plateW / 2, plateY, plateW, 14 * u, 7 * u);
  c.fill(plate, pal::background);
  c.fill(ring(plate, 1.5f), frame.darker(0.1f));
  // One pip more than the tier number, so tier 0 still shows one.
  for (int i = 0; i <= tier; ++i) {
    // Centres the row: tier 2 puts pips at -12, 0 and 12 units, tier 1 at -6 and 6.
    float px = S / 2 + (i - tier / 2.0f) * 12 * u;
    c.fill(circle(px, plateY + 7 * u, 3.4f * u), frame.lighter(0.35f));
  }
  return c;
}

// Paints a room from back to front: wall, floor, lamp light, shadow, subject, badge. Shapes may
// run over the rounded corners while painting, because the clip near the end cuts them off before
// the rim is drawn.
Canvas cardArt(const Motif& m, const std::string& card, uint32_t seed) {
  const float S = kCardSize, R = 28;
  Scene sc = sceneOf(card);
  Canvas c(kCardSize, kCardSize);
  Sdf body = roundedBox(2, 2, S - 4, S - 4, R);
  c.fill(body, vertical(0, sc.top, S, sc.bottom));
  // Wallpaper stripes and a floor, then lamp light from above.
  for (int i = 0; i < 9; ++i) {
    float x = 8 + i * 36.0f;
    c.fill(roundedBox(x, 0, 2, S * 0.68f, 1), kBlack, 0.12f);
  }
  float floorY = S * 0.70f;
  // The subtracted box covers everything down to floorY, so what remains is the lower part of the
  // body with its rounded corners intact.
  c.fill(subtract(body, roundedBox(-10, -10, S + 20, floorY + 10, 0)), vertical(floorY, sc.bottom.lighter(0.08f), S, sc.bottom.darker(0.4f)));
  c.fill(roundedBox(0, floorY - 1, S, 3, 1), kBlack, 0.35f);
  c.fill(body, radial(S * 0.5f, S * 0.18f, S * 0.75f, sc.light.withAlpha(0.28f), sc.light.withAlpha(0)));
  // A pool of shadow under the subject.
  Canvas pool(kCardSize, kCardSize);
  // Painted on a canvas of its own so that the blur softens the shadow without touching the room
  // already painted.
  pool.fill(roundedBox(S * 0.22f, floorY + 10, S * 0.56f, 26, 13), kBlack.withAlpha(0.7f));
  c.draw(pool.blurred(8), 0, 0, S, S);
  if (card == "室内僵尸") {
    // Two more shapes lurking behind: the floor is never safe with just one.
    const Rgba shade = Rgba::hex("#241110");
    // This card needs at least one crowd picture; with just one, the second shape below reuses it.
    placeEmoji(c, m.crowd[0].silhouette(shade), S * 0.25f, S * 0.46f, 125, 0, 0.9f);
    placeEmoji(c, m.crowd[m.crowd.size() > 1 ? 1 : 0].silhouette(shade), S * 0.77f, S * 0.44f, 115, 0, 0.8f);
  }
  placeEmoji(c, m.main, S / 2, S * 0.50f, 170 * m.scale, 0.6f);
  if (m.badge) placeBadge(c, *m.badge, S - 58, S - 58, 62, sc.light);
  c.vignette(0.45f);
  c.clip(body);
  finishFrame(c, body, R, seed, pal::line);
  return c;
}

// Builds a landscape in depth order, with the subject at the right and the left kept for text. The
// kind picks the horizon colour, the figures and the place of the badge; Vehicle is the last,
// unnamed case of the colour choice.
Canvas banner(const Motif& m, Banner kind, uint32_t seed) {
  const float W = kBannerW, H = kBannerH, R = 30;
  Canvas c(kBannerW, kBannerH);
  Sdf body = roundedBox(2, 2, W - 4, H - 4, R);
  Rgba horizon = kind == Banner::Building    ? Rgba::hex("#6a4a2c")
                 : kind == Banner::Horde     ? Rgba::hex("#6a2a24")
                 : kind == Banner::HordeLord ? Rgba::hex("#86201a")
                 : kind == Banner::Survivors ? Rgba::hex("#6a5424")
                                             : Rgba::hex("#2f5256");
  const Rgba sky = Rgba::hex("#121418");
  float ground = H * 0.80f;
  float ax = W * 0.74f;
  c.fill(body, vertical(0, sky, ground, horizon));
  // Low sun behind the subject, smoke drifting across the sky.
  c.fill(body, radial(ax, ground - 30, W * 0.42f, horizon.lighter(0.35f).withAlpha(0.75f), horizon.withAlpha(0)));
  c.fill(body, [&](float x, float y) {
    // Dividing x by more than y draws the noise out into flat streaks. Values up to 0.45 leave the
    // sky clear, 0.65 gives 0.12, and 0.22 is the cap; the last factor thins the smoke towards the
    // bottom.
    float n = fbm(x / 160.0f, y / 45.0f, seed + 5, 4);
    return kBlack.withAlpha(std::clamp((n - 0.45f) * 0.6f, 0.0f, 0.22f) * (1 - y / H));
  });
  // The far row is mixed towards the sky, and the haze after it settles on this row alone; the
  // darker, lower row drawn next stays crisp and so looks nearer.
  skyline(c, 0, W, ground, 70, 175, horizon.mix(sky, 0.45f), 0.05f, seed + 11);
  c.fill(body, vertical(ground - 70, horizon.withAlpha(0), ground, horizon.lighter(0.1f).withAlpha(0.45f)));
  skyline(c, -20, W, ground + 6, 30, 105, Rgba::hex("#0e0f11"), 0.08f, seed + 23);
  // Starts 6 pixels above `ground` and comes after both skylines, so it covers the feet of the
  // buildings.
  c.fill(subtract(body, roundedBox(-10, -10, W + 20, ground + 4, 0)),
         vertical(ground, Rgba::hex("#1d1f22"), H, Rgba::hex("#0b0c0e")));
  if (kind == Banner::Vehicle) {
    c.fill(roundedBox(-10, ground + 2, W + 20, 3, 1), Rgba::hex("#3d4349"));
    for (float x = 20; x < W; x += 90) c.fill(roundedBox(x, ground + 28, 46, 5, 2), Rgba::hex("#c9b27a"), 0.5f);
  }
  float feet = ground + 18;
  // Figures are picked modulo the crowd's size, so a short crowd repeats: with two pictures,
  // indices 1, 2, 3 give 1, 0, 1. These three kinds therefore need at least one crowd picture.
  if (kind == Banner::Horde || kind == Banner::HordeLord || kind == Banner::Survivors) {
    // A crowd: dark shapes behind, the lit ones in front, all wading out of ground fog.
    auto figure = [&](size_t i) -> const Canvas& { return m.crowd[i % m.crowd.size()]; };
    // Each pair is a centre as a fraction of the width and a size in pixels.
    const float spots[][2] = {{0.47f, 100}, {0.56f, 125}, {0.69f, 115}, {0.80f, 130}, {0.92f, 120}, {0.99f, 95}};
    for (size_t i = 0; i < std::size(spots); ++i)
      placeEmojiOn(c, figure(i + 1).silhouette(horizon.darker(0.7f)), W * spots[i][0], feet - 16, spots[i][1], 0, 0.95f);
    if (kind == Banner::HordeLord) {
      // The red glow goes over the silhouettes but under the lit figures, and the lord is drawn
      // last so that he stands in front of his escort.
      c.fill(body, radial(ax, ground - 80, 220, Rgba::hex("#ff3a20").withAlpha(0.30f), Rgba::hex("#ff3a20").withAlpha(0)));
      placeEmojiOn(c, figure(1), W * 0.60f, feet, 150, 0.6f, 0.92f);
      placeEmojiOn(c, figure(2), W * 0.91f, feet, 140, 0.6f, 0.92f);
      placeEmojiOn(c, m.main, ax + 6, feet + 8, 235, 0.7f);
    } else {
      // Horde and Survivors show crowd pictures alone; m.main is not drawn for them.
      placeEmojiOn(c, figure(1), W * 0.64f, feet, 165, 0.6f);
      placeEmojiOn(c, figure(2), W * 0.86f, feet, 180, 0.6f);
    }
    // Painted over the figures, so their feet sink into it: clear 30 pixels above the ground,
    // nearly opaque at the lower edge.
    c.fill(body, vertical(ground - 30, Rgba::hex("#0d0e10").withAlpha(0), H, Rgba::hex("#0d0e10").withAlpha(0.95f)));
  } else {
    placeEmojiOn(c, m.main, ax, feet, (kind == Banner::Vehicle ? 200 : 215) * m.scale, 0.7f);
  }
  if (m.badge) {
    // The lord's badge hangs above him, on the same centre line; elsewhere it sits in the lower
    // right corner, clear of the text side.
    float bx = kind == Banner::HordeLord ? ax + 6 : W - 86, by = kind == Banner::HordeLord ? 50 : H - 78;
    placeBadge(c, *m.badge, bx, by, 70, pal::accent);
  }
  // Keep the left side dark and calm where the card's text goes.
  c.fill(body, [&](float x, float) {
    // t runs from 1 at the left edge to 0 at 56 % of the width, and the cubic below eases both
    // ends so no edge shows. Halfway, at 28 %, t is 0.5 and the opacity 0.45.
    float t = std::clamp(1 - x / (W * 0.56f), 0.0f, 1.0f);
    return pal::background.withAlpha(0.9f * t * t * (3 - 2 * t));
  });
  c.vignette(0.3f);
  c.clip(body);
  c.grain(0.025f, seed);
  c.wear(body, 0.35f, seed + 1);
  c.fill(ring(inset(body, 5), 2), vertical(0, kWhite.withAlpha(0.08f), H * 0.5f, kWhite.withAlpha(0)));
  c.fill(ring(inset(body, 1.5f), 3), pal::line);
  return c;
}

// No backdrop or frame, just the emoji; at scale 1 it fills 82 % of the canvas, which leaves room
// for its shadow.
Canvas icon(const Motif& m) {
  Canvas c(kIconSize, kIconSize);
  placeEmoji(c, m.main, kIconSize / 2.0f, kIconSize / 2.0f, kIconSize * 0.82f * m.scale, 0.5f);
  return c;
}

Canvas appIcon(const Motif& m, const Canvas& zombie, int size, bool maskable) {
  const float S = static_cast<float>(size);
  // A maskable icon is cut to a circle or squircle by the phone: the background runs to the
  // edges and the picture keeps to the middle 80 %, where every mask leaves it whole.
  const float k = maskable ? 0.8f : 1.0f, o = (S - S * k) / 2;
  // Maps a position in the full square into the kept area. For a maskable size of 512, k is 0.8
  // and o is 51.2, so 0 becomes 51.2, 256 stays 256 and 512 becomes 460.8; otherwise the value is
  // unchanged.
  auto at = [&](float v) { return o + k * v; };
  Canvas c(size, size);
  Sdf body = maskable ? roundedBox(0, 0, S, S, 0) : roundedBox(0, 0, S, S, S * 0.22f);
  c.fill(body, vertical(0, Rgba::hex("#2a2320"), S, Rgba::hex("#0e0f11")));
  c.fill(body, radial(at(S * 0.5f), at(S * 0.58f), S * 0.6f, Rgba::hex("#c94a3b").withAlpha(0.45f), Rgba::hex("#c94a3b").withAlpha(0)));
  skyline(c, maskable ? 0 : at(0), maskable ? S : at(S), at(S * 0.86f), S * k * 0.08f, S * k * 0.3f, Rgba::hex("#120f0e"), 0.05f, 77);
  // The shrunken scene puts the skyline's base higher up, so the ground is filled from there to
  // the lower edge.
  if (maskable) c.fill(roundedBox(0, at(S * 0.86f), S, S - at(S * 0.86f), 0), Rgba::hex("#120f0e"));
  placeEmoji(c, zombie.silhouette(Rgba::hex("#0b0707")), at(S * 0.24f), at(S * 0.70f), S * k * 0.36f, 0, 0.9f);
  placeEmoji(c, zombie.silhouette(Rgba::hex("#0b0707")), at(S * 0.80f), at(S * 0.72f), S * k * 0.32f, 0, 0.9f);
  placeEmoji(c, m.main, at(S * 0.5f), at(S * 0.47f), S * k * 0.62f, 0.7f);
  c.clip(body);
  c.grain(0.03f, 99);
  if (!maskable)
    c.fill(ring(inset(body, S * 0.025f), S * 0.03f), vertical(0, pal::accent.lighter(0.2f), S, pal::accent.darker(0.35f)));
  return c;
}

}  // namespace art
