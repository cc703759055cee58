// The headless renderer's own blending gives SDL's pixels: copies plain, tinted, faded and
// mirrored, translucent fills, and triangle fans from their counted coverage, at fractional
// places and cut by a clip, compared with the same draw made by SDL's software renderer over
// the same random background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/device/soft_blend.h"

using namespace plat;

namespace {

constexpr int W = 160, H = 120;

struct Canvas {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Canvas() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  uint32_t* px() const { return static_cast<uint32_t*>(s->pixels); }
  soft::Pixels view() const { return {px(), W, H, s->pitch / 4}; }
};

// Random pixels with every alpha, many of them fully clear or fully opaque as real pictures are.
std::vector<uint32_t> noise(std::mt19937& rng, int n) {
  std::vector<uint32_t> v(static_cast<size_t>(n));
  for (auto& p : v) {
    p = rng();
    switch (rng() % 4) {
      case 0: p &= 0x00ffffffu; break;
      case 1: p |= 0xff000000u; break;
      default: break;
    }
  }
  return v;
}

struct Tint {
  uint8_t r, g, b, a;
};

TEST(SoftBlend, CopiesAndFillsGiveSdlsPixels) {
  ASSERT_EQ(SDL_Init(0), 0);
  std::mt19937 rng(7);
  const Tint tints[] = {{255, 255, 255, 255}, {200, 90, 30, 255}, {255, 255, 255, 128}, {12, 250, 128, 77}, {0, 0, 0, 255}};
  const SDL_Rect clips[] = {{0, 0, W, H}, {13, 9, 90, 70}};
  for (const Tint& t : tints)
    for (const SDL_Rect& clip : clips)
      for (int flip = 0; flip < 4; ++flip)
        for (int round = 0; round < 6; ++round) {
          SCOPED_TRACE(testing::Message() << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a)
                                          << " flip " << flip << " round " << round);
          Canvas sdl, own;
          const auto back = noise(rng, W * H);
          std::copy(back.begin(), back.end(), sdl.px());
          std::copy(back.begin(), back.end(), own.px());
          const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 50);
          auto pic = noise(rng, w * h);
          for (int y = 0; y < h; ++y)  // clear ends, as a glyph's row has
            for (int x = 0; x < w; ++x)
              if (x < y % 7 || x >= w - y % 5) pic[static_cast<size_t>(y * w + x)] &= 0x00ffffffu;
          SDL_Surface* ps = SDL_CreateRGBSurfaceWithFormatFrom(pic.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
          SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl.r, ps);
          SDL_FreeSurface(ps);
          ASSERT_NE(tex, nullptr) << SDL_GetError();
          SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
          SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
          SDL_SetTextureAlphaMod(tex, t.a);
          SDL_RenderSetClipRect(sdl.r, &clip);
          std::uniform_real_distribution<float> at(-30, 150);
          const SDL_FRect d{at(rng), at(rng), static_cast<float>(w), static_cast<float>(h)};
          SDL_RenderCopyExF(sdl.r, tex, nullptr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
          // A translucent fill of a size with fractions, over the copy.
          const SDL_FRect f{at(rng), at(rng), std::abs(at(rng)) / 2 + 0.4f, std::abs(at(rng)) / 2 + 0.4f};
          const uint8_t fa = static_cast<uint8_t>(1 + rng() % 254);
          SDL_SetRenderDrawBlendMode(sdl.r, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(sdl.r, t.g, t.b, t.r, fa);
          SDL_RenderFillRectF(sdl.r, &f);
          SDL_RenderFlush(sdl.r);
          SDL_DestroyTexture(tex);

          const soft::Box box{clip.x, clip.y, clip.w, clip.h};
          // Every other round with the rows' clear ends passed over.
          const auto spans = soft::spans(pic.data(), w, h, w);
          soft::blendCopy(own.view(), box, static_cast<int>(d.x), static_cast<int>(d.y), pic.data(), w, h, w, t.r, t.g, t.b,
                          t.a, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, false, round % 2 ? spans.data() : nullptr);
          soft::blendFill(own.view(), box,
                          {static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                           std::max(static_cast<int>(f.h), 1)},
                          t.g, t.b, t.r, fa);
          int wrong = 0;
          for (int i = 0; i < W * H; ++i) wrong += sdl.px()[i] != own.px()[i];
          ASSERT_EQ(wrong, 0);
        }
}

// A turned rounded block as a fan from its centre, translucent: some pixels lie in two triangles
// and SDL blends them twice, which the counts carry.
TEST(SoftBlend, CountedTrianglesGiveSdlsPixels) {
  ASSERT_EQ(SDL_Init(0), 0);
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const float cx = 40 + static_cast<float>(rng() % 80) + 0.37f, cy = 30 + static_cast<float>(rng() % 60) + 0.61f;
    const float hw = 8 + static_cast<float>(rng() % 50), hh = 4 + static_cast<float>(rng() % 20), rad = std::min(hw, hh) / 2;
    const float turn = static_cast<float>(rng() % 360) * std::numbers::pi_v<float> / 180;
    const SDL_Color col{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                        static_cast<Uint8>(round % 4 == 0 ? 255 : 1 + rng() % 254)};
    std::vector<SDL_Vertex> v{{{cx, cy}, col, {0, 0}}};
    const float ex[4] = {hw - rad, -hw + rad, -hw + rad, hw - rad}, ey[4] = {-hh + rad, -hh + rad, hh - rad, hh - rad};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i <= 5; ++i) {
        const float a = std::numbers::pi_v<float> / 2 * (static_cast<float>(c) + static_cast<float>(i) / 5);
        const float x = ex[c] + rad * std::cos(a), y = ey[c] - rad * std::sin(a);
        v.push_back({{cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)}, col, {0, 0}});
      }
    std::vector<int> idx;
    const int n = static_cast<int>(v.size()) - 1;
    for (int i = 1; i <= n; ++i) idx.insert(idx.end(), {0, i, i % n + 1});

    Canvas sdl, own;
    const auto back = noise(rng, W * H);
    std::copy(back.begin(), back.end(), sdl.px());
    std::copy(back.begin(), back.end(), own.px());
    const SDL_Rect clip{10, 8, 120, 90};
    SDL_RenderSetClipRect(sdl.r, &clip);
    SDL_SetRenderDrawBlendMode(sdl.r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl.r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    SDL_RenderFlush(sdl.r);

    // The coverage counted as the headless renderer counts it: each triangle adds one, drawn
    // shifted by whole pixels into a picture of its own.
    const int ox = 7, oy = 5;
    SDL_Texture* t = SDL_CreateTexture(own.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    SDL_SetRenderTarget(own.r, t);
    SDL_SetRenderDrawBlendMode(own.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(own.r, 0, 0, 0, 0);
    SDL_RenderClear(own.r);
    SDL_SetRenderDrawBlendMode(own.r, SDL_BLENDMODE_ADD);
    auto shifted = v;
    for (auto& p : shifted) p.position.x -= ox, p.position.y -= oy, p.color = SDL_Color{1, 1, 1, 255};
    SDL_RenderGeometry(own.r, nullptr, shifted.data(), static_cast<int>(shifted.size()), idx.data(), static_cast<int>(idx.size()));
    std::vector<uint32_t> counts(W * H);
    ASSERT_EQ(SDL_RenderReadPixels(own.r, nullptr, SDL_PIXELFORMAT_ARGB8888, counts.data(), W * 4), 0);
    SDL_SetRenderTarget(own.r, nullptr);
    SDL_DestroyTexture(t);
    const uint32_t colour = (uint32_t{col.a} << 24) | (uint32_t{col.r} << 16) | (uint32_t{col.g} << 8) | col.b;
    soft::blendCounted(own.view(), {clip.x, clip.y, clip.w, clip.h}, ox, oy, counts.data(), W, H, W, colour);
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) wrong += sdl.px()[i] != own.px()[i];
    ASSERT_EQ(wrong, 0);
  }
}

}  // namespace
