#pragma once
// Input state of the current frame, fed by the SDL event pump (or by injected events in
// headless runs). Pointer positions are canvas units with the origin at the LOWER-LEFT and
// y UP, as the scene uses them. Key codes are SDL keycodes (SDLK_*).
//
// A pointer pressed and released within one frame shows both flags in that frame. A released
// finger stays listed (not held) until the next frame starts; the mouse stays listed once it
// has been seen, held only while its left button is down. With multi-touch off
// (AppServices) only the first finger down is followed.
//
// Mouse and fingers work side by side (a touch laptop, a tablet with a trackpad, a script's
// presses between real touches): the pointer used last leads, and the UI follows the leader.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"

union SDL_Event;

namespace plat {

using KeyCode = int32_t;

struct Pointer {
  static constexpr int kMouse = -1;
  int id = kMouse;          // kMouse, or the touch finger in order of arrival (0, 1, ...)
  Vec2 position;            // canvas units, y up
  Vec2 delta;               // movement this frame
  bool held = false;
  bool pressed = false;     // went down this frame
  bool released = false;    // went up this frame
  bool touch = false;
};

struct TextEditing {
  std::string text;  // the composition the input method shows, not yet committed
  int start = 0;     // caret, in characters of `text`
  int length = 0;    // selected characters
};

class InputState {
 public:
  static InputState& instance();

  // Starts a frame: clears the per-frame flags, applies injected events, then drains SDL's
  // queue when SDL's event system is running.
  void pump();
  void beginFrame();
  void handle(const SDL_Event& e);

  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* pointer(int id) const;
  // The pointer used last (pressed last; moved or released last while no other one is in the
  // middle of a press), else the earliest pointer still down; nullptr when none is listed.
  const Pointer* primary() const;
  bool pointerPressed() const;     // any pointer went down this frame
  bool pointerReleased() const;
  bool pointerHeld() const;
  Vec2 pointerPosition() const;    // of primary(), or where the last pointer was
  // Other mouse buttons (SDL_BUTTON_RIGHT, ...), left included.
  bool mouseButtonHeld(int button) const;
  bool mouseButtonPressed(int button) const;
  bool mouseButtonReleased(int button) const;

  Vec2 wheel() const { return wheel_; }  // this frame; y > 0 scrolls up

  bool keyDown(KeyCode k) const;   // went down this frame
  // Escape, or a phone's back key, went down this frame.
  bool backPressed() const;
  bool keyUp(KeyCode k) const;     // went up this frame
  bool keyHeld(KeyCode k) const;
  const std::vector<KeyCode>& keysDown() const { return keysDown_; }
  const std::vector<KeyCode>& keysUp() const { return keysUp_; }
  // Key presses this frame including the keyboard's auto-repeat (for editing text).
  const std::vector<KeyCode>& keysTyped() const { return keysTyped_; }

  const std::string& text() const { return text_; }   // committed text this frame (UTF-8)
  const TextEditing& editing() const { return editing_; }

  // While on, typed text and the input method's composition arrive; `area` (canvas, y up)
  // tells the input method where the edited text is.
  void startTextInput(Rect area = {});
  void stopTextInput();
  bool textInputActive() const { return textInput_; }

  bool quitRequested() const { return quit_; }

  // Headless runs and tests: events applied at the next pump, in order. Positions in
  // canvas units, y up.
  void injectPointerDown(Vec2 p, int id = Pointer::kMouse);
  void injectPointerMove(Vec2 p, int id = Pointer::kMouse);
  void injectPointerUp(Vec2 p, int id = Pointer::kMouse);
  void injectWheel(Vec2 amount);
  void injectKey(KeyCode k, bool down);
  void injectText(std::string utf8);
  void injectQuit();

  void reset();  // forgets everything, pending events included

 private:
  struct Pending {
    enum Kind { Down, Move, Up, Wheel, Key, Text, Quit } kind;
    Vec2 p;
    int id = 0;
    bool down = false;
    std::string text;
  };
  InputState() = default;
  Pointer& pointerFor(int id, bool touch, Vec2 at);
  void press(int id, Vec2 p, bool touch);
  void move(int id, Vec2 p, bool touch);
  void release(int id, Vec2 p, bool touch);
  void takeLead(int id, bool pressing);
  void key(KeyCode k, bool down, bool repeat);
  Vec2 toCanvas(float windowX, float windowY) const;
  int fingerSlot(int64_t finger, bool create);

  std::vector<Pointer> pointers_;
  int lead_ = Pointer::kMouse;
  bool hasLead_ = false;
  Vec2 lastPosition_;
  uint32_t buttonsHeld_ = 0, buttonsPressed_ = 0, buttonsReleased_ = 0;
  Vec2 wheel_;
  std::vector<KeyCode> held_, keysDown_, keysUp_, keysTyped_;
  std::string text_;
  TextEditing editing_;
  bool textInput_ = false;
  bool quit_ = false;
  std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our slot
  std::vector<Pending> pending_;
};

}  // namespace plat
