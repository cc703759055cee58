#pragma once
// Plain value types shared by the scene tree and the renderer.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  // Component-wise product (scales, anchors times sizes).
  constexpr Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// A 2x2 linear map (rotation and scale); apply() is m * (x, y).
struct Mat2 {
  float a = 1, b = 0;  // first row
  float c = 0, d = 1;  // second row

  constexpr Vec2 apply(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
  constexpr Mat2 operator*(const Mat2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
  constexpr float det() const { return a * d - b * c; }
  // No rotation or shear: only the diagonal is set.
  constexpr bool diagonal() const { return b == 0 && c == 0; }
  constexpr bool operator==(const Mat2&) const = default;

  static constexpr Mat2 scale(Vec2 s) { return {s.x, 0, 0, s.y}; }
  // Counter-clockwise with the y axis up.
  static Mat2 rotation(float degrees);
};

// `p` turned by `degrees` counter-clockwise (y up) around `centre`.
Vec2 rotateAround(Vec2 p, Vec2 centre, float degrees);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

  // parseHexColor, throwing std::invalid_argument naming the text when it is not a colour.
  static Color hex(std::string_view text);
  // "#rrggbbaa", the inverse of hex().
  std::string toHex() const;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa", nothing else: no missing '#', no sign, no spaces,
// nothing after the digits. A short form doubles each digit ("#f80" is "#ff8800"); alpha is 1
// when not given.
std::optional<Color> parseHexColor(std::string_view text);

// x, y is the corner with the smallest coordinates: lower-left in the scene (y up),
// top-left on the canvas the renderer draws to (y down).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  // The common part; empty (w or h 0) when they do not meet.
  constexpr Rect intersect(const Rect& o) const {
    float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static constexpr Rect fromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace plat
