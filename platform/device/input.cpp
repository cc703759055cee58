/*
 * Gathers SDL events and injected events into one snapshot of input per frame. pump() clears what
 * belongs to the last frame, replays the injected queue, then polls SDL; pointer and key events
 * from both routes go through the same press, move, release and key methods. Held state carries
 * over from frame to frame, while the pressed, released, typed and wheel values last until the
 * next pump. SDL positions are turned into y-up canvas units in handle(); injected ones must
 * already be in them. The queries only read what the last events left behind.
 */
#include "platform/device/input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/app_services.h"
#include "platform/base/page.h"
#include "platform/device/graphics.h"

namespace plat {
namespace {

bool contains(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }

// Button 3 gives 1 << 3 = 8. Numbers outside 1 to 31 give an empty mask, so the shift stays within
// the word and queries for such buttons answer false.
uint32_t bit(int button) { return button >= 1 && button <= 31 ? 1u << button : 0u; }

// On a canvas 720 high, 100 from the top becomes 620 from the bottom.
Vec2 yUp(Vec2 topDown) { return {topDown.x, Graphics::instance().canvasHeight() - topDown.y}; }

}  // namespace

InputState& InputState::instance() {
  static InputState s;
  return s;
}

void InputState::beginFrame() {
  // A lifted finger is dropped here and not in release(), so a whole frame can see its `released`
  // flag. The mouse is not a touch and survives the sweep.
  std::erase_if(pointers_, [](const Pointer& p) { return p.touch && !p.held; });
  for (Pointer& p : pointers_) {
    p.pressed = p.released = false;
    p.delta = {};
  }
  buttonsPressed_ = buttonsReleased_ = 0;
  wheel_ = {};
  keysDown_.clear();
  keysUp_.clear();
  keysTyped_.clear();
  text_.clear();
}

void InputState::pump() {
  beginFrame();
  // With the queue swapped out, an event injected while these are applied waits for the next pump
  // and cannot disturb the loop.
  std::vector<Pending> pending;
  pending.swap(pending_);
  for (const Pending& e : pending) {
    switch (e.kind) {
      // Any id but kMouse counts as a finger. Injected ids skip fingerSlot(), so an injected 0
      // shares its Pointer with a real finger in slot 0.
      case Pending::Down: press(e.id, e.p, e.id != Pointer::kMouse); break;
      case Pending::Move: move(e.id, e.p, e.id != Pointer::kMouse); break;
      case Pending::Up: release(e.id, e.p, e.id != Pointer::kMouse); break;
      case Pending::Wheel: wheel_ += e.p; break;
      // Never marked as a repeat, yet a second down for a held key still reaches keysTyped_ and
      // not keysDown_.
      case Pending::Key: key(e.id, e.down, false); break;
      case Pending::Text: text_ += e.text; break;
      case Pending::Quit:
        quit_ = true;
        AppServices::quit();
        break;
    }
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev);
}

Vec2 InputState::toCanvas(float wx, float wy) const { return yUp(Graphics::instance().windowToCanvas(wx, wy)); }

// A pointer seen for the first time starts where it is, without a jump.
Pointer& InputState::pointerFor(int id, bool touch, Vec2 at) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  Pointer p;
  p.id = id;
  p.touch = touch;
  p.position = at;
  // Growing the vector can move its elements, so a Pointer reference obtained before this call may
  // no longer be valid.
  pointers_.push_back(p);
  return pointers_.back();
}

// A press always takes the lead. A move takes it only from a pointer that is not in the middle
// of a press: a resting mouse nudged while a finger drags must not steal the drag, and a
// finger's tap in the same frame as a mouse move must still land.
void InputState::takeLead(int id, bool pressing) {
  // Null once the leading finger has been swept out by beginFrame(); any move may then take the
  // lead. `released` counts as busy below, so a mouse move cannot hide a finger's lift in the same
  // frame.
  const Pointer* lead = hasLead_ ? pointer(lead_) : nullptr;
  if (!pressing && lead && lead->id != id && (lead->held || lead->pressed || lead->released)) return;
  lead_ = id;
  hasLead_ = true;
}

void InputState::press(int id, Vec2 pos, bool touch) {
  Pointer& p = pointerFor(id, touch, pos);
  // Summed, not assigned, since one frame can bring several events: 10 to 14 and then to 20 gives
  // 4 + 6 = 10.
  p.delta += pos - p.position;
  p.position = pos;
  p.held = p.pressed = true;
  lastPosition_ = pos;
  takeLead(id, true);
  // The left button is kept both as the mouse pointer's state and in the button masks, so the two
  // kinds of query agree. Fingers leave the masks alone.
  if (!touch) {
    buttonsHeld_ |= bit(SDL_BUTTON_LEFT);
    buttonsPressed_ |= bit(SDL_BUTTON_LEFT);
  }
}

