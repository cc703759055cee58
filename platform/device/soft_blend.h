#pragma once
// Blending on 32-bit ARGB pixels in memory, for the headless software renderer: the same
// arithmetic as SDL's own software blits (so a picture drawn either way has the same pixels),
// without the per-pixel generality that makes SDL's tinted copies and translucent fills ten
// times slower than its plain ones. tests/platform/soft_blend_test.cpp holds them to SDL.

#include <cstdint>
#include <vector>

namespace plat::soft {

struct Pixels {
  uint32_t* px = nullptr;
  int w = 0, h = 0;
  int pitch = 0;  // in pixels
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// `src` (w × h, `pitch` pixels a row) blended onto `dst` with its top-left at (x, y), only
// inside `clip`, tinted by (r, g, b, a) as a texture's colour and alpha modulation tint it;
// flipX/flipY mirror the picture in its place. `opaque`: every pixel of `src` is (a plain copy
// is then a copy of memory). `spans`, when given: spans(...) of the picture, so the clear ends of
// its rows are passed over.
void blendCopy(Pixels dst, Box clip, int x, int y, const uint32_t* src, int w, int h, int pitch, uint8_t r,
               uint8_t g, uint8_t b, uint8_t a, bool flipX = false, bool flipY = false, bool opaque = false,
               const uint16_t* spans = nullptr);

// For each row of the w × h picture, the first column and one past the last that are not fully
// clear (0, 0 for a clear row): two numbers a row.
std::vector<uint16_t> spans(const uint32_t* src, int w, int h, int pitch);

// The colour (ARGB) laid over every pixel of the w × h `counts` (placed at x, y) as many times as
// its red channel says: how SDL's software renderer fills triangles of one colour, each one
// blended on its own, so a pixel two triangles of a fan share takes the colour twice.
void blendCounted(Pixels dst, Box clip, int x, int y, const uint32_t* counts, int w, int h, int pitch, uint32_t colour);

// Whether every pixel of the w × h picture is opaque.
bool opaque(const uint32_t* src, int w, int h, int pitch);

// `box` inside `clip` set to the opaque colour (r, g, b), with ordinary stores: SDL's own fill
// bypasses the cache, and everything drawn over a backdrop then reads it back from memory.
void fill(Pixels dst, Box clip, Box box, uint8_t r, uint8_t g, uint8_t b);

// The translucent colour (r, g, b, a) blended over `box` inside `clip`.
void blendFill(Pixels dst, Box clip, Box box, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace plat::soft
