/*
 * Finds which hit boxes overlap in the current scene and tells both boxes of a pair when contact
 * starts or ends. Each runOverlaps collects the active boxes, builds the set of touching pairs and
 * compares it with the set kept from the run before. New pairs get their enter calls first, then
 * lost pairs get their exit calls. The kept set is global, and resetOverlaps empties it, after
 * which pairs still in contact count as new.
 */
#include "platform/hit_box.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace plat {
namespace {

std::uint64_t nextId = 0;
// Pairs of box ids with the smaller id first, so boxes 7 and 3 are stored as (3, 7) whichever of
// them the sweep meets first.
std::set<std::pair<std::uint64_t, std::uint64_t>> touching;

struct Live {
  NodePtr node;
  HitBox* box;
  Rect r;
};

void collect(const NodePtr& n, std::vector<Live>& out) {
  if (!n->activeSelf() || n->isGone()) return;
  for (auto* b : n->getAll<HitBox>()) out.push_back({n, b, b->worldBox()});
  for (auto& c : n->children()) collect(c, out);
}

// Handlers can destroy, disable or detach boxes, so a box must still be found on its active node
// before it is called.
bool stillThere(const Live& l) {
  if (!l.box->alive() || !l.node->activeInHierarchy()) return false;
  auto all = l.node->getAll<HitBox>();
  return std::find(all.begin(), all.end(), l.box) != all.end();
}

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

Rect HitBox::worldBox() const {
  const RectTransform& rt = node().rect();
  Rect local = rt.rect();
  // A size with neither axis positive means the node's own rect is used; offset applies in both
  // cases.
  Vec2 sz = size.x > 0 || size.y > 0 ? size : local.size();
  Vec2 c = local.center() + offset;
  Vec2 a = rt.localToWorld(c - sz / 2), b = rt.localToWorld(c + sz / 2);
  return Rect::fromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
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
      if (!boxes[i].r.overlaps(boxes[j].r)) continue;
      std::pair<std::uint64_t, std::uint64_t> key = std::minmax(boxes[i].box->id(), boxes[j].box->id());
      now.insert(key);
      if (!touching.count(key)) entered.push_back({i, j});
    }

  // Pairs that stopped touching; a destroyed box simply drops out without a call.
  std::vector<std::pair<HitBox*, HitBox*>> exited;
  for (auto& key : touching) {
    if (now.count(key)) continue;
    HitBox *a = nullptr, *b = nullptr;
    for (auto& l : boxes) {
      if (l.box->id() == key.first) a = l.box;
      if (l.box->id() == key.second) b = l.box;
    }
    if (a && b) exited.push_back({a, b});
  }
  touching = std::move(now);

  for (auto [i, j] : entered) {
    Live &a = boxes[i], &b = boxes[j];
    if (!stillThere(a) || !stillThere(b)) continue;
    call(a.box->onTriggerEnter, *a.box, *b.box, "trigger enter");
    // Checked again because a's handler may just have removed either box.
    if (!stillThere(a) || !stillThere(b)) continue;
    call(b.box->onTriggerEnter, *b.box, *a.box, "trigger enter");
  }
  for (auto [a, b] : exited) {
    call(a->onTriggerExit, *a, *b, "trigger exit");
    call(b->onTriggerExit, *b, *a, "trigger exit");
  }
}

}  // namespace plat
