// hf-pixel-digest FILE.png...: the SHA-256 of each picture's pixels (RGBA, row by row, after
// its width and height), one line each. The pixels, not the file: two encoders may pack the same
// picture differently.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "core/digest.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hf-pixel-digest FILE.png...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    SDL_Surface* loaded = IMG_Load(argv[i]);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
      std::fprintf(stderr, "hf-pixel-digest: cannot read %s: %s\n", argv[i], IMG_GetError());
      status = 1;
      continue;
    }
    std::string bytes = std::to_string(s->w) + "x" + std::to_string(s->h) + "\n";
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      bytes.append(static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                   static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    std::printf("%s  %s\n", 摘要SHA256(bytes).c_str(), argv[i]);
  }
  return status;
}
