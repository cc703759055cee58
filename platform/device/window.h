#pragma once
// The desktop window. The renderer draws into it (see graphics.h).

#include <stdexcept>
#include <string>
#include <string_view>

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

  // The picture a window opens with as its icon, when the resources have it.
  static constexpr std::string_view kIconPicture = "图片/应用图标";

  // Resizable, high-DPI aware. Throws GraphicsError when there is no display to open it on.
  void open(const std::string& title, int w, int h);
  // Sets the window's icon from a picture path ("图片/应用图标"). False when there is no window
  // or no such picture (quietly: the icon is optional) or it cannot be read (with a warning).
  bool setIcon(std::string_view picture);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* handle() const { return window_; }

  Size size() const;        // window coordinates, as pointer events report them
  Size pixelSize() const;   // drawable pixels (larger on high-DPI screens)
  void setTitle(const std::string& title);
  void setFullscreen(bool on);
  // A desktop message box with one button, for what must be said before any window opens (a
  // second instance on one data folder). False where none can be shown (no display).
  static bool showMessage(const std::string& title, const std::string& text);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
};

}  // namespace plat
