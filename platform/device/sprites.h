#pragma once
// Pictures by resource path: "图片/卡牌/柜子" is the first 图片/卡牌/柜子.png under the
// resource roots. Loaded once and cached; the renderer makes the texture on first draw, so
// sizes can be read without a window.
//
// Nine-slice borders come from an optional sidecar next to the picture, 柜子.png.9, holding
// four numbers "left top right bottom" in pixels of the picture (whitespace separated). Without
// one the picture stretches whole. A missing or unreadable picture is logged once and draws as
// nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/geometry.h"

struct SDL_Surface;
struct SDL_Texture;

namespace plat {

struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  Sprite() = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite();

  std::string path;             // as asked for
  std::filesystem::path file;   // empty when the picture is missing
  int w = 0, h = 0;             // native size in pixels (= canvas units)
  SpriteBorder border;

  bool missing() const { return file.empty(); }
  Vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }

 private:
  friend class Sprites;
  friend class Graphics;
  mutable SDL_Surface* surface_ = nullptr;  // until the texture exists
  mutable SDL_Texture* texture_ = nullptr;
  mutable uint64_t textureRenderer_ = 0;    // Graphics::rendererId() the texture belongs to
};

using SpritePtr = std::shared_ptr<const Sprite>;

class Sprites {
 public:
  // Never null; a missing picture gives a sprite with missing() true.
  static SpritePtr get(std::string_view path);
  static Vec2 nativeSize(std::string_view path);
  static SpriteBorder readBorder(const std::filesystem::path& png, int w, int h);  // the sidecar, checked
  static void clear();
  // Fills in, in place, the pictures that were missing and have arrived since (the browser
  // build's data comes in parts; holders keep their sprite and see it appear).
  static void lookAgain();

  // For the renderer: the pixels of a sprite, loaded again if they were let go.
  static SDL_Surface* surfaceOf(const Sprite& s);
  static void releaseSurface(const Sprite& s);

 private:
  static std::shared_ptr<Sprite> load(std::string_view path);
  static bool fill(Sprite& s);
};

}  // namespace plat
