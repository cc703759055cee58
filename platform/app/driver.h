#pragma once
// Drives the app headless for tests and scripts: frames, presses by button name (a real
// pointer press and release at the button's centre, so whatever is on top gets it), typing
// into the selected input field, reading texts and enabled states, screenshots.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/scene/geometry.h"
#include "platform/ui/ui_events.h"

namespace plat {

class App;
class Node;
class Selectable;

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  explicit Driver(float dt = 1.0f / 60);

  float dt() const { return dt_; }
  void setDt(float dt) { dt_ = dt; }

  void frames(int n);
  // Enough frames for `s` seconds of game time at the driver's frame time.
  void seconds(float s);

  // Presses the topmost active control named `name`, first scrolling the lists it is in to
  // show it, as a player would. Throws DriverError when there is none.
  // Returns whether the press reached it and it was interactable (false: covered or disabled).
  bool press(const std::string& name);
  // Scrolls every list `n` is in so that it shows (no frame passes).
  void scrollTo(Node& n);
  // Pointer gestures in canvas units (y up), one frame per step.
  void tap(Vec2 at);
  void drag(Vec2 from, Vec2 to, int steps = 10);
  void wheel(Vec2 at, float notches);

  // Types into the selected input field (one frame). Throws DriverError when none is selected.
  void type(const std::string& utf8);
  void key(int sdlKey);

  // "名称" (first active node of that name, else the first of any) or "a/b/c" from the scene
  // root. Throws DriverError when nothing matches.
  Node& find(const std::string& nameOrPath) const;
  Node* tryFind(const std::string& nameOrPath) const;
  // The text shown by the node: its text label, or its input field's text.
  std::string text(const std::string& nameOrPath) const;
  // The topmost active control of that name, or nullptr.
  Selectable* findControl(const std::string& name) const;
  Selectable* findButton(const std::string& name) const { return findControl(name); }
  // Whether that control exists and takes presses. Throws DriverError when there is none.
  bool enabled(const std::string& name) const;

  // Renders a frame if none was drawn yet and writes the canvas as PNG.
  void screenshot(const std::filesystem::path& png);

 private:
  float dt_;
};

}  // namespace plat
