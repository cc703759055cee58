/*
 * Draws on ARGB pixels in memory. Each drawing function cuts its box to the clip and the target,
 * then walks the remaining rows, with the arithmetic per pixel in plain(), tinted() or mul().
 * opaque() and spans() examine a picture beforehand, and their answers let blendCopy() copy rows
 * whole or skip their clear ends. Nothing is kept between calls, and a pitch counts pixels, not
 * bytes.
 */
#include "platform/device/soft_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace plat::soft {
namespace {

// a * b / 255 for bytes, without a division (exact over every pair).
inline uint32_t mul(uint32_t a, uint32_t b) {
  // Rounds down: 200 * 100 = 20000, and (20000 + 1 + 78) >> 8 = 78, where the true quotient is
  // 78.4.
  const uint32_t x = a * b;
  return (x + 1 + (x >> 8)) >> 8;
}

// The box and the clip and the picture's own bounds in one.
bool cut(const Pixels& dst, const Box& clip, Box& box) {
  // On success `box` is rewritten to the shared part; on false it is untouched and there is
  // nothing to draw. A box at -5, 20 wide, in a clip from 0 to 10 becomes 0, 10 wide. The zeros
  // and dst sizes keep every later address inside the picture.
  const int x0 = std::max({box.x, clip.x, 0}), y0 = std::max({box.y, clip.y, 0});
  const int x1 = std::min({box.x + box.w, clip.x + clip.w, dst.w});
  const int y1 = std::min({box.y + box.h, clip.y + clip.h, dst.h});
  if (x1 <= x0 || y1 <= y0) return false;
  box = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Untinted: SDL's straight alpha blit, which keeps opaque and clear pixels exactly and weighs
// the rest in 256ths.
inline uint32_t plain(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  // Each product is cut to 8 bits before adding, and adding first could change the result. Alpha
  // 128, 200 over 100: 25600 >> 8 = 100 plus 12700 >> 8 = 49 gives 149.
  const uint32_t k = 255 - a;
  auto mix = [&](int shift) { return ((((s >> shift) & 255) * a) >> 8) + ((((d >> shift) & 255) * k) >> 8); };
  return ((((255 * a) >> 8) + (((d >> 24) * k) >> 8)) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

// Tinted: the colour and alpha modulated, premultiplied, then laid over in 255ths.
inline uint32_t tinted(uint32_t s, uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t ma) {
  // Each source channel ends at most `a` and each target part at most 255 - a, so no sum passes
  // 255 or spills into the next channel.
  const uint32_t a = mul(s >> 24, ma);
  if (a == 0) return d;
  const uint32_t k = 255 - a;
  const uint32_t sr = mul(mul((s >> 16) & 255, r), a), sg = mul(mul((s >> 8) & 255, g), a), sb = mul(mul(s & 255, b), a);
  const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255, da = d >> 24;
  return ((a + mul(k, da)) << 24) | ((sr + mul(k, dr)) << 16) | ((sg + mul(k, dg)) << 8) | (sb + mul(k, db));
}

}  // namespace

// The loops are written so the compiler can widen them; wider registers where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HF_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define HF_WIDE
#endif

// `opaque` matters only for an untinted copy, where a row becomes one memcpy; source and target
// rows must therefore not overlap.
HF_WIDE void blendCopy(Pixels dst, Box clip, int x, int y, const uint32_t* src, int w, int h, int pitch, uint8_t r,
               uint8_t g, uint8_t b, uint8_t a, bool flipX, bool flipY, bool opaque, const uint16_t* spans) {
  Box box{x, y, w, h};
  if (a == 0 || !cut(dst, clip, box)) return;
  // The AND of the four bytes is 255 only when each of them is 255.
  const bool tint = (r & g & b & a) != 255;
  // A mirrored row is turned round first, so every row goes through the same straight loop.
  std::vector<uint32_t> turned(flipX ? static_cast<size_t>(box.w) : 0);
  for (int row = box.y; row < box.y + box.h; ++row) {
    // Counted from the uncut y and h, so a clipped mirror still shows the right rows: with h = 10,
    // the third row down reads source row 7.
    const int v = flipY ? h - 1 - (row - y) : row - y;
    const uint32_t* s = src + static_cast<std::ptrdiff_t>(v) * pitch + (box.x - x);
    if (flipX) {
      // Starts at the mirrored column and reads backwards: a picture 8 wide with 2 columns cut on
      // the left starts at column 5.
      const uint32_t* from = src + static_cast<std::ptrdiff_t>(v) * pitch + (w - 1 - (box.x - x));
      for (int i = 0; i < box.w; ++i) turned[static_cast<size_t>(i)] = from[-i];
      s = turned.data();
    }
    uint32_t* d = dst.px + static_cast<std::ptrdiff_t>(row) * dst.pitch + box.x;
    int i0 = 0, i1 = box.w;
    // Spans count columns of the unmirrored picture, so a flipped row goes without them.
    if (spans && !flipX) {
      // Clear pixels leave what is under them as it is.
      const int u0 = box.x - x;
      // From source columns to box columns: span 6 to 10 with u0 = 4 and box.w = 5 gives 2 to 5,
      // so both pointers advance 2 and 3 pixels remain. A clear row (0, 0) comes out empty and is
      // skipped.
      i0 = std::max(0, spans[2 * v] - u0);
      i1 = std::min(box.w, spans[2 * v + 1] - u0);
      if (i1 <= i0) continue;
      s += i0, d += i0, i1 -= i0, i0 = 0;
    }
    const int n = i1;
    if (tint)
      for (int i = 0; i < n; ++i) d[i] = tinted(s[i], d[i], r, g, b, a);
    else if (opaque)
      std::memcpy(d, s, static_cast<size_t>(n) * sizeof *d);
    else
      for (int i = 0; i < n; ++i) d[i] = plain(s[i], d[i]);
  }
}

void fill(Pixels dst, Box clip, Box box, uint8_t r, uint8_t g, uint8_t b) {
  if (!cut(dst, clip, box)) return;
  const uint32_t v = 0xff000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  for (int row = box.y; row < box.y + box.h; ++row)
    std::fill_n(dst.px + static_cast<std::ptrdiff_t>(row) * dst.pitch + box.x, box.w, v);
}

HF_WIDE void blendFill(Pixels dst, Box clip, Box box, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!cut(dst, clip, box)) return;
  // The colour is premultiplied once, outside the loops. With a = 0, k is 255 and every pixel is
  // written back unchanged.
  const uint32_t k = 255 - a, pr = mul(r, a), pg = mul(g, a), pb = mul(b, a);
  for (int row = box.y; row < box.y + box.h; ++row) {
    uint32_t* d = dst.px + static_cast<std::ptrdiff_t>(row) * dst.pitch + box.x;
    for (int i = 0; i < box.w; ++i) {
      const uint32_t p = d[i];
      d[i] = ((mul(k, p >> 24) + a) << 24) | ((mul(k, (p >> 16) & 255) + pr) << 16) | ((mul(k, (p >> 8) & 255) + pg) << 8) |
             (mul(k, p & 255) + pb);
    }
  }
}

bool opaque(const uint32_t* src, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y) {
    // One alpha below 255 clears a bit in the AND, so a row needs a single test after its loop. An
    // empty picture counts as opaque.
    uint32_t all = 0xff000000u;
    const uint32_t* row = src + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < w; ++x) all &= row[x];
    if ((all >> 24) != 255) return false;
  }
  return true;
}

