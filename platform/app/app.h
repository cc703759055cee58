#pragma once
// The frame loop. One frame, in order: input events -> creation and first-shown steps ->
// frame steps -> tasks -> trigger overlaps -> deferred destroys -> layout -> render.

#include <string>
#include <vector>

#include "platform/scene/geometry.h"

namespace plat {

class App {
 public:
  struct Options {
    bool headless = true;
    bool graphics = true;     // false: no renderer at all (pure logic tests)
    bool audio = true;        // headless runs use the silent mixer
    int width = 1080, height = 2340;  // window or off-screen size in pixels
    std::string title = "hourfall";
    std::vector<std::string> resourceRoots;  // searched in order; empty keeps the current roots
    std::string dataDir;      // empty keeps the default
    float fixedDt = 0;        // > 0: run() uses this frame time instead of the clock
    // false: a headless run draws only the frames someone looks at (requestRender, screenshots);
    // drawing is most of a headless frame's cost and nobody sees the others.
    bool renderEveryHeadlessFrame = true;
  };

  static App& instance();

  void init(const Options& o);
  void shutdown();
  bool initialized() const { return initialized_; }
  // Makes the next frame draw even when headless frames are not drawn by default.
  void requestRender() { renderNext_ = true; }
  const Options& options() const { return options_; }

  void runFrame(float dt);
  // Windowed (or headless with fixedDt) loop at the target frame rate until a quit request.
  void run();

  float deltaTime() const { return dt_; }
  int frameCount() const { return frames_; }

  Color clearColor{0.086f, 0.094f, 0.106f, 1};  // #16181b

 private:
  App() = default;
  void feedInput();

  Options options_;
  bool initialized_ = false;
  bool renderNext_ = false;
  float dt_ = 0;
  int frames_ = 0;
  std::string composing_;
};

}  // namespace plat
