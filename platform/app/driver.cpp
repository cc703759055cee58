/*
 * Plays a user's part: each gesture puts events into the shared InputState and then runs frames,
 * so the app handles them along its own input path. Controls and nodes are looked up by walking
 * the current scene in drawing order. A gesture returns after its frames have run, so the caller
 * can read the outcome straight away. Lookups that must succeed report a miss as DriverError.
 */
#include "platform/app/driver.h"
#include "platform/base/app_services.h"

#include <cmath>
#include <limits>
#include <functional>

#include "platform/app/app.h"
#include "platform/device/graphics.h"
#include "platform/device/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace plat {
namespace {

// Every node in drawing order (the last one drawn is on top).
void eachInDrawOrder(Node& n, const std::function<void(Node&)>& f) {
  // A gone node hides its whole subtree. An inactive one does not, so callers test
  // activeInHierarchy themselves.
  if (n.isGone()) return;
  f(n);
  for (auto& c : n.children()) eachInDrawOrder(*c, f);
}

}  // namespace

Driver::Driver(float dt) : dt_(dt) {}

void Driver::frames(int n) {
  // A signal to quit ends the run now, not after a hundred million frames.
  for (int i = 0; i < n && !AppServices::quitSignal(); ++i) App::instance().runFrame(dt_);
}

// The 1e-4 taken off absorbs float error: 0.3 s at 0.1 s a frame divides to about 3.00000007,
// which would round up to 4 frames instead of 3.
void Driver::seconds(float s) {
  // In double, and checked before the conversion: a float count past INT_MAX would be undefined.
  const double n = std::ceil(static_cast<double>(s) / dt_ - 1e-4);
  // Written as a negation so that NaN is refused too; infinity, as from a frame time of 0, fails
  // it as well.
  if (!(n <= std::numeric_limits<int>::max()))
    throw DriverError("seconds " + std::to_string(s) + ": more frames than one run can take");
  frames(std::max(1, static_cast<int>(n)));
}

Selectable* Driver::findControl(const std::string& name) const {
  Selectable* top = nullptr;
  eachInDrawOrder(Scene::current().root(), [&](Node& n) {
    if (n.name() != name || !n.activeInHierarchy()) return;
    // Later matches overwrite earlier ones, so the one drawn last, on top, remains.
    if (auto* s = n.get<Selectable>()) top = s;
  });
  return top;
}

bool Driver::press(const std::string& name) {
  Selectable* s = findControl(name);
  if (!s) throw DriverError("press \"" + name + "\": no active button of that name");
  scrollTo(s->node());
  Vec2 c = s->node().rect().worldRect().center();
  // Asked before the tap, because the tapped frame may cover, disable or destroy the control.
  bool reaches = UiEvents::instance().controlAt(c) == s && s->isInteractable();
  tap(c);
  return reaches;
}

// A control scrolled out of its list is swiped to first, on a short screen as on a tall one.
void Driver::scrollTo(Node& n) {
  // Goes from the innermost list outwards, so nested lists are all scrolled.
  for (Node* p = n.parent(); p; p = p->parent())
    if (auto* view = p->get<ScrollView>()) view->bringIntoView(n);
}

void Driver::tap(Vec2 at) {
  InputState::instance().injectPointerDown(at);
  InputState::instance().injectPointerUp(at);
  frames(1);
}

void Driver::drag(Vec2 from, Vec2 to, int steps) {
  // At least one move comes before the release. With 10 steps the moves land at 10%, 20% ... 100%
  // of the way, and the gesture takes 12 frames with press and release.
  steps = std::max(1, steps);
  InputState& in = InputState::instance();
  in.injectPointerDown(from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    in.injectPointerMove(Vec2::lerp(from, to, float(i) / float(steps)));
    frames(1);
  }
  in.injectPointerUp(to);
  frames(1);
}

void Driver::wheel(Vec2 at, float notches) {
  InputState::instance().injectPointerMove(at);
  InputState::instance().injectWheel({0, notches});
  frames(1);
}

void Driver::type(const std::string& utf8) {
  Node* sel = UiEvents::instance().selected();
  if (!sel || !sel->get<InputField>()) throw DriverError("type \"" + utf8 + "\": no input field is selected");
  InputState::instance().injectText(utf8);
  frames(1);
}

void Driver::key(int sdlKey) {
  InputState::instance().injectKey(sdlKey, true);
  InputState::instance().injectKey(sdlKey, false);
  frames(1);
}

Node* Driver::tryFind(const std::string& nameOrPath) const {
  Node& root = Scene::current().root();
  if (nameOrPath.find('/') != std::string::npos) return root.find(nameOrPath);
  Node* any = nullptr;
  Node* active = nullptr;
  // The root itself is not matched by a bare name. An inactive match is kept as a fallback for
  // when no active node bears the name.
  eachInDrawOrder(root, [&](Node& n) {
    if (&n == &root || n.name() != nameOrPath) return;
    if (!any) any = &n;
    if (!active && n.activeInHierarchy()) active = &n;
  });
  return active ? active : any;
}

Node& Driver::find(const std::string& nameOrPath) const {
  Node* n = tryFind(nameOrPath);
  if (!n) throw DriverError("no node \"" + nameOrPath + "\"");
  return *n;
}

std::string Driver::text(const std::string& nameOrPath) const {
  Node& n = find(nameOrPath);
  if (auto* f = n.get<InputField>()) return f->text();
  if (auto* t = n.get<Text>()) return t->text;
  if (auto* t = n.getInChildren<Text>()) return t->text;
  throw DriverError("node \"" + nameOrPath + "\" shows no text");
}

bool Driver::enabled(const std::string& name) const {
  Selectable* s = findControl(name);
  if (!s) throw DriverError("enabled \"" + name + "\": no active button of that name");
  return s->isInteractable();
}

void Driver::screenshot(const std::filesystem::path& png) {
  Graphics& g = Graphics::instance();
  if (!g.ready()) throw DriverError("screenshot: the app runs without a renderer");
  // A headless frame may otherwise go undrawn, so both requests must be in place before the frame
  // runs.
  App::instance().requestRender();
  g.captureNextFrame();
  frames(1);
  if (!g.saveScreenshot(png)) throw DriverError("screenshot: could not write " + png.string());
}

}  // namespace plat