void blendCounted(Pixels dst, Box clip, int x, int y, const uint32_t* counts, int w, int h, int pitch, uint32_t colour) {
  Box box{x, y, w, h};
  if (!cut(dst, clip, box)) return;
  for (int row = box.y; row < box.y + box.h; ++row) {
    const uint32_t* c = counts + static_cast<std::ptrdiff_t>(row - y) * pitch + (box.x - x);
    uint32_t* d = dst.px + static_cast<std::ptrdiff_t>(row) * dst.pitch + box.x;
    // The count sits in bits 16 to 23. The blend is repeated because each pass rounds anew on the
    // result of the one before.
    for (int i = 0; i < box.w; ++i)
      for (uint32_t n = (c[i] >> 16) & 255; n > 0; --n) d[i] = plain(colour, d[i]);
  }
}

std::vector<uint16_t> spans(const uint32_t* src, int w, int h, int pitch) {
  std::vector<uint16_t> out(static_cast<size_t>(h) * 2, 0);
  if (w > 0xffff) {
    for (int y = 0; y < h; ++y) out[2 * static_cast<size_t>(y) + 1] = 0xffff;
    return out;
  }
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = src + static_cast<std::ptrdiff_t>(y) * pitch;
    // A row of clear, clear, solid, solid, clear gives 2 and 4. In a fully clear row lo reaches w,
    // so the zeros stay.
    int lo = 0, hi = w;
    while (lo < w && (row[lo] >> 24) == 0) ++lo;
    while (hi > lo && (row[hi - 1] >> 24) == 0) --hi;
    if (lo < hi) out[2 * static_cast<size_t>(y)] = static_cast<uint16_t>(lo), out[2 * static_cast<size_t>(y) + 1] = static_cast<uint16_t>(hi);
  }
  return out;
}

}  // namespace plat::soft
