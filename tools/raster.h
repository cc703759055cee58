#pragma once
// A small float RGBA canvas for the picture generators: signed-distance shapes with
// anti-aliased edges, gradients, grain, blur and resampling. Pixels are premultiplied.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) in the API

  static Rgba hex(std::string_view text);  // "#rrggbb" or "#rrggbbaa"; throws on anything else
  Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Rgba mix(Rgba o, float t) const;
  Rgba lighter(float t) const { return mix({1, 1, 1, a}, t); }
  Rgba darker(float t) const { return mix({0, 0, 0, a}, t); }
};

struct Px {  // premultiplied
  float r = 0, g = 0, b = 0, a = 0;
};

// Signed distance in pixels (negative inside) with the box outside which it is surely
// positive, so fills only visit the pixels a shape can touch.
struct Sdf {
  std::function<float(float x, float y)> f;
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  float operator()(float x, float y) const { return f(x, y); }
};
using Paint = std::function<Rgba(float x, float y)>;

Sdf roundedBox(float x, float y, float w, float h, float radius);
Sdf circle(float cx, float cy, float radius);
Sdf ring(Sdf shape, float width);     // a band of `width` centred on the outline
Sdf inset(Sdf shape, float by);       // grows inwards by `by`
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);

Paint solid(Rgba c);
Paint vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint radial(float cx, float cy, float radius, Rgba centre, Rgba edge);

// Deterministic noise in [0, 1].
float hashNoise(int x, int y, uint32_t seed);
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }
  Px& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Px& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

  void clear(Rgba c = {});
  // Source-over of `paint` wherever `shape` covers, times `opacity`.
  void fill(const Sdf& shape, const Paint& paint, float opacity = 1);
  void fill(const Sdf& shape, Rgba c, float opacity = 1) { fill(shape, solid(c), opacity); }
  // Keeps only what lies inside `shape` (anti-aliased at its edge).
  void clip(const Sdf& shape);
  // Film grain and scuffs, confined to where the canvas is already opaque.
  void grain(float amount, uint32_t seed);
  void wear(const Sdf& shape, float amount, uint32_t seed);
  // Darken towards the edges.
  void vignette(float amount);

  // Source-over of `src` scaled into the rectangle (area-averaging when shrinking,
  // bilinear when growing).
  void draw(const Canvas& src, float x, float y, float w, float h, float opacity = 1);
  void drawTinted(const Canvas& src, float x, float y, float w, float h, Rgba tint, float opacity = 1);

  Canvas resized(int w, int h) const;
  Canvas blurred(float radius) const;
  // The alpha of this canvas in one colour (a silhouette, e.g. for shadows).
  Canvas silhouette(Rgba c) const;
  void desaturate(float amount);
  void multiply(Rgba c);

  void savePng(const std::filesystem::path& file) const;   // throws with the path on failure
  static Canvas loadPng(const std::filesystem::path& file);  // throws with the path on failure
  // Any SDL surface (a loaded picture, a rendered glyph), premultiplied; throws when it cannot
  // be converted. The surface stays the caller's.
  static Canvas fromSurface(SDL_Surface* surface);

 private:
  int w_ = 0, h_ = 0;
  std::vector<Px> px_;
};

}  // namespace art
