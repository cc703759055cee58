#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

namespace plat {
namespace {

// In the node's own turned frame: a rotated card catches only its own shape. With `reach`, a
// control catches within a box of at least that size around its centre.
bool catchesPointer(const Node& n, Vec2 p, float reach) {
  for (auto* g : n.getAll<Graphic>()) {
    if (!g->raycastTarget) continue;
    if (reach <= 0 || !n.get<Selectable>()) return n.rect().containsWorld(p);
    Rect r = n.rect().rect();
    const float gx = std::max(0.f, reach - r.w) / 2, gy = std::max(0.f, reach - r.h) / 2;
    r = {r.x - gx, r.y - gy, r.w + 2 * gx, r.h + 2 * gy};
    return r.contains(n.rect().worldToLocal(p));
  }
  return false;
}

// Topmost hit in the subtree of n: children are drawn after their parent and later siblings
// after earlier ones, so search back to front. `blocked`: a fade group above lets the pointer
// through; a group below that ignores its parents can catch it again.
Node* hitIn(Node& n, Vec2 p, bool blocked, float reach) {
  if (!n.activeSelf() || n.isGone()) return nullptr;
  for (auto* g : n.getAll<FadeGroup>())
    blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
  // Like the drawing clip, a turned mask holds its bounding box.
  if (n.get<Mask>() && !n.rect().worldRect().contains(p)) return nullptr;
  auto kids = n.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Node* h = hitIn(**it, p, blocked, reach)) return h;
  if (!blocked && catchesPointer(n, p, reach)) return &n;
  return nullptr;
}

Selectable* controlOf(Node* hit) {
  for (Node* n = hit; n; n = n->parent())
    if (auto* s = n->get<Selectable>()) return s;
  return nullptr;
}

}  // namespace

UiEvents& UiEvents::instance() {
  static UiEvents u;
  return u;
}

PointerHandler* UiEvents::Target::live() const {
  return component ? handler : nullptr;
}

UiEvents::Target UiEvents::findHandler(Node* from, bool (PointerHandler::*wants)() const) const {
  for (Node* n = from; n; n = n->parent())
    for (Component* c : n->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c); h && (h->*wants)()) return {c, h};
  return {};
}

// A finger that lands on a control gets it. One that lands beside every control gets the one
// whose reach it is in, unless something drawn above is in the way.
Node* UiEvents::raycast(Vec2 p) const {
  Node* exact = hitIn(Scene::current().root(), p, false, 0);
  if (minTouchSize <= 0 || controlOf(exact)) return exact;
  Node* near = hitIn(Scene::current().root(), p, false, minTouchSize);
  return controlOf(near) ? near : exact;
}

Selectable* UiEvents::controlAt(Vec2 p) const { return controlOf(raycast(p)); }

void UiEvents::setSelected(Node* n) {
  Node* old = selected_.get();
  if (old == n) return;
  selected_ = n ? n->ref() : NodeRef{};
  if (old)
    for (Component* c : old->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c)) h->deselected();
  if (n)
    for (Component* c : n->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c)) h->selected();
}

void UiEvents::pointerDown(Vec2 p, int button) {
  last_ = p;
  pressAt_ = p;
  held_ = true;
  dragging_ = false;
  Node* hit = raycast(p);

  // Pressing anything but the selected control clears the selection first.
  Node* control = nullptr;
  for (Node* n = hit; n && !control; n = n->parent())
    if (n->get<Selectable>()) control = n;
  if (control != selected()) setSelected(nullptr);

  PointerEvent e{p, p, {}, {}, button, false};
  press_ = findHandler(hit, &PointerHandler::handlesPress);
  drag_ = findHandler(hit, &PointerHandler::handlesDrag);
  if (auto* h = press_.live()) h->pointerDown(e);
}

void UiEvents::pointerMove(Vec2 p) {
  Vec2 delta = p - last_;
  last_ = p;
  if (!held_) return;
  PointerEvent e{p, pressAt_, delta, {}, 0, dragging_};
  if (!dragging_) {
    auto* d = drag_.live();
    if (!d || (p - pressAt_).length() < dragThreshold) return;
    dragging_ = true;
    e.dragging = true;
    // A drag takes the press away from a control under it: no click on release.
    if (auto* h = press_.live(); h && h != d) h->pointerUp(e);
    if (press_.handler != d) press_ = {};
    d->beginDrag(e);
  }
  if (auto* d = drag_.live()) d->drag(e);
}

void UiEvents::pointerUp(Vec2 p, int button) {
  if (!held_) return;
  pointerMove(p);
  held_ = false;
  PointerEvent e{p, pressAt_, {}, {}, button, dragging_};
  Target press = press_;
  press_ = {};
  if (auto* h = press.live()) {
    h->pointerUp(e);
    // A click needs the release over the same control that took the press.
    Target over = findHandler(raycast(p), &PointerHandler::handlesPress);
    if (!dragging_ && over.live() == h) h->pointerClick(e);
  }
  if (dragging_)
    if (auto* d = drag_.live()) d->endDrag(e);
  drag_ = {};
  dragging_ = false;
}

void UiEvents::wheel(Vec2 p, Vec2 notches) {
  Target t = findHandler(raycast(p), &PointerHandler::handlesScroll);
  PointerEvent e{p, p, {}, notches, 0, false};
  if (auto* h = t.live()) h->scroll(e);
}

namespace {

TextReceiver* receiverOf(Node* n) {
  if (!n) return nullptr;
  for (Component* c : n->components())
    if (auto* r = dynamic_cast<TextReceiver*>(c)) return r;
  return nullptr;
}

}  // namespace

void UiEvents::textInput(const std::string& utf8) {
  if (auto* r = receiverOf(selected())) r->receiveText(utf8);
}

void UiEvents::editKey(EditKey k, bool shift) {
  if (auto* r = receiverOf(selected())) r->receiveKey(k, shift);
}

void UiEvents::composition(const std::string& utf8) {
  if (auto* r = receiverOf(selected())) r->receiveComposition(utf8);
}

void UiEvents::reset() {
  selected_ = {};
  press_ = {};
  drag_ = {};
  held_ = false;
  dragging_ = false;
}

}  // namespace plat