void InputState::move(int id, Vec2 pos, bool touch) {
  Pointer& p = pointerFor(id, touch, pos);
  p.delta += pos - p.position;
  p.position = pos;
  // Updated even when takeLead() refuses the lead, so this can be the position of a pointer that
  // is not leading.
  lastPosition_ = pos;
  takeLead(id, false);
}

// `pressed` is left as it is, which is how a tap within one frame shows both flags. An up for an
// unlisted id still makes an entry, released but never pressed.
void InputState::release(int id, Vec2 pos, bool touch) {
  Pointer& p = pointerFor(id, touch, pos);
  p.delta += pos - p.position;
  p.position = pos;
  p.held = false;
  p.released = true;
  lastPosition_ = pos;
  takeLead(id, false);
  if (!touch) {
    buttonsHeld_ &= ~bit(SDL_BUTTON_LEFT);
    buttonsReleased_ |= bit(SDL_BUTTON_LEFT);
  }
}

void InputState::key(KeyCode k, bool down, bool repeat) {
  if (down) {
    // Recorded before the repeat check, because text editing wants the auto-repeat that keysDown_
    // leaves out.
    keysTyped_.push_back(k);
    if (repeat || contains(held_, k)) return;
    held_.push_back(k);
    keysDown_.push_back(k);
    return;
  }
  // After a focus loss has let go of every key, the real up may still arrive; it is ignored here,
  // so the key is not reported up twice.
  if (!contains(held_, k)) return;
  std::erase(held_, k);
  keysUp_.push_back(k);
}

// Fingers get the lowest free slot, as phones number touches.
int InputState::fingerSlot(int64_t finger, bool create) {
  for (auto& [f, slot] : fingers_)
    if (f == finger) return slot;
  // -1 is already kMouse, so -2 stands for "no slot". A finger refused at its down is refused
  // again at each move and at its up.
  if (!create) return -2;
  if (!AppServices::multiTouch() && !fingers_.empty()) return -2;
  // With slots 0 and 2 taken, the next finger gets 1.
  int slot = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [slot](auto& f) { return f.second == slot; })) ++slot;
  fingers_.emplace_back(finger, slot);
  return slot;
}

void InputState::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      AppServices::quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Graphics::instance().handleResize();
      // Uncovered, restored or moved to another screen: what the window showed may be gone.
      Graphics::instance().invalidate();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {  // keys let go elsewhere never report up
        // Loops over a copy because key() erases from held_.
        for (KeyCode k : std::vector<KeyCode>(held_)) key(k, false, false);
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as mouse events under this id. The finger events already cover
      // it, and taking both would count one touch twice.
      if (e.motion.which != SDL_TOUCH_MOUSEID) move(Pointer::kMouse, toCanvas(e.motion.x, e.motion.y), false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 pos = toCanvas(e.button.x, e.button.y);
      // Only the left button drives the mouse pointer. The others change just the masks, so a
      // right click neither presses the pointer nor takes the lead.
      if (e.button.button == SDL_BUTTON_LEFT) {
        down ? press(Pointer::kMouse, pos, false) : release(Pointer::kMouse, pos, false);
      } else if (down) {
        buttonsHeld_ |= bit(e.button.button);
        buttonsPressed_ |= bit(e.button.button);
      } else {
        buttonsHeld_ &= ~bit(e.button.button);
        buttonsReleased_ |= bit(e.button.button);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports opposite signs, so -1 is turned back into +1 and `y > 0` keeps one
      // meaning.
      float k = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      wheel_ += Vec2{e.wheel.preciseX * k, e.wheel.preciseY * k};
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a down may claim a slot; a motion or up from an unknown finger yields -2 and is
      // dropped.
      int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // SDL gives finger positions as fractions of the window, so 0.5 across a width of 800 is
      // 400. Without an open window the output size serves instead.
      Size ws = Window::instance().isOpen() ? Window::instance().size() : Graphics::instance().outputSize();
      Vec2 pos = toCanvas(e.tfinger.x * static_cast<float>(ws.w), e.tfinger.y * static_cast<float>(ws.h));
      if (e.type == SDL_FINGERDOWN) press(slot, pos, true);
      if (e.type == SDL_FINGERMOTION) move(slot, pos, true);
      if (e.type == SDL_FINGERUP) {
        release(slot, pos, true);
        // The slot is freed only after release() has used it.
        std::erase_if(fingers_, [&](auto& f) { return f.first == e.tfinger.fingerId; });
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      break;
    case SDL_TEXTINPUT:
      text_ += e.text.text;
      // Committed text ends the composition; left in place, it would show beside the text it has
      // become.
      editing_ = {};
      break;
    case SDL_TEXTEDITING:
      editing_ = {e.edit.text, e.edit.start, e.edit.length};
      break;
    default:
      break;
  }
}

const Pointer* InputState::pointer(int id) const {
  // The result points into pointers_, so it should not be kept past the next pump().
  for (const Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const Pointer* InputState::primary() const {
  if (hasLead_)
    if (const Pointer* p = pointer(lead_)) return p;
  // The leader was a finger that has gone: a pointer still down carries on.
  const Pointer* best = nullptr;
  // The lowest id wins, and kMouse is -1, so a held mouse comes before the fingers.
  for (const Pointer& p : pointers_)
    if (p.held && (!best || p.id < best->id)) best = &p;
  return best;
}

bool InputState::pointerPressed() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.pressed; });
}
bool InputState::pointerReleased() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.released; });
}
bool InputState::pointerHeld() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; });
}

