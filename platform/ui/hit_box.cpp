#include "platform/ui/hit_box.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/system/log.h"

namespace plat {
namespace {

std::uint64_t nextId = 0;
std::set<std::pair<std::uint64_t, std::uint64_t>> touching;

using Quad = std::array<Vec2, 4>;

struct Live {
  ComponentRef<HitBox> box;
  std::uint64_t id;
  Quad q;
  Rect r;  // bounds of q
};

Rect boundsOf(const Quad& q) {
  Vec2 mn = q[0], mx = q[0];
  for (const Vec2& p : q) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  return Rect::fromMinMax(mn, mx);
}

bool isUpright(const Quad& q) { return q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x; }

// Separating axes: the boxes are parallelograms, so the normals of two edges of each are
// enough. A zero-length edge (a collapsed box) gives no axis.
bool quadsOverlap(const Quad& a, const Quad& b) {
  for (const Quad* q : {&a, &b})
    for (int e = 0; e < 2; ++e) {
      Vec2 edge = (*q)[e + 1] - (*q)[e];
      Vec2 axis{-edge.y, edge.x};
      if (axis.sqrLength() == 0) continue;
      float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
      for (const Vec2& p : a) {
        float d = p.x * axis.x + p.y * axis.y;
        amin = std::min(amin, d);
        amax = std::max(amax, d);
      }
      for (const Vec2& p : b) {
        float d = p.x * axis.x + p.y * axis.y;
        bmin = std::min(bmin, d);
        bmax = std::max(bmax, d);
      }
      if (!(amin < bmax && bmin < amax)) return false;
    }
  return true;
}

bool overlap(const Quad& a, const Rect& ar, const Quad& b, const Rect& br) {
  if (!ar.overlaps(br)) return false;
  return (isUpright(a) && isUpright(b)) || quadsOverlap(a, b);
}

bool overlap(const Live& a, const Live& b) { return overlap(a.q, a.r, b.q, b.r); }

void collect(const NodePtr& n, std::vector<Live>& out) {
  if (!n->activeSelf() || n->isGone()) return;
  for (auto* b : n->getAll<HitBox>()) {
    Quad q = b->worldCorners();
    out.push_back({b, b->id(), q, boundsOf(q)});
  }
  for (auto& c : n->children()) collect(c, out);
}

// A callback may destroy, remove or hide either box of a pair.
bool stillThere(const ComponentRef<HitBox>& b) { return b && b->node().activeInHierarchy(); }

void call(const std::function<void(HitBox&)>& f, HitBox& self, HitBox& other, const char* what) {
  if (!f) return;
  try {
    f(other);
  } catch (const std::exception& e) {
    Log::exception(e, std::string(what) + " of " + self.node().path());
  }
}

}  // namespace

HitBox::HitBox() : id_(++nextId) {}

std::array<Vec2, 4> HitBox::worldCorners() const {
  const RectTransform& rt = node().rect();
  Rect local = rt.rect();
  Vec2 sz = size.x > 0 || size.y > 0 ? size : local.size();
  Vec2 c = local.center() + offset;
  Mat2 m = rt.worldMatrix();
  Vec2 pivot = rt.position();
  Vec2 h = sz / 2;
  return {pivot + m.apply(c - h), pivot + m.apply(c + Vec2{h.x, -h.y}), pivot + m.apply(c + h),
          pivot + m.apply(c + Vec2{-h.x, h.y})};
}

Rect HitBox::worldBox() const { return boundsOf(worldCorners()); }

bool HitBox::overlaps(const HitBox& other) const {
  Quad a = worldCorners(), b = other.worldCorners();
  return overlap(a, boundsOf(a), b, boundsOf(b));
}

void HitBox::resetOverlaps() { touching.clear(); }

void HitBox::runOverlaps() {
  std::vector<Live> boxes;
  collect(Scene::current().root().self(), boxes);
  // Sweep along x: only boxes whose x ranges meet can overlap.
  std::sort(boxes.begin(), boxes.end(), [](const Live& a, const Live& b) { return a.r.x < b.r.x; });

  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<size_t, size_t>> entered;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size() && boxes[j].r.x < boxes[i].r.xMax(); ++j) {
      if (!overlap(boxes[i], boxes[j])) continue;
      std::pair<std::uint64_t, std::uint64_t> key = std::minmax(boxes[i].id, boxes[j].id);
      now.insert(key);
      if (!touching.count(key)) entered.push_back({i, j});
    }

  // Pairs that stopped touching; a destroyed box simply drops out without a call.
  std::vector<std::pair<ComponentRef<HitBox>, ComponentRef<HitBox>>> exited;
  for (auto& key : touching) {
    if (now.count(key)) continue;
    ComponentRef<HitBox> a, b;
    for (auto& l : boxes) {
      if (l.id == key.first) a = l.box;
      if (l.id == key.second) b = l.box;
    }
    if (a && b) exited.push_back({a, b});
  }
  touching = std::move(now);

  for (auto [i, j] : entered) {
    const auto &a = boxes[i].box, &b = boxes[j].box;
    if (!stillThere(a) || !stillThere(b)) continue;
    call(a->onTriggerEnter, *a, *b, "trigger enter");
    if (!stillThere(a) || !stillThere(b)) continue;
    call(b->onTriggerEnter, *b, *a, "trigger enter");
  }
  for (auto& [a, b] : exited) {
    if (!a || !b) continue;
    call(a->onTriggerExit, *a, *b, "trigger exit");
    if (!a || !b) continue;
    call(b->onTriggerExit, *b, *a, "trigger exit");
  }
}

}  // namespace plat
