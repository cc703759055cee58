#include "platform/device/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace plat {

Window& Window::instance() {
  static Window* w = new Window;  // lives to the end of the process
  return *w;
}

void Window::open(const std::string& title, int w, int h) {
  if (window_) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw GraphicsError(std::string("cannot start the video system: ") + SDL_GetError());
  // Without a display SDL quietly falls back to a driver that shows nothing: the game would
  // run in a window nobody can see. Only a driver asked for by name is taken as meant.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GraphicsError("no display found (SDL could only start its \"" + driver +
                        "\" video driver, which shows nothing)");
  }
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse stays a mouse
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GraphicsError("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, 180, 390);
  SDL_StopTextInput();  // on only while an input field has the selection
  setIcon(kIconPicture);
}

bool Window::setIcon(std::string_view picture) {
  if (!window_) return false;
  auto file = Resources::find(picture, {".png"});
  if (!file) return false;
  SDL_Surface* icon = IMG_Load(file->c_str());
  if (!icon) {
    Log::warn("window icon " + file->string() + " cannot be read: " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void Window::close() {
  if (!window_) return;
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

bool plat::Window::showMessage(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}
