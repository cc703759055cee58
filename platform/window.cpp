/*
 * Owns the process's single SDL window together with the video subsystem it runs on. A successful
 * open holds one subsystem reference, which close gives back. While no window is open, both size
 * queries return 0 by 0 and the setters do nothing.
 */
#include "platform/window.h"

#include <SDL.h>

namespace plat {

Window& Window::instance() {
  static Window* w = new Window;  // lives to the end of the process
  return *w;
}

void Window::open(const std::string& title, int w, int h) {
  // A second open keeps the existing window and ignores the new title and size.
  if (window_) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw GraphicsError(std::string("cannot start the video system: ") + SDL_GetError() +
                        " (no display? use the headless mode)");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse stays a mouse
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // Copied first, since shutting the subsystem down may replace SDL's error text. window_ stays
    // null, so open can be tried again.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GraphicsError("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, 180, 390);
  SDL_StopTextInput();  // on only while an input field has the selection
}

void Window::close() {
  if (!window_) return;
  // The window goes before the subsystem it depends on.
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size Window::size() const {
  Size s;
  if (window_) SDL_GetWindowSize(window_, &s.w, &s.h);
  return s;
}

Size Window::pixelSize() const {
  Size s;
  if (window_) SDL_GetWindowSizeInPixels(window_, &s.w, &s.h);
  return s;
}

void Window::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::setFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace plat
