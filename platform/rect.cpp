/*
 * Places a node's rectangle from its anchors, pivot, size delta and scale, relative to its parent
 * or, for a root, to the canvas. Local rects have their origin at the pivot, so position() is
 * where the pivot lies in the world. World values are worked out on each call by walking up the
 * parents, with scaling and shifting but no rotation. The setters turn the wanted result back into
 * anchoredPosition and sizeDelta.
 */
#include "platform/rect.h"

#include "platform/node.h"

namespace plat {
namespace {

// Division that leaves an axis alone instead of producing inf when a scale is zero.
Vec2 safeDiv(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y}; }

// The parent's local rect (relative to its pivot), or the canvas for a root (origin lower-left).
Rect parentLocalRect(const Node& n) {
  if (const Node* p = n.rawParent()) return p->rect().rect();
  Vec2 c = Scene::current().canvasSize();
  return {0, 0, c.x, c.y};
}

}  // namespace

void RectTransform::setOffsetMin(Vec2 v) {
  // The opposite corner must stay put. With pivot 0.5 and d = 10 on an axis, the size drops by 10
  // and the pivot moves by 5, so the upper edge changes by 5 - 5 = 0.
  Vec2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += d.scaled(Vec2{1, 1} - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += d.scaled(pivot);
}

Vec2 RectTransform::parentSize() const {
  Rect r = parentLocalRect(*owner_);
  return {r.w, r.h};
}

Rect RectTransform::rect() const {
  // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give a width of 180; equal anchors
  // leave sizeDelta alone as the size.
  Vec2 s = parentSize().scaled(anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSize(Vec2 size) { sizeDelta = size - parentSize().scaled(anchorMax - anchorMin); }

Vec2 RectTransform::localPosition() const {
  Rect pr = parentLocalRect(*owner_);
  Vec2 ref = anchorMin + (anchorMax - anchorMin).scaled(pivot);
  return Vec2{pr.x, pr.y} + pr.size().scaled(ref) + anchoredPosition;
}

// Adding the difference is enough because localPosition moves one for one with anchoredPosition.
void RectTransform::setLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

Vec2 RectTransform::position() const {
  const Node* p = owner_->rawParent();
  if (!p) return localPosition();
  return p->rect().position() + p->rect().worldScale().scaled(localPosition());
}

void RectTransform::setPosition(Vec2 world) {
  const Node* p = owner_->rawParent();
  if (!p) return setLocalPosition(world);
  setLocalPosition(safeDiv(world - p->rect().position(), p->rect().worldScale()));
}

Vec2 RectTransform::worldScale() const {
  Vec2 s = localScale;
  for (const Node* p = owner_->rawParent(); p; p = p->rawParent()) s = s.scaled(p->rect().localScale);
  return s;
}

Rect RectTransform::worldRect() const {
  Vec2 pos = position(), s = worldScale();
  Rect r = rect();
  Vec2 a = pos + Vec2{r.x, r.y}.scaled(s);
  Vec2 b = pos + Vec2{r.xMax(), r.yMax()}.scaled(s);
  // A negative scale mirrors; the rect itself stays well-formed.
  return Rect::fromMinMax({a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y},
                          {a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y});
}

Vec2 RectTransform::worldToLocal(Vec2 world) const { return safeDiv(world - position(), worldScale()); }

Vec2 RectTransform::localToWorld(Vec2 local) const { return position() + worldScale().scaled(local); }

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace plat
