#pragma once
// One SDL_Renderer path for every mode: a hardware renderer in a window (software when
// none is available) or a software renderer on an off-screen surface when headless.
// The design canvas is 1080 units wide; its height follows the output's shape from 1920 (16:9)
// to 2520 (21:9), so a short phone draws the game as large as a tall one, and the canvas is
// scaled to fit the output, letterboxed beyond those shapes.
// Draw calls take CANVAS coordinates with the origin at the TOP-LEFT and y DOWN.
// Without an init every draw call does nothing, so the scene tree runs without SDL.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/fonts.h"
#include "platform/scene/geometry.h"
#include "platform/device/sprites.h"
#include "platform/device/window.h"

struct SDL_FRect;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace plat {

enum class FillMode { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

struct SpriteDraw {
  Color tint;
  FillMode fill = FillMode::None;
  float amount = 1;       // 0..1 of the picture shown
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
  // 2 top, 3 left — where the sweep starts.
  int origin = 0;
  bool clockwise = true;  // radial sweep direction on screen
  bool sliced = true;     // use the sprite's nine-slice borders when it has them (not for
                          // radial fills, which show the picture whole)
  bool preserveAspect = false;
};

class Graphics {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kMinCanvasHeight = 1920;
  static constexpr float kMaxCanvasHeight = 2520;
  static constexpr float kDesignHeight = 2340;  // the canvas before any output is known
  // The canvas height for an output of that many pixels.
  static float canvasHeightFor(Size output);

  static Graphics& instance();

  // Throw GraphicsError with SDL's reason when the mode cannot start.
  void initWindow(std::string title, int w, int h);
  void initHeadless(int w = 1080, int h = 2340);
  void shutdown();
  bool ready() const { return renderer_ != nullptr; }
  bool headless() const { return surface_ != nullptr; }

  void handleResize();  // after the window changed size; beginFrame also notices
  void beginFrame(Color clear);
  void endFrame();
  // The next windowed frame is drawn off screen as well, so saveScreenshot reads it whole
  // after it was presented; other frames go straight to the window (a render target costs a
  // wait on the GPU in the browser).
  void captureNextFrame() { captureNext_ = true; }

  // What a walk of draw calls would put on screen, as a digest, drawing nothing: `walk` makes
  // the calls. A frame whose digest is that of the frame on screen need not be drawn again
  // (an idle screen costs a walk, not a redraw; a phone's battery notices). Every draw call
  // goes into it with what decides its pixels (a picture by its identity and whether it has
  // arrived, a text by its runs and faces), and so do the clips, the turn and the output.
  uint64_t signatureOf(Color clear, const std::function<void()>& walk);
  // Whether the frame with this digest is the one on screen (false after invalidate(), a
  // capture request or a new output); drawn() records the one drawn.
  bool onScreen(uint64_t signature) const;
  void drawn(uint64_t signature) { shown_ = signature, showing_ = true, shownOutput_ = output_; }
  // The window lost what it showed (uncovered, restored): the next frame is drawn whatever it is.
  void invalidate() { showing_ = false; }
  // Frames drawn onto the output since the renderer started (a skipped frame is not counted).
  uint64_t framesDrawn() const { return framesDrawn_; }

  void fillRect(Rect r, Color c);
  void fillRoundedRect(Rect r, float radius, Color c);
  void drawSprite(const Sprite& s, Rect dst, Color tint, float fill = 1, int fillMode = 0);
  void drawSprite(const Sprite& s, Rect dst, const SpriteDraw& how);
  // The layout is placed in `dst` by its alignment. Rich-text colours replace `color`
  // but keep its alpha as a multiplier, so fading works; the outline is drawn beneath.
  void drawText(const TextLayout& layout, Rect dst, Color color, Color outline = Color::clear(),
                float outlineWidth = 0);

  // Everything drawn from now on is turned by `degrees` counter-clockwise (as seen) around
  // `centre` (canvas units), until the next call; 0 turns nothing. Clips stay upright.
  // A new frame starts unturned.
  void setRotation(float degrees, Vec2 centre = {});
  float rotation() const { return turn_; }

  // Clips intersect with the one below; the canvas is the outermost.
  void pushClip(Rect r);
  void popClip();
  Rect clip() const;

  // The canvas as shown (without letterbox bars), at output resolution. Works in both modes
  // and outside a frame (it shows the last frame). Logs a warning and returns false on failure.
  bool saveScreenshot(const std::filesystem::path& png);

  Vec2 windowToCanvas(float wx, float wy) const;   // canvas top-left, y down
  Vec2 canvasToWindow(float cx, float cy) const;
  float scale() const { return scale_; }           // output pixels per canvas unit
  float canvasHeight() const { return canvasHeight_; }
  Vec2 canvasSize() const { return {kCanvasWidth, canvasHeight_}; }
  Size outputSize() const { return output_; }

  SDL_Renderer* renderer() const { return renderer_; }
  uint64_t rendererId() const { return rendererId_; }
  // Destroys a texture made by the renderer `rendererId` if that renderer still lives.
  static void releaseTexture(SDL_Texture* t, uint64_t rendererId);

