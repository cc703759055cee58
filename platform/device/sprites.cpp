/*
 * Loads pictures by resource path and shares them through a cache guarded by cacheMutex. A picture
 * that cannot be loaded is cached too, and lookAgain(), called when more resources arrive, fills
 * it in place, so whoever already holds the sprite gets the picture. The pixels can be released
 * and are read again from the file when surfaceOf() next needs them.
 */
#include "platform/device/sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/device/graphics.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace plat {
namespace {

std::mutex cacheMutex;
std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;

SDL_Surface* loadPixels(const std::filesystem::path& file, std::string& error) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    error = IMG_GetError();
    return nullptr;
  }
  // Everything becomes ARGB8888, so users of the surface meet one layout.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) error = SDL_GetError();
  return argb;
}

}  // namespace

// Bypasses the cache, and returns a sprite even when the picture could not be read.
std::shared_ptr<Sprite> Sprites::load(std::string_view path) {
  auto s = std::make_shared<Sprite>();
  s->path = std::string(path);
  fill(*s);
  return s;
}

// The browser build ships its pictures as WebP, a fraction of the PNG's size.
bool Sprites::fill(Sprite& s) {
  auto file = Resources::find(s.path, {".png", ".webp"});
  if (!file) {
    // In the browser the picture may be in a part of the data still on its way.
    if (!Resources::arriving()) Log::warn("picture \"" + s.path + "\" is not under the resource roots; it draws as nothing");
    return false;
  }
  std::string error;
  SDL_Surface* px = loadPixels(*file, error);
  if (!px) {
    Log::warn("picture " + file->string() + " cannot be read (" + error + "); it draws as nothing");
    return false;
  }
  // Set only once the pixels are in hand, so a failed attempt leaves the sprite as it was, ready
  // for another try.
  s.file = *file;
  s.w = px->w;
  s.h = px->h;
  s.surface_ = px;
  s.border = readBorder(*file, s.w, s.h);
  return true;
}

Sprite::~Sprite() {
  if (surface_) SDL_FreeSurface(surface_);
  Graphics::releaseTexture(texture_, textureRenderer_);
}

SpritePtr Sprites::get(std::string_view path) {
  // The static registers the callback once, ahead of the lock, since lookAgain() takes the same
  // non-recursive mutex.
  static const bool listening = (Resources::onArrival(&Sprites::lookAgain), true);
  (void)listening;
  std::lock_guard lock(cacheMutex);
  std::string key(path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Loaded under the lock, so two threads asking for one path share one sprite.
  auto s = load(path);
  cache.emplace(std::move(key), s);
  return s;
}

Vec2 Sprites::nativeSize(std::string_view path) { return get(path)->size(); }

SpriteBorder Sprites::readBorder(const std::filesystem::path& png, int w, int h) {
  auto side = png;
  // Appended to the full name: a.png has its borders in a.png.9.
  side += ".9";
  std::ifstream in(side);
  if (!in) return {};
  SpriteBorder b;
  std::string rest;
  // Reading a fifth item successfully is an error too.
  if (!(in >> b.left >> b.top >> b.right >> b.bottom) || (in >> rest)) {
    Log::warn("nine-slice file " + side.string() + " should hold four numbers \"left top right bottom\"; ignored");
    return {};
  }
  bool negative = b.left < 0 || b.top < 0 || b.right < 0 || b.bottom < 0;
  // Borders may meet exactly: 10 + 22 fits a width of 32.
  if (negative || b.left + b.right > static_cast<float>(w) || b.top + b.bottom > static_cast<float>(h)) {
    Log::warn("nine-slice file " + side.string() + " has borders that do not fit the " + std::to_string(w) + "x" +
              std::to_string(h) + " picture; ignored");
    return {};
  }
  return b;
}

void Sprites::lookAgain() {
  std::lock_guard lock(cacheMutex);
  for (auto& [path, s] : cache)
    if (s->missing()) fill(*s);
}

void Sprites::clear() {
  std::lock_guard lock(cacheMutex);
  // Drops only the cache's references; sprites held elsewhere live on, and a later get() loads a
  // separate one.
  cache.clear();
}

SDL_Surface* Sprites::surfaceOf(const Sprite& s) {
  // A missing sprite gives null without touching the disk.
  if (s.surface_ || s.missing()) return s.surface_;
  std::string error;
  s.surface_ = loadPixels(s.file, error);
  if (!s.surface_) Log::warn("picture " + s.file.string() + " cannot be read again (" + error + ")");
  return s.surface_;
}

void Sprites::releaseSurface(const Sprite& s) {
  if (s.surface_) SDL_FreeSurface(s.surface_);
  // Null makes surfaceOf() read the file again and keeps the destructor from freeing twice.
  s.surface_ = nullptr;
}

}  // namespace plat
