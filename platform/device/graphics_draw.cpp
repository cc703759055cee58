// Sprites (simple, nine-slice, filled) and text on the renderer.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/device/graphics.h"
#include "platform/base/log.h"

namespace plat {
namespace {

// Clamps before scaling, so a value beyond 0..1 cannot wrap around in the 8-bit result: 1.2 gives
// 255, and 0.5 becomes 127.5 and rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The modulation stays on the texture until it is next set, so a draw path has to set it before
// copying; otherwise the tint of an earlier draw would carry over.
void modulate(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

// The smaller of the two ratios makes the whole picture fit, centred along the other axis. A
// 200x100 picture in a 300x300 target takes k = 1.5, becomes 300x150 and moves down by 75. A
// picture or target without area leaves dst as it was.
Rect fitAspect(Rect dst, float w, float h) {
  if (w <= 0 || h <= 0 || dst.empty()) return dst;
  float k = std::min(dst.w / w, dst.h / h);
  float fw = w * k, fh = h * k;
  return {dst.x + (dst.w - fw) / 2, dst.y + (dst.h - fh) / 2, fw, fh};
}

// Unit-square point where a ray from the centre along angle `a` (y down) leaves the square.
SDL_FPoint edgePoint(float a) {
  float dx = std::cos(a), dy = std::sin(a);
  // Stretches the direction until its larger component is half the side: angle 0 gives (1, 0.5)
  // and a quarter of pi gives the corner (1, 1).
  float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

SDL_Texture* Graphics::textureOf(const Sprite& s) {
  if (s.missing()) return nullptr;
  // A texture works only with the renderer that made it, so the cached one counts only while the
  // ids match. After a renderer change the picture is uploaded again.
  if (s.texture_ && s.textureRenderer_ == rendererId_) return s.texture_;
  SDL_Surface* px = Sprites::surfaceOf(s);
  if (!px) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, px);
  if (!t) {
    Log::warn("picture " + s.file.string() + " cannot become a texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  s.texture_ = t;
  s.textureRenderer_ = rendererId_;
  // The pixels are let go only after the upload succeeded; the failure paths above leave the
  // sprite unchanged, so a later draw tries again.
  Sprites::releaseSurface(s);
  return t;
}

// Source in picture pixels, destination in canvas units.
void Graphics::drawQuad(SDL_Texture* t, float sx, float sy, float sw, float sh, Rect dst) {
  if (sw <= 0 || sh <= 0 || dst.empty()) return;
  // The source is rounded to whole picture pixels and kept at least one pixel wide and high, so a
  // thin slice or a tiny fill still has something to sample. The target keeps its fractions.
  SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
               std::max(1, static_cast<int>(std::lround(sw))), std::max(1, static_cast<int>(std::lround(sh)))};
  copy(t, &src, viewport_.x + dst.x * scale_, viewport_.y + dst.y * scale_, dst.w * scale_, dst.h * scale_);
}

void Graphics::drawSliced(const Sprite& s, SDL_Texture* t, Rect dst, const Rect* within) {
  const SpriteBorder& b = s.border;
  float l = b.left, r = b.right, tp = b.top, bt = b.bottom;
  // Borders larger than the target shrink together, as the picture's corners would.
  if (l + r > dst.w && l + r > 0) {
    // Borders of 40 and 40 in a target 60 wide give k = 0.75, so each takes 30 and the middle
    // column has no width left. Only target sizes shrink; the source columns below still use the
    // full borders, so corners are scaled and not cropped.
    float k = dst.w / (l + r);
    l *= k;
    r *= k;
  }
  if (tp + bt > dst.h && tp + bt > 0) {
    float k = dst.h / (tp + bt);
    tp *= k;
    bt *= k;
  }
  const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
  const float sxs[4] = {0, b.left, W - b.right, W};
  const float sys[4] = {0, b.top, H - b.bottom, H};
  const float dxs[4] = {dst.x, dst.x + l, dst.xMax() - r, dst.xMax()};
  const float dys[4] = {dst.y, dst.y + tp, dst.yMax() - bt, dst.yMax()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect d{dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]};
      float sx = sxs[col], sy = sys[row], sw = sxs[col + 1] - sx, sh = sys[row + 1] - sy;
      if (within && !d.empty()) {
        // The same share of the slice's pixels as of its target.
        Rect k = d.intersect(*within);
        if (k.empty()) continue;
        // The start moves before the size shrinks, because the shift is a share of the full slice.
        // For a slice 40 wide whose first 10 lie outside `within`, sx advances by a quarter of sw
        // and then sw drops to three quarters.
        sx += (k.x - d.x) / d.w * sw;
        sy += (k.y - d.y) / d.h * sh;
        sw *= k.w / d.w;
        sh *= k.h / d.h;
        d = k;
      }
      drawQuad(t, sx, sy, sw, sh, d);
    }
  }
}

// Builds a triangle fan around the middle of the target in unit-square coordinates, which serve
// both as texture coordinates and, scaled to dst, as positions. The points pass through toOutput,
// so the current turn applies.
void Graphics::drawRadial(SDL_Texture* t, Rect dst, const SpriteDraw& how) {
  const float twoPi = 2 * static_cast<float>(M_PI);
  static constexpr float kStart[4] = {0.5f, 0.f, 1.5f, 1.f};  // bottom, right, top, left, in units of pi
  float start = kStart[std::clamp(how.origin, 0, 3)] * static_cast<float>(M_PI);
  float sweep = std::clamp(how.amount, 0.f, 1.f) * twoPi;
  float dir = how.clockwise ? 1.f : -1.f;  // y down: growing angles turn clockwise on screen
  // Fan points: the start, every corner the sweep passes, the end. Between two of them the
  // square's edge is straight, so the triangles cover the swept part exactly.
  std::vector<float> steps{0};
  for (int k = 0; k < 4; ++k) {
    float corner = (0.25f + 0.5f * static_cast<float>(k)) * static_cast<float>(M_PI);
    // Distance from the start to this corner in the sweep's direction. fmod keeps the sign of its
    // input, so two full turns are added first to make it positive. Starting at the top,
    // clockwise, with amount 0.25, the corner offsets are 0.75, 1.25, 1.75 and 0.25 pi; only the
    // last is below the sweep of 0.5 pi, giving two triangles.
    float off = std::fmod((corner - start) * dir + 2 * twoPi, twoPi);
    if (off > 0 && off < sweep) steps.push_back(off);
  }
  std::sort(steps.begin(), steps.end());
  // Appended after the sort, since every corner kept is smaller than the sweep.
  steps.push_back(sweep);
  const SDL_Color col{channel(how.tint.r), channel(how.tint.g), channel(how.tint.b), channel(how.tint.a)};
  auto vertex = [&](SDL_FPoint u) {
    Vec2 p = toOutput(dst.x + u.x * dst.w, dst.y + u.y * dst.h);
    return SDL_Vertex{{p.x, p.y}, col, {u.x, u.y}};
  };
  std::vector<SDL_Vertex> v{vertex({0.5f, 0.5f})};
  for (float st : steps) v.push_back(vertex(edgePoint(start + dir * st)));
  std::vector<int> idx;
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  // The tint is already in the vertex colours; a modulation left by an earlier draw would multiply
  // into it.
  modulate(t, Color::white());
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Short form for callers with a plain number as the mode: out-of-range modes are clamped, and the
// rest keeps the SpriteDraw defaults, so fills start at the left or bottom, radial ones run
// clockwise and borders are honoured.
void Graphics::drawSprite(const Sprite& s, Rect dst, Color tint, float fill, int fillMode) {
  SpriteDraw how;
  how.tint = tint;
  how.amount = fill;
  how.fill = static_cast<FillMode>(std::clamp(fillMode, 0, 3));
  drawSprite(s, dst, how);
}

void Graphics::drawSprite(const Sprite& s, Rect dst, const SpriteDraw& how) {
  // Calls that would show nothing leave before the digest, so they neither change the signature
  // nor trigger the pending clear.
  if (!ready() || clipEmpty() || dst.empty() || how.tint.a <= 0) return;
  if (how.fill != FillMode::None && how.amount <= 0) return;
  if (signing_) {
    // A picture by its identity, and by whether it is there yet (the browser's data arrives
    // in parts and fills a missing sprite in place).
    const Sprite* id = &s;
    sign('s'), sign(id), sign(s.w), sign(s.h), sign(s.missing()), sign(dst), sign(how.tint);
    sign(static_cast<int>(how.fill)), sign(how.amount), sign(how.origin), sign(how.clockwise), sign(how.sliced),
        sign(how.preserveAspect);
    return;
  }
  // The texture comes before clearNow, so a picture that cannot be drawn leaves the clear pending
  // and the frame still marked blank.
  SDL_Texture* t = textureOf(s);
  if (!t) return;
  clearNow();
  blank_ = false;
  const bool sliced = how.sliced && s.border.any();
  if (how.preserveAspect && !sliced) dst = fitAspect(dst, static_cast<float>(s.w), static_cast<float>(s.h));
  const float amount = std::clamp(how.amount, 0.f, 1.f);
  // A full fill is the same as no fill, whatever its origin, so it takes the plain path.
  const FillMode fill = amount >= 1 ? FillMode::None : how.fill;
  if (fill == FillMode::Radial) return drawRadial(t, dst, how);
  modulate(t, how.tint);
  const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
  if (fill == FillMode::None) {
    if (sliced) return drawSliced(s, t, dst);
    return drawQuad(t, 0, 0, W, H, dst);
  }
  // Linear fills: the shown part of the target, and of the picture when drawn whole.
  Rect part = dst;
  // Target and picture are cut by the same share, so the picture is revealed and not squeezed. A
  // vertical fill of 0.25 from the bottom, with dst at y 100 and 200 high and a picture 80 high,
  // draws picture rows 60 to 80 at y 250 to 300.
  float sx = 0, sy = 0, sw = W, sh = H;
  if (fill == FillMode::Horizontal) {
    part.w = dst.w * amount;
    sw = W * amount;
    if (how.origin == 1) {
      part.x = dst.xMax() - part.w;
      sx = W - sw;
    }
  } else {
    part.h = dst.h * amount;
    sh = H * amount;
    if (how.origin == 0) {  // from the bottom, which is the larger y here
      part.y = dst.yMax() - part.h;
      sy = H - sh;
    }
  }
  if (!sliced) return drawQuad(t, sx, sy, sw, sh, part);
  // Slices are laid out for the full dst and then cut to the part, so the borders keep their size
  // as the amount changes. Unturned, the clip does the cutting; it must be popped again to keep
  // the clip stack balanced.
  if (turn_ != 0) return drawSliced(s, t, dst, &part);
  pushClip(part);
  drawSliced(s, t, dst);
  popClip();
}

namespace {
// Bold as a light multiple strike: the white glyphs' coverage taken at 0..spread pixels to the
// right, kept white so the texture's colour modulation stays exact. Frees `src`.
SDL_Surface* emboldened(SDL_Surface* src, int spread) {
  // The loops below read 32-bit pixels with alpha in the top byte, so other formats are converted
  // first. From here on `in` is the surface to free, and the source is released even when the
  // conversion fails.
  SDL_Surface* in = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (in != src) SDL_FreeSurface(src);
  if (!in) return nullptr;
  // Wider by `spread`, so the last column's strike to the right is not cut off. If this surface
  // cannot be made, the text is returned without the extra weight.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, in->w + spread, in->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return in;
  SDL_LockSurface(in);
  SDL_LockSurface(out);
  for (int y = 0; y < in->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) {
      Uint32 a = 0;
      for (int k = 0; k <= spread; ++k) {
        const int sx = x - k;
        // The strongest coverage wins and nothing is added up, so edges stay smooth: with a spread
        // of 1, alphas 0, 200, 80 become 0, 200, 200, 80.
        if (sx >= 0 && sx < in->w) a = std::max(a, row[sx] >> 24);
      }
      dst[x] = (a << 24) | 0x00FFFFFFu;
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(in);
  SDL_FreeSurface(in);
  return out;
}
}  // namespace

const Graphics::TextTexture* Graphics::textTexture(const std::string& text, int px, bool bold, int outline, int face) {
  std::string key = text;
  // The zero byte separates the text from the numbers after it, so a text ending in digits cannot
  // share a key with another text at another size. The fonts' epoch is part of the key, so entries
  // from an earlier epoch are no longer found and age out through the size limit.
  key += '\0';
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline) + "f" + std::to_string(face) + "e" +
         std::to_string(Fonts::instance().epoch());
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    // Splicing moves the list node without copying it, so the iterators held in textIndex_ stay
    // valid.
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    return &it->second->second;
  }
  TTF_Font* font = Fonts::instance().font(px, bold, outline, face);
  SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;  // nothing visible (zero width)
  if (const int spread = bold ? Fonts::instance().boldSpread(px, face) : 0; spread > 0) surf = emboldened(surf, spread);
  if (!surf) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
  TextTexture tt{tex, surf->w, surf->h, static_cast<std::size_t>(surf->w) * static_cast<std::size_t>(surf->h) * 4};
  if (!tex) {
    SDL_FreeSurface(surf);
    return nullptr;
  }
  // The surface is handed over here and not freed in this function, unlike on the failure path
  // above.
  keepPixels(tex, surf);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  textLru_.emplace_front(key, tt);
  textIndex_[key] = textLru_.begin();
  textBytes_ += tt.bytes;
  trimTextCache();
  // The returned pointer leads into the cache, and a later call may evict its entry, so use it
  // before asking for another text.
  auto it = textIndex_.find(key);
  return it == textIndex_.end() ? nullptr : &it->second->second;
}

void Graphics::trimTextCache() {
  // Keep the newest entry even when it alone is over the limit: it is about to be drawn.
  while (textBytes_ > textLimit_ && textLru_.size() > 1) {
    auto& [key, tt] = textLru_.back();
    // The kept pixels are found by texture pointer, so they go before the texture is destroyed; a
    // new texture could get the same address. `key` refers into the list node, so the index entry
    // is erased before the node is popped.
    forgetPixels(tt.texture);
    SDL_DestroyTexture(tt.texture);
    textBytes_ -= tt.bytes;
    textIndex_.erase(key);
    textLru_.pop_back();
  }
}

void Graphics::dropTextCache() {
  for (auto& [key, tt] : textLru_) {
    forgetPixels(tt.texture);
    SDL_DestroyTexture(tt.texture);
  }
  textLru_.clear();
  textIndex_.clear();
  textBytes_ = 0;
}

void Graphics::drawText(const TextLayout& layout, Rect dst, Color color, Color outline, float outlineWidth) {
  if (!ready() || clipEmpty() || color.a <= 0 || layout.lines.empty()) return;
  if (signing_) {
    sign('t'), sign(dst), sign(color), sign(outline), sign(outlineWidth), sign(layout.width), sign(layout.height),
        sign(layout.truncate);
    for (const auto& line : layout.lines) {
      sign(line.y), sign(line.width), sign(line.height), sign(line.ascent);
      for (const auto& run : line.runs) {
        // The length is signed along with the bytes, so moving a character from one run to the
        // next changes the digest.
        sign(run.text.data(), run.text.size()), sign(run.text.size()), sign(run.x), sign(run.width), sign(run.size);
        sign(run.bold), sign(run.face), sign(run.color.has_value());
        if (run.color) sign(*run.color);
      }
    }
    return;
  }
  clearNow();
  blank_ = false;
  std::size_t shown = layout.lines.size();
  float height = layout.height;
  if (layout.truncate) {
    // Counts the leading lines that fit whole, with half a unit of tolerance for rounding. The
    // height is then that of the shown lines alone, so middle and bottom alignment place what is
    // visible.
    shown = 0;
    while (shown < layout.lines.size() &&
           layout.lines[shown].y + layout.lines[shown].height <= dst.h + 0.5f)
      ++shown;
    height = shown ? layout.lines[shown - 1].y + layout.lines[shown - 1].height : 0;
  }
  int a = static_cast<int>(layout.align);
  // The alignment is a 3x3 grid read row by row: 5 gives column 2 and row 1, right-aligned and
  // vertically centred.
  int column = a % 3, row = a / 3;
  float yOff = row == 0 ? 0 : row == 1 ? (dst.h - height) / 2 : dst.h - height;
  // A visible outline is at least one output pixel wide, even when the scale would round it to
  // zero.
  int outlinePx = outlineWidth > 0 && outline.a > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale_))) : 0;
  for (std::size_t i = 0; i < shown; ++i) {
    const TextLine& line = layout.lines[i];
    float xOff = column == 0 ? 0 : column == 1 ? (dst.w - line.width) / 2 : dst.w - line.width;
    float baseline = viewport_.y + (dst.y + yOff + line.y + line.ascent) * scale_;
    for (const TextRun& run : line.runs) {
      if (run.text.empty()) continue;
      int px = std::max(1, static_cast<int>(std::lround(run.size * scale_)));
      // Rounded to whole output pixels, as is the baseline below, so the glyph bitmaps are not
      // smeared across neighbouring pixels.
      float x = std::round(viewport_.x + (dst.x + xOff + run.x) * scale_);
      if (run.face != 0) {
        // A fallback's glyphs (emoji come as colour bitmaps of one size): scaled to the line,
        // standing on the baseline, in their own colours; no outline.
        const float k = Fonts::instance().faceScale(run.face, px);
        const float ascent = static_cast<float>(TTF_FontAscent(Fonts::instance().font(px, run.bold, 0, run.face))) * k;
        const TextTexture* f = textTexture(run.text, px, run.bold, 0, run.face);
        if (!f) continue;
        Color c = run.color ? run.color->withAlpha(run.color->a * color.a) : color;
        if (k != 1) c = Color{1, 1, 1, c.a};
        modulate(f->texture, c);
        copy(f->texture, nullptr, x, std::round(baseline) - ascent, static_cast<float>(f->w) * k, static_cast<float>(f->h) * k);
        continue;
      }
      // Each run hangs from the shared baseline by its own ascent, so runs of different sizes on
      // one line stand level.
      int ascent = TTF_FontAscent(Fonts::instance().font(px, run.bold, 0));
      float top = std::round(baseline) - static_cast<float>(ascent);
      if (outlinePx > 0) {
        if (const TextTexture* o = textTexture(run.text, px, run.bold, outlinePx)) {
          modulate(o->texture, outline.withAlpha(outline.a * color.a));
          // The outlined bitmap is larger by the outline on every side, so it starts that much
          // further left and higher to sit around the fill drawn next.
          copy(o->texture, nullptr, x - static_cast<float>(outlinePx), top - static_cast<float>(outlinePx),
               static_cast<float>(o->w), static_cast<float>(o->h));
        }
      }
      const TextTexture* f = textTexture(run.text, px, run.bold, 0);
      if (!f) continue;
      // A run's own colour multiplies its alpha with that of the call: 0.5 in a text faded to 0.5
      // is drawn at 0.25.
      Color c = run.color ? run.color->withAlpha(run.color->a * color.a) : color;
      modulate(f->texture, c);
      copy(f->texture, nullptr, x, top, static_cast<float>(f->w), static_cast<float>(f->h));
    }
  }
}

}  // namespace plat
