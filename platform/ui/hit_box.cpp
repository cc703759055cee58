#include "platform/ui/hit_box.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/base/log.h"

namespace plat {
namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;  // ids, smaller first

std::uint64_t nextId = 0;
std::vector<HitBox*> allBoxes;   // every attached box, in no particular order
std::vector<Key> touching;       // sorted: the pairs that overlapped in the last pass

using Quad = std::array<Vec2, 4>;

struct Live {
  HitBox* box;
  std::uint64_t id;
  std::uint32_t layer, mask;  // copied from the box: the pair loop reads them for every candidate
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

// Active, not destroyed, and under the current scene's root (not a detached tree).
bool inScene(const Node& n, const Node& sceneRoot) {
  const Node* at = &n;
  while (true) {
    if (!at->activeSelf() || at->isGone()) return false;
    const Node* up = at->rawParent();
    if (!up) return at == &sceneRoot;
    at = up;
  }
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

// The uniform grid over the live boxes' bounds: cell lists in one array (counting sort).
struct Grid {
  float x0 = 0, y0 = 0, cell = 128;
  int nx = 1, ny = 1;
  std::vector<int> start;   // nx*ny + 1 offsets into items
  std::vector<int> items;   // box indices

  void cellsOf(const Rect& r, int& cx0, int& cy0, int& cx1, int& cy1) const {
    cx0 = std::clamp(int((r.x - x0) / cell), 0, nx - 1);
    cy0 = std::clamp(int((r.y - y0) / cell), 0, ny - 1);
    cx1 = std::clamp(int((r.xMax() - x0) / cell), 0, nx - 1);
    cy1 = std::clamp(int((r.yMax() - y0) / cell), 0, ny - 1);
  }

  void build(const std::vector<Live>& boxes) {
    float x1 = -INFINITY, y1 = -INFINITY;
    x0 = INFINITY;
    y0 = INFINITY;
    for (auto& b : boxes) {
      x0 = std::min(x0, b.r.x);
      y0 = std::min(y0, b.r.y);
      x1 = std::max(x1, b.r.xMax());
      y1 = std::max(y1, b.r.yMax());
    }
    // Cells of 96 canvas units (about a fighter's label; the battle benchmark ran best there),
    // coarser when the boxes are spread so far that the grid would be huge (at most 256 × 256).
    cell = 96;
    float span = std::max(x1 - x0, y1 - y0);
    if (span / cell > 256) cell = span / 256;
    nx = std::max(1, int((x1 - x0) / cell) + 1);
    ny = std::max(1, int((y1 - y0) / cell) + 1);
    start.assign(size_t(nx) * ny + 1, 0);
    for (auto& b : boxes) {
      int a0, b0, a1, b1;
      cellsOf(b.r, a0, b0, a1, b1);
      for (int cy = b0; cy <= b1; ++cy)
        for (int cx = a0; cx <= a1; ++cx) ++start[size_t(cy) * nx + cx + 1];
    }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    items.resize(size_t(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
      int a0, b0, a1, b1;
      cellsOf(boxes[i].r, a0, b0, a1, b1);
      for (int cy = b0; cy <= b1; ++cy)
        for (int cx = a0; cx <= a1; ++cx) items[size_t(fill[size_t(cy) * nx + cx]++)] = int(i);
    }
  }
};

}  // namespace

HitBox::HitBox() : id_(++nextId) {}

void HitBox::attached() {
  slot_ = allBoxes.size();
  allBoxes.push_back(this);
}

void HitBox::detached() {
  if (slot_ >= allBoxes.size() || allBoxes[slot_] != this) return;
  allBoxes[slot_] = allBoxes.back();
  allBoxes[slot_]->slot_ = slot_;
  allBoxes.pop_back();
  slot_ = SIZE_MAX;
}

std::size_t HitBox::liveCount() { return allBoxes.size(); }

std::array<Vec2, 4> HitBox::worldCorners() const {
  const RectTransform& rt = node().rect();
  Vec2 pivot;
  Mat2 m;
  Rect local;
  rt.world(pivot, m, local);
  Vec2 sz = size.x > 0 || size.y > 0 ? size : local.size();
  Vec2 c = local.center() + offset;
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
  const Node& sceneRoot = Scene::current().root();
  std::vector<Live> boxes;
  boxes.reserve(allBoxes.size());
  for (HitBox* b : allBoxes) {
    if (!b->alive() || !inScene(b->node(), sceneRoot)) continue;
    Quad q = b->worldCorners();
    boxes.push_back({b, b->id(), b->layer, b->mask, q, boundsOf(q)});
  }
  // Creation order, so the callbacks of one frame come in the same order on every run.
  std::sort(boxes.begin(), boxes.end(), [](const Live& a, const Live& b) { return a.id < b.id; });

  // Candidates: every box that looks for something against the boxes sharing a grid cell.
  std::vector<Key> now;
  std::vector<std::pair<size_t, size_t>> nowAt;  // box indices of each pair in `now`
  bool anySeeker = std::any_of(boxes.begin(), boxes.end(), [](const Live& l) { return l.mask != 0; });
  if (anySeeker && boxes.size() > 1) {
    Grid g;
    g.build(boxes);
    std::vector<size_t> seenBy(boxes.size(), SIZE_MAX);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Live& a = boxes[i];
      if (a.mask == 0) continue;
      int a0, b0, a1, b1;
      g.cellsOf(a.r, a0, b0, a1, b1);
      for (int cy = b0; cy <= b1; ++cy)
        for (int cx = a0; cx <= a1; ++cx) {
          size_t c = size_t(cy) * g.nx + cx;
          for (int k = g.start[c]; k < g.start[c + 1]; ++k) {
            size_t j = size_t(g.items[size_t(k)]);
            if (j == i || seenBy[j] == i) continue;
            seenBy[j] = i;
            const Live& b = boxes[j];
            if ((a.mask & b.layer) == 0) continue;
            // Both look for each other: the one that comes first in the list reports the pair.
            if ((b.mask & a.layer) != 0 && j < i) continue;
            if (!overlap(a.q, a.r, b.q, b.r)) continue;
            now.push_back(std::minmax(a.id, b.id));
            nowAt.push_back({std::min(i, j), std::max(i, j)});
          }
        }
    }
  }
  // Sorted by ids: deterministic call order, and a merge against last frame's pairs.
  std::vector<size_t> order(now.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return now[a] < now[b]; });
  std::vector<Key> nowSorted;
  std::vector<std::pair<ComponentRef<HitBox>, ComponentRef<HitBox>>> entered;
  nowSorted.reserve(now.size());
  for (size_t k : order) {
    nowSorted.push_back(now[k]);
    if (!std::binary_search(touching.begin(), touching.end(), now[k]))
      entered.push_back({boxes[nowAt[k].first].box, boxes[nowAt[k].second].box});
  }

  // Pairs that stopped touching; a destroyed or departed box simply drops out without a call.
  std::vector<std::pair<ComponentRef<HitBox>, ComponentRef<HitBox>>> exited;
  auto liveById = [&](std::uint64_t id) -> HitBox* {
    auto it = std::lower_bound(boxes.begin(), boxes.end(), id, [](const Live& l, std::uint64_t v) { return l.id < v; });
    return it != boxes.end() && it->id == id ? it->box : nullptr;
  };
  for (const Key& key : touching) {
    if (std::binary_search(nowSorted.begin(), nowSorted.end(), key)) continue;
    HitBox* a = liveById(key.first);
    HitBox* b = liveById(key.second);
    if (a && b) exited.push_back({a, b});
  }
  touching = std::move(nowSorted);

  for (auto& [a, b] : entered) {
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
