/*
 * Builds pictures pixel by pixel from signed-distance shapes and exchanges them with PNG files
 * through SDL. A shape yields coverage and a paint yields a straight colour; fill joins the two,
 * premultiplies the result and lays it over the canvas. Blending, scaling, blurring and the
 * finishing effects then work on premultiplied floats, which is why the effects keep colour within
 * alpha. Straight colour returns only when a PNG is written.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace art {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Px premultiply(Rgba c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Source-over for premultiplied pixels: src already carries its alpha, so only dst is scaled.
// Half-opaque white over opaque black gives 0.5 + 0 * 0.5 = 0.5 in colour and 0.5 + 1 * 0.5 = 1 in
// alpha.
void over(Px& dst, Px src) {
  float k = 1 - src.a;
  dst.r = src.r + dst.r * k;
  dst.g = src.g + dst.g * k;
  dst.b = src.b + dst.b * k;
  dst.a = src.a + dst.a * k;
}

std::string utf8(const std::filesystem::path& p) {
  // From C++20 on u8string holds char8_t, so the bytes are copied across by iterator.
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// One pass of a separable tent filter along x (rows) from `src` (sw x h) to `dw` columns.
std::vector<Px> resampleRows(const std::vector<Px>& src, int sw, int h, int dw) {
  std::vector<Px> out(static_cast<size_t>(dw) * h);
  float scale = static_cast<float>(sw) / dw;
  // Shrinking widens the tent so that no source column is skipped; growing keeps it at 1, which is
  // plain bilinear. Going from 100 to 25 columns, scale and support are 4, and column 0 is centred
  // on 2 and reads columns 0 to 6.
  float support = std::max(1.0f, scale);
  for (int x = 0; x < dw; ++x) {
    float centre = (x + 0.5f) * scale;
    int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
    int hi = std::min(sw - 1, static_cast<int>(std::ceil(centre + support)));
    std::vector<float> weights;
    float total = 0;
    for (int s = lo; s <= hi; ++s) {
      float wgt = std::max(0.0f, 1 - std::abs((s + 0.5f - centre) / support));
      weights.push_back(wgt);
      total += wgt;
    }
    if (total <= 0) continue;
    for (int y = 0; y < h; ++y) {
      Px acc;
      for (int s = lo; s <= hi; ++s) {
        const Px& p = src[static_cast<size_t>(y) * sw + s];
        // Dividing by the sum keeps brightness level at the borders, where part of the tent is cut
        // off.
        float wgt = weights[s - lo] / total;
        acc.r += p.r * wgt;
        acc.g += p.g * wgt;
        acc.b += p.b * wgt;
        acc.a += p.a * wgt;
      }
      out[static_cast<size_t>(y) * dw + x] = acc;
    }
  }
  return out;
}

// The result is h wide and w high, so callers must swap the two sizes afterwards.
std::vector<Px> transpose(const std::vector<Px>& src, int w, int h) {
  std::vector<Px> out(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(x) * h + y] = src[static_cast<size_t>(y) * w + x];
  return out;
}

}  // namespace

Rgba Rgba::hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) throw std::invalid_argument("bad colour: " + std::string(text));
  // Alpha stays 1 when the text has only six digits.
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour: " + std::string(text));
    v[i] = (hi * 16 + lo) / 255.0f;
  }
  return {v[0], v[1], v[2], v[3]};
}

Rgba Rgba::mix(Rgba o, float t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Sdf roundedBox(float x, float y, float w, float h, float radius) {
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
  // A radius above half the shorter side would turn the inner box inside out, so it is cut to
  // that.
  radius = std::max(0.0f, std::min({radius, hx, hy}));
  auto f = [=](float px, float py) {
    // Measures to a box shrunk by radius, then takes radius off again, which rounds the corners.
    // For a 10 x 10 box at the origin with radius 2, point (12, 5) has qx = 7 - 5 + 2 = 4 and qy =
    // -3, giving 4 - 2 = 2.
    float qx = std::abs(px - cx) - hx + radius;
    float qy = std::abs(py - cy) - hy + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
  return {f, x - 1, y - 1, x + w + 1, y + h + 1};
}

Sdf circle(float cx, float cy, float radius) {
  return {[=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, cx - radius - 1, cy - radius - 1,
          cx + radius + 1, cy + radius + 1};
}

// The absolute value makes both sides of the outline positive, so taking off width / 2 leaves half
// the band on each side.
Sdf ring(Sdf shape, float width) {
  float g = width / 2 + 1;
  auto f = shape.f;
  return {[=](float px, float py) { return std::abs(f(px, py)) - width / 2; }, shape.x0 - g, shape.y0 - g,
          shape.x1 + g, shape.y1 + g};
}

// Raising the distance moves the zero line inwards. A negative `by` moves it outwards, and only
// then must the box grow.
Sdf inset(Sdf shape, float by) {
  auto f = shape.f;
  float g = std::max(0.0f, -by);
  return {[=](float px, float py) { return f(px, py) + by; }, shape.x0 - g, shape.y0 - g, shape.x1 + g, shape.y1 + g};
}

Sdf unite(Sdf a, Sdf b) {
  auto fa = a.f, fb = b.f;
  return {[=](float px, float py) { return std::min(fa(px, py), fb(px, py)); }, std::min(a.x0, b.x0),
          std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Inside b its negated distance is positive and wins the max, which cuts b out. The result never
// leaves a, so a's box is enough.
Sdf subtract(Sdf a, Sdf b) {
  auto fa = a.f, fb = b.f;
  return {[=](float px, float py) { return std::max(fa(px, py), -fb(px, py)); }, a.x0, a.y0, a.x1, a.y1};
}

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}

// y0 and y1 must differ, as their difference is the divisor; beyond them the end colours hold.
Paint vertical(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float py) { return top.mix(bottom, clamp01((py - y0) / (y1 - y0))); };
}

Paint radial(float cx, float cy, float radius, Rgba centre, Rgba edge) {
  return [=](float px, float py) { return centre.mix(edge, clamp01(std::hypot(px - cx, py - cy) / radius)); };
}

float hashNoise(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the same position and seed give the same value,
  // negative coordinates included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
  return (h & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float y, uint32_t seed) {
  // floor, not a plain cast, keeps cells continuous below zero: -0.25 falls in cell -1 with
  // fraction 0.75.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // Smoothstep flattens the slope at lattice points, which hides the cell borders; 0.25 becomes
  // 0.0625 * 2.5 = 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
  float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, half the weight and about twice the frequency. Dividing by
    // norm, 0.875 for three octaves, brings the sum back to 0..1, so octaves must be at least 1.
    sum += valueNoise(x, y, seed + i * 101) * amp;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

void Canvas::clear(Rgba c) { std::fill(px_.begin(), px_.end(), premultiply(c)); }

void Canvas::fill(const Sdf& shape, const Paint& paint, float opacity) {
  // Limits are clamped to just around the canvas while still floats, so the huge default box
  // converts to int without trouble.
  int xa = std::max(0, static_cast<int>(std::floor(std::max(shape.x0, -1.0f))));
  int ya = std::max(0, static_cast<int>(std::floor(std::max(shape.y0, -1.0f))));
  int xb = std::min(w_, static_cast<int>(std::ceil(std::min(shape.x1, w_ + 1.0f))));
  int yb = std::min(h_, static_cast<int>(std::ceil(std::min(shape.y1, h_ + 1.0f))));
  for (int y = ya; y < yb; ++y) {
    for (int x = xa; x < xb; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      // Coverage runs from 1 at half a pixel inside the outline to 0 at half a pixel outside; a
      // distance of 0.2 gives 0.3.
      float cover = clamp01(0.5f - shape(cx, cy)) * opacity;
      if (cover <= 0) continue;
      Rgba c = paint(cx, cy);
      // Coverage goes into the straight alpha before premultiplying, so colour shrinks along with
      // it.
      c.a *= cover;
      over(at(x, y), premultiply(c));
    }
  }
}

// Walks the whole canvas rather than the shape's box, because pixels outside the box have to be
// erased too.
void Canvas::clip(const Sdf& shape) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float k = clamp01(0.5f - shape(x + 0.5f, y + 0.5f));
      Px& p = at(x, y);
      p.r *= k;
      p.g *= k;
      p.b *= k;
      p.a *= k;
    }
}

void Canvas::grain(float amount, uint32_t seed) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      Px& p = at(x, y);
      if (p.a <= 0) continue;
      // One value shifts all three channels, so brightness changes by up to `amount` either way,
      // in proportion to alpha.
      float n = (hashNoise(x, y, seed) - 0.5f) * 2 * amount * p.a;
      p.r = std::clamp(p.r + n, 0.0f, p.a);
      p.g = std::clamp(p.g + n, 0.0f, p.a);
      p.b = std::clamp(p.b + n, 0.0f, p.a);
    }
  }
}

void Canvas::wear(const Sdf& shape, float amount, uint32_t seed) {
  // Fine scuffs that gather along the outline, and faint stains across the face.
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      Px& p = at(x, y);
      if (p.a <= 0) continue;
      float d = -shape(x + 0.5f, y + 0.5f);
      if (d < 0) continue;
      // 1 on the outline, falling to about 0.37 at 9 pixels inside.
      float edge = std::exp(-d / 9.0f);
      float n = fbm(x / 4.0f, y / 4.0f, seed, 3);
      // Noise below 0.64 leaves no fleck and about 0.78 gives a full one; far from the edge 12% of
      // the strength remains.
      float fleck = std::clamp((n - 0.64f) * 7, 0.0f, 1.0f) * (0.12f + 0.88f * edge) * amount;
      // The same noise stretched to 31-pixel cells makes broad patches that darken by at most 22%
      // of `amount`.
      float stain = std::clamp((fbm(x / 31.0f, y / 31.0f, seed + 7, 3) - 0.58f) * 2.5f, 0.0f, 1.0f) * 0.22f * amount;
      float lift = fleck * 0.16f * p.a;
      p.r = std::clamp(p.r * (1 - stain) + lift, 0.0f, p.a);
      p.g = std::clamp(p.g * (1 - stain) + lift * 0.97f, 0.0f, p.a);
      p.b = std::clamp(p.b * (1 - stain) + lift * 0.92f, 0.0f, p.a);
    }
  }
}

void Canvas::vignette(float amount) {
  // r is the half diagonal, so d nears 1 in the corners. With amount 0.4, halfway out keeps 1 -
  // 0.4 * 0.25 = 0.9 of the colour; alpha is left alone.
  float cx = w_ / 2.0f, cy = h_ / 2.0f, r = std::hypot(cx, cy);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      float k = 1 - amount * d * d;
      Px& p = at(x, y);
      p.r *= k;
      p.g *= k;
      p.b *= k;
    }
  }
}

Canvas Canvas::resized(int w, int h) const {
  Canvas out(w, h);
  if (w_ == 0 || h_ == 0 || w == 0 || h == 0) return out;
  // Filters rows, turns the picture on its side and filters again, then turns it back: w_ x h_, w
  // x h_, h_ x w, h x w, w x h. Premultiplied input stops transparent pixels from bleeding colour
  // into edges.
  auto rows = resampleRows(px_, w_, h_, w);
  auto cols = resampleRows(transpose(rows, w, h_), h_, w, h);
  out.px_ = transpose(cols, h, w);
  return out;
}

void Canvas::draw(const Canvas& src, float x, float y, float w, float h, float opacity) {
  drawTinted(src, x, y, w, h, {1, 1, 1, 1}, opacity);
}

void Canvas::drawTinted(const Canvas& src, float x, float y, float w, float h, Rgba tint, float opacity) {
  int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
  // s is a separate copy even at equal size, so drawing a canvas onto itself reads unchanged
  // pixels.
  Canvas s = (iw == src.w_ && ih == src.h_) ? src : src.resized(iw, ih);
  // Position and size snap to whole pixels, so a move of less than a pixel may not show.
  int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
  for (int sy = 0; sy < ih; ++sy) {
    int dy = oy + sy;
    if (dy < 0 || dy >= h_) continue;
    for (int sx = 0; sx < iw; ++sx) {
      int dx = ox + sx;
      if (dx < 0 || dx >= w_) continue;
      Px p = s.at(sx, sy);
      float k = opacity * tint.a;
      // Tint alpha scales all four channels, while its colour scales only r, g and b, which keeps
      // the pixel premultiplied.
      over(at(dx, dy), {p.r * tint.r * k, p.g * tint.g * k, p.b * tint.b * k, p.a * k});
    }
  }
}

Canvas Canvas::blurred(float radius) const {
  // Three box passes each way approximate a Gaussian.
  Canvas out = *this;
  // A radius of 8.5 gives r = 5, a window of 11 pixels. The minimum of 1 means even radius 0
  // softens a little.
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  auto pass = [&](std::vector<Px>& buf, int w, int h) {
    std::vector<Px> tmp(buf.size());
    for (int y = 0; y < h; ++y) {
      Px acc;
      // Reads past a border repeat the border pixel, so the blur does not fade towards transparent
      // there.
      auto get = [&](int x) -> const Px& { return buf[static_cast<size_t>(y) * w + std::clamp(x, 0, w - 1)]; };
      for (int x = -r; x <= r; ++x) {
        const Px& p = get(x);
        acc.r += p.r; acc.g += p.g; acc.b += p.b; acc.a += p.a;
      }
      float n = 1.0f / (2 * r + 1);
      for (int x = 0; x < w; ++x) {
        tmp[static_cast<size_t>(y) * w + x] = {acc.r * n, acc.g * n, acc.b * n, acc.a * n};
        // Slides the window by one: with r = 2 at x = 0 it covers -2..2, then gains 3 and drops
        // -2. The cost per pixel thus does not depend on r.
        const Px& add = get(x + r + 1);
        const Px& sub = get(x - r);
        acc.r += add.r - sub.r; acc.g += add.g - sub.g; acc.b += add.b - sub.b; acc.a += add.a - sub.a;
      }
    }
    buf.swap(tmp);
  };
  for (int i = 0; i < 3; ++i) pass(out.px_, w_, h_);
  out.px_ = transpose(out.px_, w_, h_);
  // The picture lies on its side here, so height and width trade places.
  for (int i = 0; i < 3; ++i) pass(out.px_, h_, w_);
  out.px_ = transpose(out.px_, h_, w_);
  return out;
}

Canvas Canvas::silhouette(Rgba c) const {
  Canvas out(w_, h_);
  for (size_t i = 0; i < px_.size(); ++i) out.px_[i] = premultiply(c.withAlpha(c.a * px_[i].a));
  return out;
}

void Canvas::desaturate(float amount) {
  for (auto& p : px_) {
    // The weights add up to 1, so greys stay as they are and the result cannot exceed alpha.
    float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
    p.r += (l - p.r) * amount;
    p.g += (l - p.g) * amount;
    p.b += (l - p.b) * amount;
  }
}

// Alpha, including that of c, plays no part; components of c above 1 could push colour past alpha.
void Canvas::multiply(Rgba c) {
  for (auto& p : px_) {
    p.r *= c.r;
    p.g *= c.g;
    p.b *= c.b;
  }
}

void Canvas::savePng(const std::filesystem::path& file) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("cannot make a surface for " + utf8(file) + ": " + SDL_GetError());
  for (int y = 0; y < h_; ++y) {
    // Rows are pitch bytes apart, which may be more than 4 * w_.
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < w_; ++x) {
      const Px& p = at(x, y);
      float a = clamp01(p.a);
      // Undoes the premultiplying; fully transparent pixels become black instead of dividing by
      // zero.
      float inv = a > 0 ? 1 / a : 0;
      row[4 * x + 0] = static_cast<uint8_t>(std::lround(clamp01(p.r * inv) * 255));
      row[4 * x + 1] = static_cast<uint8_t>(std::lround(clamp01(p.g * inv) * 255));
      row[4 * x + 2] = static_cast<uint8_t>(std::lround(clamp01(p.b * inv) * 255));
      row[4 * x + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  std::filesystem::create_directories(file.parent_path());
  int rc = IMG_SavePNG(s, utf8(file).c_str());
  // Freed before rc is checked, so a failed write releases the surface as well.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + utf8(file) + ": " + IMG_GetError());
}

Canvas Canvas::loadPng(const std::filesystem::path& file) {
  SDL_Surface* raw = IMG_Load(utf8(file).c_str());
  if (!raw) throw std::runtime_error("cannot read " + utf8(file) + ": " + IMG_GetError());
  try {
    Canvas out = fromSurface(raw);
    SDL_FreeSurface(raw);
    return out;
  } catch (const std::exception& e) {
    // fromSurface does not know the path, so its error is rethrown with the file name once raw is
    // released.
    SDL_FreeSurface(raw);
    throw std::runtime_error(utf8(file) + ": " + e.what());
  }
}

Canvas Canvas::fromSurface(SDL_Surface* surface) {
  // The conversion makes a new surface, which is the one freed below; the caller's is only read.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) throw std::runtime_error(std::string("cannot convert the picture: ") + SDL_GetError());
  Canvas out(s->w, s->h);
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      float a = row[4 * x + 3] / 255.0f;
      // Premultiplies on the way in: byte 200 at alpha 128 becomes 0.784 * 0.502 = 0.394.
      out.at(x, y) = {row[4 * x] / 255.0f * a, row[4 * x + 1] / 255.0f * a, row[4 * x + 2] / 255.0f * a, a};
    }
  }
  SDL_FreeSurface(s);
  return out;
}

}  // namespace art
