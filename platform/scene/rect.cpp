#include "platform/scene/rect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace plat {
namespace {

// Division that leaves an axis alone instead of producing inf when a scale is zero.
Vec2 safeDiv(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y}; }

constexpr float kDegrees = 57.29577951308232f;

// Solves m * x = v. A collapsed axis (zero scale) is left as it is, as safeDiv does.
Vec2 solve(const Mat2& m, Vec2 v) {
  if (m.diagonal()) return safeDiv(v, {m.a, m.d});
  float det = m.det();
  if (std::isnormal(det)) return {(m.d * v.x - m.b * v.y) / det, (m.a * v.y - m.c * v.x) / det};
  float sx = std::hypot(m.a, m.c), sy = std::hypot(m.b, m.d);
  float turn = sx > 0 ? std::atan2(m.c, m.a) : std::atan2(-m.b, m.d);
  return safeDiv(Mat2::rotation(-turn * kDegrees).apply(v), {sx, sy});
}

std::array<Vec2, 4> corners(Vec2 pivot, const Mat2& m, const Rect& r) {
  return {pivot + m.apply(r.min()), pivot + m.apply({r.xMax(), r.y}), pivot + m.apply(r.max()),
          pivot + m.apply({r.x, r.yMax()})};
}

Rect bounds(const std::array<Vec2, 4>& p) {
  Vec2 mn = p[0], mx = p[0];
  for (const Vec2& q : p) {
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return Rect::fromMinMax(mn, mx);
}

// The parent's local rect (relative to its pivot), or the canvas for a root (origin lower-left).
Rect parentLocalRect(const Node& n) {
  if (const Node* p = n.rawParent()) return p->rect().rect();
  Vec2 c = Scene::current().canvasSize();
  return {0, 0, c.x, c.y};
}

}  // namespace

void RectTransform::setOffsetMin(Vec2 v) {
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

// With its anchors together a node's size is its own, whatever its parent's: the walk up the
// tree goes only as far as the stretched ancestors.
Rect RectTransform::rect() const {
  const Vec2 span = anchorMax - anchorMin;
  const Vec2 s = span.x == 0 && span.y == 0 ? sizeDelta : parentSize().scaled(span) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSize(Vec2 size) {
  const Vec2 span = anchorMax - anchorMin;
  sizeDelta = span.x == 0 && span.y == 0 ? size : size - parentSize().scaled(span);
}

Vec2 RectTransform::localPosition() const {
  Rect pr = parentLocalRect(*owner_);
  Vec2 ref = anchorMin + (anchorMax - anchorMin).scaled(pivot);
  return Vec2{pr.x, pr.y} + pr.size().scaled(ref) + anchoredPosition;
}

void RectTransform::setLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

Mat2 RectTransform::localMatrix() const {
  if (rotation == 0) return Mat2::scale(localScale);
  return Mat2::rotation(rotation) * Mat2::scale(localScale);
}

void RectTransform::world(Vec2& pivot, Mat2& m) const {
  Rect own;
  world(pivot, m, own);
}

// One walk up the tree: every level's rect comes from its parent's, found on the way down,
// instead of each level measuring its parent again from the root.
RectTransform::Frame RectTransform::frame() const {
  const Node* p = owner_->rawParent();
  if (!p) return frameUnder(nullptr);
  const Frame up = p->rect().frame();
  return frameUnder(&up);
}

void RectTransform::world(Vec2& pivot, Mat2& m, Rect& own) const {
  const Frame f = frame();
  pivot = f.pivot;
  m = f.m;
  own = f.own;
}

Vec2 RectTransform::position() const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  return pivot;
}

void RectTransform::setPosition(Vec2 world) {
  const Node* p = owner_->rawParent();
  if (!p) return setLocalPosition(world);
  Vec2 pivot;
  Mat2 m;
  p->rect().world(pivot, m);
  setLocalPosition(solve(m, world - pivot));
}

Vec2 RectTransform::worldScale() const {
  Vec2 s = localScale;
  for (const Node* p = owner_->rawParent(); p; p = p->rawParent()) s = s.scaled(p->rect().localScale);
  return s;
}

Mat2 RectTransform::worldMatrix() const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  return m;
}

RectTransform::Placement RectTransform::placement() const { return placementOf(frame()); }

RectTransform::Frame RectTransform::frameUnder(const Frame* parent) const {
  Frame f;
  Rect pr;
  if (parent) {
    pr = parent->own;
  } else {
    Vec2 c = Scene::current().canvasSize();
    pr = {0, 0, c.x, c.y};
  }
  Vec2 ref = anchorMin + (anchorMax - anchorMin).scaled(this->pivot);
  Vec2 local = Vec2{pr.x, pr.y} + pr.size().scaled(ref) + anchoredPosition;
  Vec2 s = pr.size().scaled(anchorMax - anchorMin) + sizeDelta;
  f.own = {-this->pivot.x * s.x, -this->pivot.y * s.y, s.x, s.y};
  if (!parent) {
    f.pivot = local;
    f.m = localMatrix();
    f.scale = localScale;
    return f;
  }
  f.pivot = parent->pivot + parent->m.apply(local);
  f.m = parent->m * localMatrix();
  f.scale = parent->scale.scaled(localScale);
  return f;
}

RectTransform::Placement RectTransform::placementOf(const Frame& f) const {
  Placement out;
  out.pivot = f.pivot;
  if (f.m.diagonal()) {
    // Most nodes: the corners' extremes come from the two edges of each axis.
    const float x0 = f.pivot.x + f.m.a * f.own.x, x1 = f.pivot.x + f.m.a * f.own.xMax();
    const float y0 = f.pivot.y + f.m.d * f.own.y, y1 = f.pivot.y + f.m.d * f.own.yMax();
    out.bounds = Rect::fromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
    out.upright = out.bounds;
    return out;
  }
  out.bounds = bounds(corners(f.pivot, f.m, f.own));
  const Mat2& m = f.m;
  const Rect& r = f.own;
  // Take the scale's signs out first, so a mirrored parent does not read as half a turn; the
  // upright rect gets the lengths of the turned axes with those signs.
  Vec2 s = f.scale;
  float fx = s.x < 0 ? -1.0f : 1.0f, fy = s.y < 0 ? -1.0f : 1.0f;
  float turn = s.x != 0 ? std::atan2(fx * m.c, fx * m.a) : std::atan2(-fy * m.b, fy * m.d);
  out.rotation = turn * kDegrees;
  Vec2 k{fx * std::hypot(m.a, m.c), fy * std::hypot(m.b, m.d)};
  Vec2 a = out.pivot + r.min().scaled(k), b = out.pivot + r.max().scaled(k);
  out.upright = Rect::fromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  return out;
}

float RectTransform::worldRotation() const { return placement().rotation; }

std::array<Vec2, 4> RectTransform::worldCorners() const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  return corners(pivot, m, rect());
}

// A negative scale mirrors; the rect itself stays well-formed.
Rect RectTransform::worldRect() const { return bounds(worldCorners()); }

Rect RectTransform::uprightWorldRect() const { return placement().upright; }

bool RectTransform::containsWorld(Vec2 p) const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  if (m.diagonal()) return bounds(corners(pivot, m, rect())).contains(p);
  if (!std::isnormal(m.det())) return false;
  return rect().contains(solve(m, p - pivot));
}

Vec2 RectTransform::worldToLocal(Vec2 p) const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  return solve(m, p - pivot);
}

Vec2 RectTransform::localToWorld(Vec2 local) const {
  Vec2 pivot;
  Mat2 m;
  world(pivot, m);
  return pivot + m.apply(local);
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace plat
