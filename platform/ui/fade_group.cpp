/*
 * Folds the fade groups on a node and its ancestors into one answer, nearest first, walking the
 * parents again on each call.
 */
#include "platform/ui/fade_group.h"

namespace plat {
namespace {

// Walks the groups from `n` upwards, stopping after one that ignores its parents.
template <class F>
void eachGroup(const Node& n, F&& f) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!(p->kinds() & kFadeGroupKind)) continue;
    bool stop = false;
    for (auto* g : p->getAll<FadeGroup>()) {
      f(*g);
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the inner loop, so all groups on this node still count, including any listed
    // after the one that ignores its parents.
    if (stop) return;
  }
}

}  // namespace

float FadeGroup::alphaOf(const Node& n) {
  float a = 1;
  eachGroup(n, [&](const FadeGroup& g) { a *= g.alpha; });
  return a;
}

bool FadeGroup::interactableAt(const Node& n) {
  bool ok = true;
  eachGroup(n, [&](const FadeGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool FadeGroup::blocksRaycastsAt(const Node& n) {
  bool ok = true;
  eachGroup(n, [&](const FadeGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace plat
