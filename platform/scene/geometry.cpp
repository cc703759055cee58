/*
 * Implements exact quarter-turn rotation and the conversion between colours and hex text.
 * parseHexColor() reports bad text as an empty optional, which Color::hex() turns into an
 * exception.
 */
#include "platform/scene/geometry.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace plat {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Mat2 Mat2::rotation(float degrees) {
  float turns = degrees / 90;
  // Quarter turns exactly, so a card turned on its side stays pixel-aligned.
  if (turns == std::floor(turns)) {
    // fmod keeps the sign, so 4 is added before the last remainder: -90 degrees gives -1, then 3,
    // the same matrix as 270.
    int q = ((static_cast<int>(std::fmod(turns, 4.0f)) % 4) + 4) % 4;
    static constexpr Mat2 kQuarter[4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    return kQuarter[q];
  }
  float r = degrees * static_cast<float>(M_PI) / 180;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, -sn, sn, cs};
}

Vec2 rotateAround(Vec2 p, Vec2 centre, float degrees) {
  // Returns the point untouched, without the rounding that subtracting and adding the centre can
  // bring.
  if (degrees == 0) return p;
  return centre + Mat2::rotation(degrees).apply(p - centre);
}

std::optional<Color> parseHexColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  size_t width = n <= 4 ? 1 : 2;  // digits per channel
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n; i += width) {
    // With one digit per channel both reads hit the same character: the 8 in "#f80" gives 8 * 16 +
    // 8 = 136, as "88" would.
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + width - 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i / width] = float(hi * 16 + lo) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

Color Color::hex(std::string_view text) {
  if (auto c = parseHexColor(text)) return *c;
  throw std::invalid_argument("not a colour \"" + std::string(text) + "\" (want #rgb, #rgba, #rrggbb or #rrggbbaa)");
}

std::string Color::toHex() const {
  auto byte = [](float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Adding a half rounds to nearest: 0.5 becomes 127.5, then 128, printed as 80. A parsed byte
    // therefore comes back unchanged.
    return unsigned(v * 255.0f + 0.5f);
  };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

}  // namespace plat