  void setTextCacheLimit(std::size_t bytes);
  std::size_t textCacheBytes() const { return textBytes_; }

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::size_t bytes = 0;
  };
  Graphics() = default;
  void startRenderer();
  void layoutViewport();
  bool ensureTarget();
  void applyClip();
  SDL_Rect clipPixels() const;  // the current clip in output pixels, within the output
  bool fitsClip(int x, int y, int w, int h) const;
  bool coversOutput(const SDL_FRect& px) const;
  void clearNow();  // the frame's clear, if nothing has drawn over the whole output yet
  bool clipEmpty() const;
  SDL_Texture* textureOf(const Sprite& s);
  // Canvas point to output pixels, turned by the current rotation.
  Vec2 toOutput(float cx, float cy) const;
  // One texture copy to the output pixel rect (x, y, w, h), turned by the current rotation.
  void copy(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h);
  void drawQuad(SDL_Texture* t, float sx, float sy, float sw, float sh, Rect dst);
  // `within`: only the part of the slices inside it (a linear fill of a turned frame, where
  // an upright clip would cut the wrong shape).
  void drawSliced(const Sprite& s, SDL_Texture* t, Rect dst, const Rect* within = nullptr);
  void drawRadial(SDL_Texture* t, Rect dst, const SpriteDraw& how);
  const TextTexture* textTexture(const std::string& text, int px, bool bold, int outline, int face = 0);
  // A white quarter disc of radius `px` output pixels (the upper-left corner), edges smoothed;
  // on a software renderer rounded blocks are three fills and four of these, not a fan of
  // triangles through its slow rasteriser.
  SDL_Texture* cornerTexture(int px);
  void dropCorners();
  // Headless, the renderer draws into our own surface, and the copies and fills SDL's software
  // renderer is slowest at (tinted, translucent) are blended here instead, with its arithmetic.
  // The pixels of a copy: a text's or corner's whole texture, kept when it was made, or a piece
  // of a picture at its output size (stretched as SDL stretches) once it is seen on two frames.
  // Null: SDL draws it.
  struct Owned {
    const SDL_Surface* px = nullptr;
    bool opaque = false;
    const uint16_t* spans = nullptr;
  };
  Owned pixelsFor(SDL_Texture* t, const SDL_Rect* src, int x, int y, int w, int h);
  bool blitOwn(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h, int flip = 0);
  bool fillOwn(const SDL_FRect& px, Color c);
  // Triangles of one colour (a turned fill, a turned rounded block): the pixels they cover, and
  // how often, are kept once the same shape at the same fraction of a pixel is seen on two frames.
  bool trianglesOwn(const SDL_Vertex* v, int count, const int* idx, int indices, Color c);
  void keepPixels(SDL_Texture* t, SDL_Surface* s);
  void forgetPixels(SDL_Texture* t);
  void dropPixels();
  void dropTextCache();
  void trimTextCache();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;   // headless target
  SDL_Texture* target_ = nullptr;    // windowed: a captured frame is drawn here, then presented
  bool captureNext_ = false;
  bool captured_ = false;            // the last frame is in target_
  Color clear_;                      // what this frame was cleared to
  bool blank_ = false;               // nothing drawn since the clear
  bool clearPending_ = false;        // the clear is still to be made
  bool signing_ = false;             // draw calls go into sign_ instead of onto the output
  uint64_t sign_ = 0;
  uint64_t shown_ = 0;               // the digest of the frame on screen
  bool showing_ = false;
  Size shownOutput_;
  uint64_t framesDrawn_ = 0;
  void sign(const void* p, std::size_t n);
  template <class T>
  void sign(const T& v) { sign(&v, sizeof v); }
  Size output_;
  Size targetSize_;
  Rect viewport_;                    // output pixels
  float scale_ = 1;
  float canvasHeight_ = kDesignHeight;
  uint64_t rendererId_ = 0;
  bool inFrame_ = false;
  std::vector<Rect> clips_;
  float turn_ = 0;
  Vec2 turnCentre_;

  // Rasterised text runs keyed by (text, pixel size, bold, outline), most recent first.
  std::list<std::pair<std::string, TextTexture>> textLru_;
  std::unordered_map<std::string, std::list<std::pair<std::string, TextTexture>>::iterator> textIndex_;
  std::size_t textLimit_ = 48u << 20;
  std::unordered_map<int, SDL_Texture*> corners_;
  struct Piece {
    int sx, sy, sw, sh, w, h;
    SDL_Surface* pixels = nullptr;  // null: seen on one frame so far
    bool opaque = false;
    std::vector<uint16_t> spans;
    uint64_t frame = 0;
    bool same(const Piece& o) const {
      return sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w && h == o.h;
    }
  };
  std::unordered_map<SDL_Texture*, std::vector<Piece>> pieces_;
  struct Whole {
    SDL_Surface* px = nullptr;
    std::vector<uint16_t> spans;
  };
  std::unordered_map<SDL_Texture*, Whole> whole_;
  struct Cover {
    SDL_Surface* counts = nullptr;  // null: seen on one frame so far
    uint64_t frame = 0;
  };
  std::unordered_map<std::string, Cover> covers_;  // by the shape, shifted to its whole-pixel corner
  std::size_t coverBytes_ = 0;
  void dropCovers();
  std::size_t pieceBytes_ = 0;
  static constexpr std::size_t kPieceLimit = 96u << 20;
  bool software_ = false;            // the renderer draws with the CPU (headless, no GPU)
  std::size_t textBytes_ = 0;
};

}  // namespace plat