Vec2 InputState::pointerPosition() const {
  const Pointer* p = primary();
  // Falling back to the last position keeps it from jumping to the origin once the last finger has
  // gone.
  return p ? p->position : lastPosition_;
}

bool InputState::mouseButtonHeld(int b) const { return (buttonsHeld_ & bit(b)) != 0; }
bool InputState::mouseButtonPressed(int b) const { return (buttonsPressed_ & bit(b)) != 0; }
bool InputState::mouseButtonReleased(int b) const { return (buttonsReleased_ & bit(b)) != 0; }

bool InputState::keyDown(KeyCode k) const { return contains(keysDown_, k); }
bool InputState::backPressed() const { return keyDown(SDLK_ESCAPE) || keyDown(SDLK_AC_BACK); }
bool InputState::keyUp(KeyCode k) const { return contains(keysUp_, k); }
bool InputState::keyHeld(KeyCode k) const { return contains(held_, k); }

void InputState::startTextInput(Rect area) {
  // Set before the video check, so a headless run also reports text input as active.
  textInput_ = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!area.empty()) {
    const float h = Graphics::instance().canvasHeight();
    // The area is y up and the window y down, so its top-left comes from yMax: on a canvas 720
    // high, y from 100 to 140 becomes 580 to 620.
    Vec2 a = Graphics::instance().canvasToWindow(area.x, h - area.yMax());
    Vec2 b = Graphics::instance().canvasToWindow(area.xMax(), h - area.y);
    SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
    SDL_SetTextInputRect(&r);
  }
  SDL_StartTextInput();
  page::showKeyboard(true);
}

void InputState::stopTextInput() {
  textInput_ = false;
  // An unfinished composition is dropped, not committed.
  editing_ = {};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  page::showKeyboard(false);
}

void InputState::injectPointerDown(Vec2 p, int id) { pending_.push_back({Pending::Down, p, id, true, {}}); }
void InputState::injectPointerMove(Vec2 p, int id) { pending_.push_back({Pending::Move, p, id, false, {}}); }
void InputState::injectPointerUp(Vec2 p, int id) { pending_.push_back({Pending::Up, p, id, false, {}}); }
// `p` carries the wheel amount here, as `id` carries the key code in injectKey().
void InputState::injectWheel(Vec2 amount) { pending_.push_back({Pending::Wheel, amount, 0, false, {}}); }
void InputState::injectKey(KeyCode k, bool down) { pending_.push_back({Pending::Key, {}, k, down, {}}); }
void InputState::injectText(std::string utf8) { pending_.push_back({Pending::Text, {}, 0, false, std::move(utf8)}); }
void InputState::injectQuit() { pending_.push_back({Pending::Quit, {}, 0, false, {}}); }

void InputState::reset() {
  pointers_.clear();
  hasLead_ = false;
  lastPosition_ = {};
  buttonsHeld_ = buttonsPressed_ = buttonsReleased_ = 0;
  wheel_ = {};
  // Keys vanish without being reported up, and key() ignores an up that comes for them later.
  held_.clear();
  keysDown_.clear();
  keysUp_.clear();
  keysTyped_.clear();
  text_.clear();
  editing_ = {};
  quit_ = false;
  fingers_.clear();
  pending_.clear();
}

}  // namespace plat
