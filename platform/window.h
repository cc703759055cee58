#pragma once
// The desktop window. The renderer draws into it (see graphics.h).

#include <stdexcept>
#include <string>

struct SDL_Window;

namespace plat {

class GraphicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

class Window {
 public:
  static Window& instance();

  // Resizable, high-DPI aware. Throws GraphicsError when there is no display to open it on.
  void open(const std::string& title, int w, int h);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* handle() const { return window_; }

  Size size() const;        // window coordinates, as pointer events report them
  Size pixelSize() const;   // drawable pixels (larger on high-DPI screens)
  void setTitle(const std::string& title);
  void setFullscreen(bool on);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
};

}  // namespace plat
