/*
 * Moves a content node behind a viewport in answer to drags, the wheel, glide and direct requests.
 * Positions are compared in the viewport's local space, and offsetFor tells how far a planned move
 * would have to be corrected to leave no gap at an edge. The moves all end in moveContent, which
 * drops the disabled axes and notifies listeners. A drag runs from beginDrag through drag to
 * endDrag, while onUpdate samples its speed each frame and, once it is over, glides, springs back
 * or settles on an item.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>

namespace plat {
namespace {

float& at(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float at(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// Gaps up to this size count as flush, so rounding alone does not set off a correction in
// onUpdate.
constexpr float kSlack = 0.001f;

// Turns an overshoot into a shorter one that approaches but does not reach the view size, keeping
// its sign: 100 over in a view of 200 gives 200 * (1 - 1 / 1.275), about 43.
float rubber(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game-loop smoothing).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) by a polynomial: for x = 0.4 both give about 0.67.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or passed the target. It then lands exactly there with zero
  // velocity, so the spring does not swing across.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

Node* ScrollView::viewport() const {
  if (Node* v = viewport_.get()) return v;
  return alive() ? &node() : nullptr;
}

ScrollView::Bounds ScrollView::viewBounds() const {
  Node* v = viewport();
  if (!v) return {};
  Rect r = v->rect().rect();
  return {r.min(), r.max()};
}

ScrollView::Bounds ScrollView::contentBounds() const {
  Node* c = content();
  Node* v = viewport();
  if (!c || !v) return {};
  Rect w = c->rect().worldRect();
  Vec2 a = v->rect().worldToLocal(w.min()), b = v->rect().worldToLocal(w.max());
  Bounds out{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  // Content smaller than the view counts as view-sized, grown around the content's pivot.
  Bounds view = viewBounds();
  Vec2 pivot = c->rect().pivot;
  for (int ax = 0; ax < 2; ++ax) {
    // The pivot splits the missing size: content 200 high in a view of 300 with pivot y 1 grows by
    // 100 downwards only, so it rests at the top.
    float excess = at(view.size(), ax) - at(out.size(), ax);
    if (excess <= 0) continue;
    at(out.min, ax) -= excess * at(pivot, ax);
    at(out.max, ax) += excess * (1 - at(pivot, ax));
  }
  return out;
}

// `delta` is a move not yet made; the result is what to add to it. A view from 0 to 100 on x with
// content from 20 to 220 gives -20, closing the gap on the left. Disabled axes and unrestricted
// movement give zero.
Vec2 ScrollView::offsetFor(Vec2 delta) const {
  Vec2 offset;
  if (movement == Movement::Unrestricted) return offset;
  Bounds view = viewBounds(), content = contentBounds();
  for (int ax = 0; ax < 2; ++ax) {
    if (!(ax == 0 ? horizontal : vertical)) continue;
    float mn = at(content.min, ax) + at(delta, ax), mx = at(content.max, ax) + at(delta, ax);
    // Content above/left of the view's start edge is pulled back; y starts at the top.
    float toMin = at(view.min, ax) - mn, toMax = at(view.max, ax) - mx;
    if (ax == 0) {
      if (toMin < -kSlack) at(offset, ax) = toMin;
      else if (toMax > kSlack) at(offset, ax) = toMax;
    } else {
      if (toMax > kSlack) at(offset, ax) = toMax;
      else if (toMin < -kSlack) at(offset, ax) = toMin;
    }
  }
  return offset;
}

Vec2 ScrollView::contentPosition() const {
  Node* c = content();
  Node* v = viewport();
  if (!c || !v) return {};
  return v->rect().worldToLocal(c->rect().position());
}

void ScrollView::moveContent(Vec2 delta) {
  Node* c = content();
  Node* v = viewport();
  if (!c || !v) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta.x == 0 && delta.y == 0) return;
  Vec2 world = v->rect().localToWorld(contentPosition() + delta);
  c->rect().setPosition(world);
  notify();
}

void ScrollView::bringIntoView(const Node& n) {
  Node* v = viewport();
  if (!v || !content()) return;
  const Rect w = n.rect().worldRect();
  const Vec2 a = v->rect().worldToLocal(w.min()), b = v->rect().worldToLocal(w.max());
  const Bounds view = viewBounds();
  Vec2 delta;
  for (int ax = 0; ax < 2; ++ax) {
    const float lo = std::min(at(a, ax), at(b, ax)), hi = std::max(at(a, ax), at(b, ax));
    // The start edge wins when it cannot all fit: the top of a tall row, the left of a wide one.
    if (ax == 1 ? hi > at(view.max, ax) || hi - lo > at(view.size(), ax) : lo < at(view.min, ax))
      at(delta, ax) = ax == 1 ? at(view.max, ax) - hi : at(view.min, ax) - lo;
    else if (ax == 1 ? lo < at(view.min, ax) : hi > at(view.max, ax))
      at(delta, ax) = ax == 1 ? at(view.min, ax) - lo : at(view.max, ax) - hi;
  }
  // Showing the node must not pull the content's edge into the view, so the planned move is
  // corrected before it is made.
  if (movement != Movement::Unrestricted) delta += offsetFor(delta);
  stopMovement();
  moveContent(delta);
}

void ScrollView::beginDrag(const PointerEvent& e) {
  Node* v = viewport();
  if (!v || !content()) return;
  velocity = {};
  dragging_ = true;
  settlePending_ = false;  // the finger decides where the list rests
  dragStartCursor_ = v->rect().worldToLocal(e.position);
  dragStartContent_ = contentPosition();
}

void ScrollView::drag(const PointerEvent& e) {
  Node* v = viewport();
  if (!dragging_ || !v || !content()) return;
  Vec2 cursor = v->rect().worldToLocal(e.position);
  // Measured from the start of the drag rather than step by step, so the resistance is not applied
  // on top of itself and the content follows the pointer back.
  Vec2 target = dragStartContent_ + (cursor - dragStartCursor_);
  Vec2 now = contentPosition();
  Vec2 offset = offsetFor(target - now);
  // This puts the content at the edge, where clamped movement stops. Elastic then gives back part
  // of the overshoot: 100 too far in a view of 200 ends about 43 past the edge.
  target += offset;
  if (movement == Movement::Elastic) {
    Bounds view = viewBounds();
    for (int ax = 0; ax < 2; ++ax)
      if (at(offset, ax) != 0) at(target, ax) -= rubber(at(offset, ax), at(view.size(), ax));
  }
  moveContent(target - now);
}

// The velocity is kept, so onUpdate can carry the content on from here.
void ScrollView::endDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::scroll(const PointerEvent& e) {
  if (!content()) return;
  Vec2 d = e.scrollDelta;
  // Wheel up shows what is above: the content moves down.
  d.y = -d.y;
  // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel also
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
    d.x = 0;
  } else if (horizontal && !vertical) {
    if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vec2 delta = d * scrollSensitivity;
  if (movement == Movement::Clamped) delta += offsetFor(delta);
  moveContent(delta);
}

// Looks at the children as if the content had already moved by `shift`. With the view's top at 0,
// a first visible child from -30 to 20 gives -20: the content goes down until the child's cut top
// shows. It relies on child order running from top to bottom.
float ScrollView::itemAlignment(float shift) const {
  Node* c = content();
  Node* v = viewport();
  if (!c || !v) return 0;
  const float top = viewBounds().max.y;
  for (const auto& child : c->children()) {
    if (!child->activeSelf()) continue;
    const Rect w = child->rect().worldRect();
    const float lo = v->rect().worldToLocal(w.min()).y + shift, hi = v->rect().worldToLocal(w.max()).y + shift;
    if (lo >= top) continue;                 // wholly above the view
    return hi > top + 0.5f ? top - hi : 0;   // the first one it shows: cut, or whole already
  }
  return 0;
}

// Returns whether the motion must go on next frame. The edge correction comes first and the item
// is aligned from there; under half a unit it jumps the rest and stops.
bool ScrollView::settleOnItem(float dt) {
  const float back = offsetFor({}).y;
  const float target = back + itemAlignment(back);
  if (std::abs(target) < 0.5f) {
    moveContent({0, target});
    velocity = {};
    return false;
  }
  const float y = contentPosition().y;
  float speed = velocity.y;
  const float to = smoothDamp(y, y + target, speed, elasticity, dt);
  velocity = {0, speed};
  moveContent({0, to - y});
  return true;
}

void ScrollView::onUpdate(float dt) {
  if (!content() || !viewport()) return;
  if (restOnItem && vertical && !horizontal) {
    const float h = content()->rect().rect().h;
    // Content that got shorter since the last frame starts settling, unless a drag is on. A
    // negative last height means there is none to compare with.
    if (lastContentHeight_ >= 0 && h < lastContentHeight_ - 0.5f && !dragging_) settlePending_ = true;
    lastContentHeight_ = h;
    if (settlePending_ && !dragging_) {
      settlePending_ = settleOnItem(dt);
      prevPosition_ = contentPosition();
      havePrev_ = true;
      return;
    }
  }
  Vec2 pos = contentPosition();
  Vec2 offset = offsetFor({});
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vec2 target = pos;
    for (int ax = 0; ax < 2; ++ax) {
      if (movement == Movement::Elastic && at(offset, ax) != 0) {
        float speed = at(velocity, ax);
        at(target, ax) = smoothDamp(at(pos, ax), at(pos, ax) + at(offset, ax), speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        at(velocity, ax) = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: 0.25 leaves a
        // quarter of the speed after one second, whether in one step or in two halves of 0.5 each.
        at(velocity, ax) *= std::pow(decelerationRate, dt);
        if (std::abs(at(velocity, ax)) < 1) at(velocity, ax) = 0;
        at(target, ax) += at(velocity, ax) * dt;
      } else {
        at(velocity, ax) = 0;
      }
    }
    if (movement == Movement::Clamped) target += offsetFor(target - pos);
    moveContent(target - pos);
  }
  // Blends the measured speed in gradually, a fifth per frame at dt 0.02, so one jerky frame does
  // not decide the throw. From 0.1 seconds on, the new sample replaces the old speed.
  if (dragging_ && inertia && dt > 0 && havePrev_) {
    Vec2 v = (contentPosition() - prevPosition_) / dt;
    float k = std::min(1.0f, dt * 10);
    velocity = velocity + (v - velocity) * k;
  }
  prevPosition_ = contentPosition();
  havePrev_ = true;
}

// 0 is the left or bottom end, 1 the right or top. A view from 0 to 100 over content from -300 to
// 100 hides 300, so (0 + 300) / 300 = 1, the top.
Vec2 ScrollView::normalizedPosition() const {
  Bounds view = viewBounds(), content = contentBounds();
  Vec2 out;
  for (int ax = 0; ax < 2; ++ax) {
    float hidden = at(content.size(), ax) - at(view.size(), ax);
    if (hidden <= 0.001f) {
      at(out, ax) = at(view.min, ax) > at(content.min, ax) + 0.001f ? 1.0f : 0.0f;
      continue;
    }
    at(out, ax) = (at(view.min, ax) - at(content.min, ax)) / hidden;
  }
  return out;
}

// The inverse of normalizedPosition; values outside 0 to 1 are not clamped here. Velocity is
// cleared so that an earlier glide does not carry the content away again.
void ScrollView::setNormalizedPosition(Vec2 p) {
  Bounds view = viewBounds(), content = contentBounds();
  Vec2 delta;
  for (int ax = 0; ax < 2; ++ax) {
    float hidden = at(content.size(), ax) - at(view.size(), ax);
    float wantMin = at(view.min, ax) - at(p, ax) * hidden;
    at(delta, ax) = wantMin - at(content.min, ax);
  }
  velocity = {};
  moveContent(delta);
}

void ScrollView::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
void ScrollView::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

void ScrollView::notify() {
  if (changed_.empty()) return;
  Vec2 p = normalizedPosition();
  if (p == lastNotified_) return;
  // Stored before firing, so a listener that asks for the same position again does not set off
  // another round.
  lastNotified_ = p;
  changed_.fire(p);
}

}  // namespace plat
