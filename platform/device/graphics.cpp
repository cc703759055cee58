/*
 * Draws fills, rounded rectangles and textures through an SDL renderer, either in a window or on
 * an off-screen surface, mapping canvas units to output pixels through a centred viewport. One of
 * the init calls must come first; then beginFrame picks the target and resets the clip and turn,
 * the draw calls follow, and endFrame flushes or presents. On the off-screen surface the draws
 * first try to write the pixels themselves, using cached copies of textures and shapes, and fall
 * back to SDL when that attempt returns false. The clear is held back until a draw needs it. While
 * a signature is being taken, the fill, clip and turn calls feed a hash instead of reaching the
 * renderer.
 */
#include "platform/device/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/device/soft_blend.h"

namespace plat {
namespace {

// The id of the renderer whose textures still exist, or 0 for none. Ids come from a counter that
// is raised before use, so the first is 1 and 0 never names a renderer.
std::atomic<uint64_t> liveRenderer{0};
uint64_t lastRendererId = 0;

// Clamps before scaling so the cast stays in range, then rounds: 0.5 becomes 127.5 and so 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

Graphics& Graphics::instance() {
  static Graphics* g = new Graphics;  // sprites may release textures during exit
  return *g;
}

// A running renderer is shut down before the size is checked, so a throw from here leaves no
// renderer at all. The surface has to outlive the software renderer, which draws straight into its
// pixels.
void Graphics::initHeadless(int w, int h) {
  if (ready()) shutdown();
  if (w <= 0 || h <= 0) throw GraphicsError("headless canvas size must be positive");
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw GraphicsError(std::string("cannot make the off-screen surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // The message is copied first, because SDL_GetError returns a shared buffer that later SDL
    // calls may overwrite.
    std::string error = SDL_GetError();
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    throw GraphicsError("cannot make the software renderer: " + error);
  }
  startRenderer();
}

void Graphics::initWindow(std::string title, int w, int h) {
  if (ready()) shutdown();
  Window& win = Window::instance();
  win.open(title, w, h);
  renderer_ = SDL_CreateRenderer(win.handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    Log::warn(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(win.handle(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    std::string error = SDL_GetError();
    win.close();
    throw GraphicsError("cannot make a renderer for the window: " + error);
  }
  startRenderer();
}

// Both init paths end here. The new id tells textures of this renderer from those of an earlier
// one, and clearing showing_ makes onScreen answer false until a frame has been shown on this
// renderer.
void Graphics::startRenderer() {
  showing_ = false;
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  rendererId_ = ++lastRendererId;
  liveRenderer = rendererId_;
  IMG_Init(IMG_INIT_PNG);
  layoutViewport();
}

// The order matters: the cached textures go while their renderer still exists, and the surface
// goes after the renderer that draws on it. The pixels in whole_ are freed by hand because
// dropPixels covers the cut pieces alone. Calling this without a renderer does nothing.
void Graphics::shutdown() {
  if (!renderer_) return;
  dropTextCache();
  dropCorners();
  dropPixels();
  dropCovers();
  for (auto& [t, w] : whole_) SDL_FreeSurface(w.px);
  whole_.clear();
  liveRenderer = 0;  // textures die with the renderer
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  targetSize_ = {};
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  Window::instance().close();
  canvasHeight_ = kDesignHeight;
  clips_.clear();
  inFrame_ = false;
}

// SDL destroys a renderer's textures along with it, so a texture with an older id is already gone
// and must not be touched. The cached pixels are forgotten before the texture is destroyed: the
// caches are keyed by its address, which SDL may hand out again for a new texture.
void Graphics::releaseTexture(SDL_Texture* t, uint64_t rendererId) {
  if (!t || rendererId == 0 || rendererId != liveRenderer.load()) return;
  instance().forgetPixels(t);
  SDL_DestroyTexture(t);
}

// The canvas width is fixed and its height follows the output's shape: an output twice as wide as
// it is tall gives half the canvas width, before the clamp to the allowed heights. An output
// without area gives the design height, which also avoids dividing by zero.
float Graphics::canvasHeightFor(Size output) {
  if (output.w <= 0 || output.h <= 0) return kDesignHeight;
  const float h = std::round(kCanvasWidth * static_cast<float>(output.h) / static_cast<float>(output.w));
  return std::clamp(h, kMinCanvasHeight, kMaxCanvasHeight);
}

void Graphics::handleResize() {
  if (ready()) layoutViewport();
}

// When the height was clamped the canvas no longer has the output's shape, so the smaller of the
// two scales is taken and the rest is split into bars. If 100 pixels are left over across, the
// viewport starts at x = 50. Taking at least 1 for each output side keeps scale_ above zero, which
// windowToCanvas divides by.
void Graphics::layoutViewport() {
  if (surface_) {
    output_ = {surface_->w, surface_->h};
  } else {
    SDL_GetRendererOutputSize(renderer_, &output_.w, &output_.h);
  }
  float ow = static_cast<float>(std::max(output_.w, 1)), oh = static_cast<float>(std::max(output_.h, 1));
  canvasHeight_ = canvasHeightFor(output_);
  scale_ = std::min(ow / kCanvasWidth, oh / canvasHeight_);
  float vw = kCanvasWidth * scale_, vh = canvasHeight_ * scale_;
  viewport_ = {std::round((ow - vw) / 2), std::round((oh - vh) / 2), vw, vh};
}

// A captured windowed frame goes to a texture first so a screenshot can read it later.
bool Graphics::ensureTarget() {
  // An off-screen surface can be read back at any time, so it needs no extra target.
  if (surface_) return false;
  if (target_ && targetSize_ == output_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, output_.w, output_.h);
  // A failed creation resets the recorded size along with the null pointer, so the next call tries
  // again.
  targetSize_ = target_ ? output_ : Size{};
  if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return target_ != nullptr;
}

// The target is chosen before applyClip, because SDL keeps a separate clip for the window and for
// a target texture. A capture request is used up by this frame even when no target could be made.
// blank_ stays true until something other than the clear colour is drawn, which lets fillRect skip
// a backdrop that would change nothing.
void Graphics::beginFrame(Color clear) {
  if (!ready()) return;
  layoutViewport();
  captured_ = captureNext_ && ensureTarget();
  captureNext_ = false;
  SDL_SetRenderTarget(renderer_, captured_ ? target_ : nullptr);
  inFrame_ = true;
  clear_ = clear;
  blank_ = true;
  clips_.clear();
  turn_ = 0;
  // The clear waits for the first draw: a frame that starts with an opaque fill of the whole
  // output needs none (every screen's backdrop is one).
  clearPending_ = true;
  applyClip();
}

// Has to run before anything is drawn in a frame: run later, it would wipe out what is already
// there. It does its work once per beginFrame and is skipped when a covering fill has already
// dropped the flag.
void Graphics::clearNow() {
  if (!clearPending_) return;
  clearPending_ = false;
  if (surface_ && !SDL_GetRenderTarget(renderer_)) {
    // SDL queues its draw commands. They must reach the surface before the pixels are written
    // directly, or they would land on top of the clear later.
    SDL_RenderFlush(renderer_);
    soft::fill({static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4},
               {0, 0, surface_->w, surface_->h}, {0, 0, surface_->w, surface_->h}, channel(clear_.r), channel(clear_.g),
               channel(clear_.b));
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The bars beside the canvas take the game's own background, not black: the page around the
  // browser build and a phone's status bar have that colour too.
  SDL_SetRenderDrawColor(renderer_, channel(clear_.r), channel(clear_.g), channel(clear_.b), 255);
  SDL_RenderClear(renderer_);
  // The clip was switched off so the clear could reach the bars too, and is put back for the draw
  // that asked for the clear.
  applyClip();
}

// The pending clear is carried out here for a frame that drew nothing, or nothing but a skipped
// backdrop. A captured frame is copied from its texture to the window before it is presented, and
// the texture keeps the picture for saveScreenshot.
void Graphics::endFrame() {
  if (!ready() || !inFrame_) return;
  clearNow();
  inFrame_ = false;
  ++framesDrawn_;
  if (!clips_.empty()) {
    Log::warn("frame ended with " + std::to_string(clips_.size()) + " clip(s) still pushed");
    clips_.clear();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (surface_) {
    SDL_RenderFlush(renderer_);
    return;
  }
  if (captured_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

Rect Graphics::clip() const { return clips_.empty() ? Rect{0, 0, kCanvasWidth, canvasHeight_} : clips_.back(); }

bool Graphics::clipEmpty() const { return clip().empty(); }

// The new clip is cut with the one in force, so nested clips can only shrink: x from 0 to 100
// followed by 50 to 200 leaves 50 to 100. Each push needs one popClip.
void Graphics::pushClip(Rect r) {
  clips_.push_back(clip().intersect(r));
  if (signing_) sign('('), sign(clips_.back());
  applyClip();
}

void Graphics::popClip() {
  if (signing_) sign(')');
  if (clips_.empty()) {
    Log::warn("popClip without a pushed clip");
    return;
  }
  clips_.pop_back();
  applyClip();
}

// The edges are rounded, not the size, so clips that share an edge in canvas units share it in
// pixels. At scale 1.5 with the viewport at 0, x 1 to 2 covers pixels 2 to 3 and x 2 to 3 covers 3
// to 5, with no gap or overlap. The result is cut to the output because the direct pixel writers
// use it.
SDL_Rect Graphics::clipPixels() const {
  Rect c = clip();
  int x0 = static_cast<int>(std::lround(viewport_.x + c.x * scale_));
  int y0 = static_cast<int>(std::lround(viewport_.y + c.y * scale_));
  int x1 = static_cast<int>(std::lround(viewport_.x + c.xMax() * scale_));
  int y1 = static_cast<int>(std::lround(viewport_.y + c.yMax() * scale_));
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, output_.w), y1 = std::min(y1, output_.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Uses the same rounding as clipPixels, so SDL's draws and the direct writes end on the same
// pixels. While signing the renderer's clip is left alone, since nothing is drawn.
void Graphics::applyClip() {
  if (!ready() || signing_) return;
  Rect c = clip();
  int x0 = static_cast<int>(std::lround(viewport_.x + c.x * scale_));
  int y0 = static_cast<int>(std::lround(viewport_.y + c.y * scale_));
  int x1 = static_cast<int>(std::lround(viewport_.x + c.xMax() * scale_));
  int y1 = static_cast<int>(std::lround(viewport_.y + c.yMax() * scale_));
  SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &px);
}

// The turn holds for the draws that follow until it is set again or a new frame begins. A NaN or
// infinite angle counts as no turn, which keeps it out of the vertex positions.
void Graphics::setRotation(float degrees, Vec2 centre) {
  turn_ = std::isfinite(degrees) ? degrees : 0;
  turnCentre_ = centre;
  if (signing_) sign('r'), sign(turn_), sign(turnCentre_);
}

Vec2 Graphics::toOutput(float cx, float cy) const {
  // y points down here, so a turn that looks counter-clockwise negates the usual sine.
  if (turn_ != 0) {
    Vec2 p = rotateAround({cx, -cy}, {turnCentre_.x, -turnCentre_.y}, turn_);
    cx = p.x;
    cy = -p.y;
  }
  return {viewport_.x + cx * scale_, viewport_.y + cy * scale_};
}

// Position and size are output pixels here, not canvas units. The pending clear is not run from
// here, so clearNow has to come first or it would later cover this copy.
void Graphics::copy(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h) {
  SDL_FRect d{x, y, w, h};
  if (turn_ == 0) {
    if (!blitOwn(t, src, x, y, w, h)) SDL_RenderCopyF(renderer_, t, src, &d);
    return;
  }
  // SDL takes the centre relative to the top left of the destination and turns clockwise for
  // positive angles, hence the subtraction of x and y and the negated turn.
  SDL_FPoint centre{viewport_.x + turnCentre_.x * scale_ - x, viewport_.y + turnCentre_.y * scale_ - y};
  SDL_RenderCopyExF(renderer_, t, src, &d, -turn_, &centre, SDL_FLIP_NONE);
}

// When the backdrop is skipped the clear stays pending, so the next draw or endFrame still paints
// that colour. An opaque upright fill that covers the whole output cancels the clear instead,
// because it overwrites each pixel anyway.
void Graphics::fillRect(Rect r, Color c) {
  if (!ready() || clipEmpty() || c.a <= 0) return;
  if (signing_) {
    sign('f'), sign(r), sign(c);
    return;
  }
  // A screen's backdrop in the colour the frame was just cleared to changes no pixel.
  if (blank_ && turn_ == 0 && c == clear_ && r.x <= 0 && r.y <= 0 && r.xMax() >= kCanvasWidth && r.yMax() >= canvasHeight_)
    return;
  blank_ = false;
  // Blending costs the software renderer a read of every pixel; an opaque fill needs none.
  const SDL_BlendMode mode = c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_FRect px{viewport_.x + r.x * scale_, viewport_.y + r.y * scale_, r.w * scale_, r.h * scale_};
  if (clearPending_ && turn_ == 0 && mode == SDL_BLENDMODE_NONE && coversOutput(px)) clearPending_ = false;
  clearNow();
  if (turn_ != 0) {
    if (r.empty()) return;
    SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    auto at = [&](float x, float y) {
      Vec2 p = toOutput(x, y);
      return SDL_Vertex{{p.x, p.y}, col, {0, 0}};
    };
    // The corners run round the rectangle, and the two triangles share the diagonal from corner 0
    // to corner 2.
    SDL_Vertex v[4] = {at(r.x, r.y), at(r.xMax(), r.y), at(r.xMax(), r.yMax()), at(r.x, r.yMax())};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (trianglesOwn(v, 4, idx, 6, c)) return;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    return;
  }
  if (fillOwn(px, c)) return;
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
  SDL_RenderFillRectF(renderer_, &px);
}

// Makes the top left quarter of a disc whose centre is the texture's bottom right corner; the
// other three corners are flips of it. The colour is white so that the texture's colour modulation
// can tint it.
SDL_Texture* Graphics::cornerTexture(int px) {
  if (auto it = corners_.find(px); it != corners_.end()) return it->second;
  if (corners_.size() >= 64) dropCorners();
  SDL_Surface* q = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!q) return nullptr;
  const float r = static_cast<float>(px);
  for (int y = 0; y < px; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(q->pixels) + y * q->pitch);
    for (int x = 0; x < px; ++x) {
      const float d = std::hypot(r - (static_cast<float>(x) + 0.5f), r - (static_cast<float>(y) + 0.5f));
      // Alpha falls from 1 to 0 over one pixel across the rim. With px = 4, the pixel at x 0, y 3
      // is about 3.54 from the centre, so its alpha is 0.96, stored as 246; the one at 0, 0 is
      // 4.95 away and gets 0.
      const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0xffffffu;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, q);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (t) keepPixels(t, q);
  else SDL_FreeSurface(q);
  // A texture that could not be made is stored as null too, so that size is not tried again until
  // the corners are dropped.
  corners_[px] = t;
  return t;
}

// Whether a fill of `px` sets every pixel of the output, as the renderer places it (fractions
// cut off) and through the clip.
bool Graphics::coversOutput(const SDL_FRect& px) const {
  const SDL_Rect c = clipPixels();
  if (c.x > 0 || c.y > 0 || c.w < output_.w || c.h < output_.h) return false;
  // The size is cut off like the position: on an output 1920 pixels wide, a fill of 1919.9 counts
  // as 1919 and does not cover it, so the clear is kept.
  const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
  return x <= 0 && y <= 0 && x + static_cast<int>(px.w) >= output_.w && y + static_cast<int>(px.h) >= output_.h;
}

// A scaled piece only when the clip leaves it whole: SDL stretches just the part of a clipped
// copy that shows, whose pixels differ a little from a part of the whole stretched.
bool Graphics::fitsClip(int x, int y, int w, int h) const {
  const SDL_Rect c = clipPixels();
  return x >= c.x && y >= c.y && x + w <= c.x + c.w && y + h <= c.y + c.h;
}

// Takes ownership of `s` on every path: it is either stored in whole_ or freed, and the caller
// must not use it afterwards. Both the surface and the texture must be ARGB8888, because the
// pixels are later read as 32-bit words in that layout.
void Graphics::keepPixels(SDL_Texture* t, SDL_Surface* s) {
  Uint32 format = 0;
  if (!surface_ || !t || !s || s->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_FreeSurface(s);
    return;
  }
  forgetPixels(t);
  whole_[t] = {s, soft::spans(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4)};
}

// Finds the pixels of a texture, or of a part of it, at the exact size they will be drawn. The
// result is borrowed from the caches and must not be freed; an empty one tells blitOwn to leave
// the copy to SDL. A size first asked for in frame 10 is only noted, asking again in frame 10
// still gives nothing, and the first request in a later frame builds the piece.
Graphics::Owned Graphics::pixelsFor(SDL_Texture* t, const SDL_Rect* src, int x, int y, int w, int h) {
  if (!src)
    if (auto it = whole_.find(t); it != whole_.end() && it->second.px->w == w && it->second.px->h == h)
      return {it->second.px, false, it->second.spans.data()};
  int tw = 0, th = 0;
  Uint32 format = 0;
  if (SDL_QueryTexture(t, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return {};
  const SDL_Rect from = src ? *src : SDL_Rect{0, 0, tw, th};
  // A source rectangle that reaches outside the texture is left to SDL, which cuts it itself.
  if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > tw || from.y + from.h > th) return {};
  if ((from.w != w || from.h != h) && !fitsClip(x, y, w, h)) return {};
  const Piece key{from.x, from.y, from.w, from.h, w, h};
  auto& all = pieces_[t];
  auto it = std::find_if(all.begin(), all.end(), [&](const Piece& p) { return p.same(key); });
  if (it == all.end()) {
    // A size seen once (a picture in the middle of a tween) is not worth keeping yet; a picture
    // that keeps changing size forgets the sizes it passed through.
    if (all.size() >= 32)
      std::erase_if(all, [&](const Piece& p) { return !p.pixels && p.frame != framesDrawn_; });
    all.push_back(key);
    all.back().frame = framesDrawn_;
    return {};
  }
  if (it->pixels || it->frame == framesDrawn_) {
    it->frame = framesDrawn_;
    return {it->pixels, it->opaque, it->pixels ? it->spans.data() : nullptr};
  }
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (pieceBytes_ + bytes > kPieceLimit) {
    // This empties pieces_, so `all` and `it` no longer point at anything and the function must
    // return at once. Sizes start again as unseen.
    dropPixels();
    return {};
  }
  SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* s = px ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
  if (!s) {
    SDL_FreeSurface(px);
    return {};
  }
  // The piece as the renderer would cut and stretch it on its way: unblended, unmodulated.
  SDL_Rect clipWas;
  // The clip is read before the target changes, since it belongs to the current target. Further
  // down the old target is set again before the clip for the same reason.
  SDL_RenderGetClipRect(renderer_, &clipWas);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  SDL_BlendMode blend;
  SDL_GetTextureBlendMode(t, &blend);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, s);
  // With blending and modulation off the piece holds the texture's plain pixels, so one copy
  // serves any tint or alpha; blitOwn applies the texture's own values at each draw.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  const SDL_Rect to{0, 0, w, h};
  int rc = SDL_RenderCopy(renderer_, t, &from, &to);
  if (rc == 0) rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px->pixels, px->pitch);
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clipWas : nullptr);
  SDL_DestroyTexture(s);
  if (rc != 0) {
    SDL_FreeSurface(px);
    return {};
  }
  it->pixels = px;
  it->opaque = soft::opaque(static_cast<const uint32_t*>(px->pixels), w, h, px->pitch / 4);
  it->spans = soft::spans(static_cast<const uint32_t*>(px->pixels), w, h, px->pitch / 4);
  it->frame = framesDrawn_;
  // Must match what forgetPixels subtracts, four bytes for each pixel of the drawn size: a piece
  // of 100 by 50 counts 20000 both times.
  pieceBytes_ += bytes;
  return {px, it->opaque, it->spans.data()};
}

// Returns false without having drawn anything, and the caller then makes the SDL call itself. It
// writes to the surface's memory, so it declines while a texture is the render target. It also
// declines for blend modes other than plain alpha blending, the one mode it reproduces.
bool Graphics::blitOwn(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h, int flip) {
  if (!surface_ || signing_ || SDL_GetRenderTarget(renderer_)) return false;
  // The software renderer places a copy on whole pixels, cutting the fractions off.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (iw <= 0 || ih <= 0) return false;
  SDL_BlendMode blend;
  if (SDL_GetTextureBlendMode(t, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
  const Owned own = pixelsFor(t, src, ix, iy, iw, ih);
  if (!own.px) return false;
  const SDL_Surface* px = own.px;
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  const SDL_Rect c = clipPixels();
  soft::blendCopy({static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4},
                  {c.x, c.y, c.w, c.h}, ix, iy, static_cast<const uint32_t*>(px->pixels), px->w, px->h, px->pitch / 4,
                  r, g, b, a, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, own.opaque, own.spans);
  return true;
}

// Returns false without drawing when SDL has to do the fill. A box of x 10.7, y 5.2, width 0.4 and
// height 3.9 becomes x 10, y 5, one pixel wide and three high.
bool Graphics::fillOwn(const SDL_FRect& px, Color c) {
  if (!surface_ || signing_ || px.w <= 0 || px.h <= 0 || SDL_GetRenderTarget(renderer_)) return false;
  SDL_RenderFlush(renderer_);
  const SDL_Rect k = clipPixels();
  // Whole pixels as SDL takes them: fractions cut off, at least one pixel.
  const soft::Box box{static_cast<int>(px.x), static_cast<int>(px.y), std::max(static_cast<int>(px.w), 1),
                      std::max(static_cast<int>(px.h), 1)};
  const soft::Pixels out{static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
  if (c.a >= 1) soft::fill(out, {k.x, k.y, k.w, k.h}, box, channel(c.r), channel(c.g), channel(c.b));
  else soft::blendFill(out, {k.x, k.y, k.w, k.h}, box, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
  return true;
}

// Frees both kinds of cached pixels for one texture. A piece that was only noted has no pixels and
// was never added to pieceBytes_, so it is not subtracted either.
void Graphics::forgetPixels(SDL_Texture* t) {
  if (auto it = whole_.find(t); it != whole_.end()) {
    SDL_FreeSurface(it->second.px);
    whole_.erase(it);
  }
  auto it = pieces_.find(t);
  if (it == pieces_.end()) return;
  for (auto& p : it->second)
    if (p.pixels) {
      SDL_FreeSurface(p.pixels);
      pieceBytes_ -= static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4;
    }
  pieces_.erase(it);
}

// Pieces only: the whole textures' pixels go with their textures.
void Graphics::dropPixels() {
  for (auto& [t, all] : pieces_)
    for (auto& p : all)
      if (p.pixels) SDL_FreeSurface(p.pixels);
  pieces_.clear();
  pieceBytes_ = 0;
}

void Graphics::dropCorners() {
  for (auto& [px, t] : corners_)
    if (t) {
      forgetPixels(t);
      SDL_DestroyTexture(t);
    }
  corners_.clear();
}

// The radius is held to half the shorter side: a 100 by 40 rectangle with radius 30 gets 20 and
// ends in half circles. A radius under half an output pixel would not show, so a plain rectangle
// is drawn.
void Graphics::fillRoundedRect(Rect r, float radius, Color c) {
  if (!ready() || clipEmpty() || c.a <= 0 || r.empty()) return;
  if (signing_) {
    sign('o'), sign(r), sign(radius), sign(c);
    return;
  }
  clearNow();
  blank_ = false;
  radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
  if (radius * scale_ < 0.5f) return fillRect(r, c);
  if (turn_ == 0 && software_) {
    // Upright, drawn by the CPU: on whole output pixels, so the seven pieces meet without seams
    // or overlaps (a GPU draws the fan below in one call, and faster).
    const float x0 = std::round(viewport_.x + r.x * scale_), y0 = std::round(viewport_.y + r.y * scale_);
    const float x1 = std::round(viewport_.x + r.xMax() * scale_), y1 = std::round(viewport_.y + r.yMax() * scale_);
    // Half the shorter side in whole pixels. Keeping R within it stops opposite corners from
    // overlapping and the bands from getting a negative size.
    const int most = static_cast<int>(std::min(x1 - x0, y1 - y0) / 2);
    if (most < 1) return fillRect(r, c);
    const int R = std::clamp(static_cast<int>(std::lround(radius * scale_)), 1, most);
    if (SDL_Texture* corner = cornerTexture(R)) {
      const float k = static_cast<float>(R);
      SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
      // A full-height middle band and two side strips between the corners. For a box of 100 by 40
      // pixels with R = 10 these are 80 by 40 and twice 10 by 20. No pixel belongs to two pieces,
      // so a translucent colour is blended just once.
      const SDL_FRect bands[3] = {{x0 + k, y0, x1 - x0 - 2 * k, y1 - y0},
                                  {x0, y0 + k, k, y1 - y0 - 2 * k},
                                  {x1 - k, y0 + k, k, y1 - y0 - 2 * k}};
      for (const auto& b : bands)
        if (b.w > 0 && b.h > 0 && !fillOwn(b, c)) SDL_RenderFillRectF(renderer_, &b);
      SDL_SetTextureColorMod(corner, channel(c.r), channel(c.g), channel(c.b));
      SDL_SetTextureAlphaMod(corner, channel(c.a));
      const struct {
        float x, y;
        int flip;
      } at[4] = {{x0, y0, SDL_FLIP_NONE},
                 {x1 - k, y0, SDL_FLIP_HORIZONTAL},
                 {x0, y1 - k, SDL_FLIP_VERTICAL},
                 {x1 - k, y1 - k, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL}};
      for (const auto& a : at) {
        SDL_FRect d{a.x, a.y, k, k};
        if (!blitOwn(corner, nullptr, a.x, a.y, k, k, a.flip))
          SDL_RenderCopyExF(renderer_, corner, nullptr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(a.flip));
      }
      return;
    }
  }
  SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
  auto px = [&](float x, float y) {
    Vec2 p = toOutput(x, y);
    return SDL_Vertex{{p.x, p.y}, col, {0, 0}};
  };
  // Turned: a convex outline, four quarter circles joined by a fan from the centre.
  const int steps = std::clamp(static_cast<int>(radius * scale_ / 2), 3, 16);
  // The corner centres run top right, top left, bottom left, bottom right. That matches the angle,
  // which grows by a quarter turn per corner with y negated, so the rim points follow one another
  // without crossing.
  const float cx[4] = {r.xMax() - radius, r.x + radius, r.x + radius, r.xMax() - radius};
  const float cy[4] = {r.y + radius, r.y + radius, r.yMax() - radius, r.yMax() - radius};
  std::vector<SDL_Vertex> v{px(r.center().x, r.center().y)};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= steps; ++i) {
      float a = static_cast<float>(M_PI) / 2 * (static_cast<float>(corner) + static_cast<float>(i) / steps);
      v.push_back(px(cx[corner] + radius * std::cos(a), cy[corner] - radius * std::sin(a)));
    }
  }
  std::vector<int> idx;
  // Vertex 0 is the centre and 1 to n are the rim. The remainder below closes the fan: with 3
  // steps there are 16 rim points, and the last triangle is 0, 16, 1.
  int n = static_cast<int>(v.size()) - 1;
  // Untextured geometry blends by the draw mode, which a frame starts with switched off.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (int i = 1; i <= n; ++i) {
    idx.insert(idx.end(), {0, i, i % n + 1});
  }
  if (trianglesOwn(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), c)) return;
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Draws untextured triangles in one colour from a cached count of how many triangles fill each
// pixel. The key holds the vertex positions relative to the shape's box plus the indices, so the
// same shape in another colour or moved by whole pixels reuses its entry. False means nothing was
// drawn and the caller must use SDL.
bool Graphics::trianglesOwn(const SDL_Vertex* v, int count, const int* idx, int indices, Color c) {
  if (!surface_ || signing_ || count <= 0 || SDL_GetRenderTarget(renderer_)) return false;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  // Converting NaN or infinity to int is undefined, so such shapes stop here.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
  // A margin of a pixel round the shape; whole-pixel shifts leave the rasteriser's pixels as they are.
  const int ox = static_cast<int>(std::floor(x0)) - 1, oy = static_cast<int>(std::floor(y0)) - 1;
  // For x from 10.3 to 20.6, ox is 9 and w is 21 - 9 + 2 = 14, which covers pixels 9 to 22.
  const int w = static_cast<int>(std::ceil(x1)) - ox + 2, h = static_cast<int>(std::ceil(y1)) - oy + 2;
  if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > (1u << 22)) return false;
  std::vector<SDL_Vertex> at(v, v + count);
  std::string key;
  key.reserve(static_cast<std::size_t>(count) * 8 + static_cast<std::size_t>(indices) * 4);
  for (auto& p : at) {
    p.position.x -= static_cast<float>(ox), p.position.y -= static_cast<float>(oy);
    key.append(reinterpret_cast<const char*>(&p.position), sizeof p.position);
  }
  key.append(reinterpret_cast<const char*>(idx), static_cast<std::size_t>(indices) * sizeof *idx);
  // Done before the insertion below, because emptying the map afterwards would leave `cover`
  // dangling.
  if (covers_.size() >= 4096) dropCovers();  // shapes that keep turning leave a trail of keys
  auto [it, fresh] = covers_.try_emplace(std::move(key));
  Cover& cover = it->second;
  // A shape is counted in a later frame than the one it was first seen in; drawing it twice in one
  // frame is not enough.
  if (fresh || (!cover.counts && cover.frame == framesDrawn_)) {
    // Seen once so far (a shape in the middle of a turn is not worth keeping yet).
    cover.frame = framesDrawn_;
    return false;
  }
  if (!cover.counts) {
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (coverBytes_ + bytes > kPieceLimit / 4) {
      // `cover` is destroyed by this call, so nothing may touch it before the return.
      dropCovers();
      return false;
    }
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* s = px ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    if (!s) {
      SDL_FreeSurface(px);
      return false;
    }
    // Each triangle adds one to the pixels it fills: the renderer's own coverage, counted.
    SDL_Rect clipWas;
    SDL_RenderGetClipRect(renderer_, &clipWas);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, s);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Additive blending scales the colour by its alpha, so full alpha makes each triangle add
    // exactly 1. A pixel that two triangles fill ends up as 2, where SDL would have blended the
    // colour twice.
    for (auto& p : at) p.color = SDL_Color{1, 1, 1, 255};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
    int rc = SDL_RenderGeometry(renderer_, nullptr, at.data(), count, idx, indices);
    if (rc == 0) rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px->pixels, px->pitch);
    // The window or surface is the right target to return to, since the check at the top turned
    // away calls made with a texture target set.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, clipped ? &clipWas : nullptr);
    SDL_DestroyTexture(s);
    if (rc != 0) {
      SDL_FreeSurface(px);
      return false;
    }
    cover.counts = px;
    coverBytes_ += bytes;
  }
  cover.frame = framesDrawn_;
  SDL_RenderFlush(renderer_);
  const SDL_Rect k = clipPixels();
  // Packed in the surface's ARGB order: opaque red is 0xffff0000.
  const uint32_t colour = (uint32_t{channel(c.a)} << 24) | (uint32_t{channel(c.r)} << 16) | (uint32_t{channel(c.g)} << 8) |
                          channel(c.b);
  soft::blendCounted({static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4},
                     {k.x, k.y, k.w, k.h}, ox, oy, static_cast<const uint32_t*>(cover.counts->pixels), w, h,
                     cover.counts->pitch / 4, colour);
  return true;
}

void Graphics::dropCovers() {
  // Shapes seen only once have null counts, which SDL_FreeSurface accepts.
  for (auto& [key, cover] : covers_) SDL_FreeSurface(cover.counts);
  covers_.clear();
  coverBytes_ = 0;
}

// FNV-1a over eight bytes at a time: fast, and a changed frame that hashes like the one on
// screen is about one in 2^64.
void Graphics::sign(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // Copied because the data may not be aligned for a 64-bit read. Twelve bytes make one such
    // step and four single-byte steps.
    std::memcpy(&w, b + i, 8);
    sign_ = (sign_ ^ w) * 0x100000001b3ull;
    // A multiplication carries changes only towards higher bits; the shift folds them back into
    // the lower ones.
    sign_ ^= sign_ >> 29;
  }
  for (; i < n; ++i) sign_ = (sign_ ^ b[i]) * 0x100000001b3ull;
}

// Runs the drawing code with signing_ on, so equal hashes mean, bar a collision, that the signed
// calls were the same. The walk starts with no clip and no turn, as a frame does, and the output
// size goes in first so a resize changes the result. Returns 0 without walking when there is no
// renderer.
uint64_t Graphics::signatureOf(Color clear, const std::function<void()>& walk) {
  if (!ready()) return 0;
  auto clips = std::move(clips_);
  // A moved-from vector is not guaranteed to be empty, so it is cleared explicitly.
  clips_.clear();
  const float turn = turn_;
  const Vec2 centre = turnCentre_;
  turn_ = 0;
  signing_ = true;
  sign_ = 0xcbf29ce484222325ull;
  sign(output_.w), sign(output_.h), sign(canvasHeight_), sign(clear);
  try {
    walk();
  } catch (...) {
    // Signing must end before the exception leaves, or later draws would be hashed instead of
    // drawn.
    signing_ = false;
    clips_ = std::move(clips);
    throw;
  }
  signing_ = false;
  clips_ = std::move(clips);
  turn_ = turn;
  turnCentre_ = centre;
  return sign_;
}

// A waiting capture always answers false, because it needs a frame that is really drawn. The size
// is compared as well, since the shown picture belongs to the output it was drawn for.
bool Graphics::onScreen(uint64_t signature) const {
  return showing_ && !captureNext_ && shown_ == signature && shownOutput_ == output_;
}

// Saves the viewport alone, without the bars beside the canvas. Failures are logged and returned
// as false, not thrown.
bool Graphics::saveScreenshot(const std::filesystem::path& png) {
  if (!ready()) {
    Log::warn("no screenshot " + png.string() + ": the renderer is not running");
    return false;
  }
  if (!surface_ && !captured_) Log::warn("screenshot read from the window's back buffer; it may be stale");
  SDL_Rect vp{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
              static_cast<int>(std::lround(viewport_.w)), static_cast<int>(std::lround(viewport_.h))};
  vp.w = std::min(vp.w, output_.w - vp.x);
  vp.h = std::min(vp.h, output_.h - vp.y);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, vp.w, vp.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Log::warn("no screenshot " + png.string() + ": " + SDL_GetError());
    return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  // endFrame has already switched back to the window, so a captured frame is read from its own
  // texture. The clip is saved after this switch and restored before switching back, because it
  // belongs to that target.
  if (captured_) SDL_SetRenderTarget(renderer_, target_);
  SDL_Rect savedClip;
  SDL_RenderGetClipRect(renderer_, &savedClip);
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  int rc = SDL_RenderReadPixels(renderer_, &vp, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
  SDL_RenderSetClipRect(renderer_, clipped ? &savedClip : nullptr);
  if (captured_) SDL_SetRenderTarget(renderer_, previous);
  std::error_code ec;
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
  // The PNG is written only when the read worked, and the message below takes its error from
  // whichever step failed. A folder that could not be made shows up here as a failed save.
  bool ok = rc == 0 && IMG_SavePNG(shot, png.c_str()) == 0;
  if (!ok) Log::warn("no screenshot " + png.string() + ": " + (rc != 0 ? SDL_GetError() : IMG_GetError()));
  SDL_FreeSurface(shot);
  return ok;
}

// Window coordinates can be coarser than output pixels on high-density displays. With a window 800
// wide, an output 1600 wide, scale 2 and no bars, x = 100 becomes pixel 200 and canvas 100.
// Without a renderer the point comes back unchanged.
Vec2 Graphics::windowToCanvas(float wx, float wy) const {
  float kx = 1, ky = 1;
  if (!surface_ && Window::instance().isOpen()) {
    Size ws = Window::instance().size();
    if (ws.w > 0 && ws.h > 0) {
      kx = static_cast<float>(output_.w) / static_cast<float>(ws.w);
      ky = static_cast<float>(output_.h) / static_cast<float>(ws.h);
    }
  }
  if (!ready()) return {wx, wy};
  return {(wx * kx - viewport_.x) / scale_, (wy * ky - viewport_.y) / scale_};
}

// The inverse of windowToCanvas: viewport and scale first, then output pixels to window units. The
// current turn is not applied in either direction.
Vec2 Graphics::canvasToWindow(float cx, float cy) const {
  if (!ready()) return {cx, cy};
  float px = viewport_.x + cx * scale_, py = viewport_.y + cy * scale_;
  if (!surface_ && Window::instance().isOpen()) {
    Size ws = Window::instance().size();
    if (output_.w > 0 && output_.h > 0) {
      px *= static_cast<float>(ws.w) / static_cast<float>(output_.w);
      py *= static_cast<float>(ws.h) / static_cast<float>(output_.h);
    }
  }
  return {px, py};
}

void Graphics::setTextCacheLimit(std::size_t bytes) {
  textLimit_ = bytes;
  trimTextCache();
}

}  // namespace plat
