#include <stdexcept>

#include "platform/scene/behaviour.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"

namespace plat {
namespace {

// A behaviour seen in one phase's snapshot; the node is held so nothing is freed mid-phase.
struct Seen {
  NodePtr node;
  Behaviour* b;
};

// Reads the tree only (nothing runs while it walks), so it walks the children in place.
void collect(Node& n, std::vector<Seen>& out) {
  if (!n.activeSelf() || n.isGone()) return;
  if (n.kinds() & kBehaviourKind) {
    NodePtr self;
    n.forEachComponent([&](Component& c) {
      if (!(c.kindBits() & kBehaviourKind)) return;
      if (!self) self = n.self();
      out.push_back({self, static_cast<Behaviour*>(&c)});
    });
  }
  for (int i = 0, k = n.childCount(); i < k; ++i) collect(*n.child(i), out);
}

std::vector<Seen> snapshot(Node& root) {
  std::vector<Seen> out;
  collect(root, out);
  return out;
}

// The frame steps' snapshot, kept for the task phase of the same frame: a behaviour added since
// has had its tasks begun already (they run to their first wait at once) and none of its waits
// can end before the next frame, so the task phase needs no walk of its own.
std::vector<Seen> stepped;
long long steppedFrame = -1;

// Runs one step of user code; a throw is logged with where it happened and the frame goes on.
template <class F>
void guarded(const char* step, const Node& n, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::exception(e, std::string(step) + " of " + n.path());
  }
}

}  // namespace

Scene& Scene::current() {
  // Never destroyed: destroy steps must not run during static destruction at exit.
  static Scene* s = new Scene();
  return *s;
}

Scene::Scene() {
  root_ = Node::create("");
  root_->sceneRoot_ = true;
  root_->rect().stretch();
}

void Scene::runDestroySteps(Node& n) {
  n.detachComponents();
  for (auto& c : n.children()) runDestroySteps(*c);
}

void Scene::setCanvasSize(Vec2 size) {
  if (size.x <= 0 || size.y <= 0) throw std::invalid_argument("canvas size must be positive");
  canvas_ = size;
}

std::vector<Node*> Scene::findByTag(std::string_view tag) const {
  std::vector<Node*> out;
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->activeSelf() || n->isGone()) continue;
    if (n != root_.get() && n->tag() == tag) out.push_back(n);
    for (int i = n->childCount() - 1; i >= 0; --i) stack.push_back(n->child(i));
  }
  return out;
}

void Scene::beginFrame(float dt) {
  ++frame_;
  dt_ = dt;
  time_ += dt;
}

void Scene::runStarts() {
  // A first-shown step may add behaviours; they start in the same phase.
  for (int round = 0; round < 32; ++round) {
    bool any = false;
    for (auto& s : snapshot(*root_)) {
      Behaviour* b = s.b;
      if (b->started_ || !b->alive() || !b->enabled_ || !s.node->activeInHierarchy() || !s.node->inScene()) continue;
      any = true;
      guarded("first-shown step", *s.node, [&] { b->runStart(); });
    }
    if (!any) return;
  }
}

void Scene::runUpdates(float dt) {
  stepped = snapshot(*root_);
  steppedFrame = frame_;
  for (auto& s : stepped) {
    Behaviour* b = s.b;
    if (!b->started_ || !b->alive() || !b->enabled_ || !s.node->activeInHierarchy() || !s.node->inScene()) continue;
    guarded("frame step", *s.node, [&] { b->onUpdate(dt); });
  }
}

void Scene::post(std::function<void()> fn, int frameDelay) {
  posted_.push_back({frame_ + (frameDelay < 1 ? 1 : frameDelay), std::move(fn)});
}

void Scene::runTasks(float dt) {
  std::vector<Posted> due;
  for (auto it = posted_.begin(); it != posted_.end();) {
    if (it->frame <= frame_) {
      due.push_back(std::move(*it));
      it = posted_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) guarded("posted call", *root_, [&] { p.fn(); });

  std::vector<Seen> seen = steppedFrame == frame_ ? std::move(stepped) : snapshot(*root_);
  stepped.clear();
  steppedFrame = -1;
  for (auto& s : seen) {
    Behaviour* b = s.b;
    if (b->tasks_.empty() || !b->alive() || !s.node->activeInHierarchy()) continue;
    b->tickTasks(frame_, dt);
  }
}

void Scene::flushDestroyed() {
  // Destroy steps may destroy more; keep going until nothing is left.
  for (int round = 0; round < 64; ++round) {
    std::vector<std::weak_ptr<Node>> removals;
    removals.swap(pendingComponentRemoval_);
    for (auto& w : removals)
      if (auto n = w.lock()) n->flushRemovedComponents();

    std::vector<NodePtr> doomed;
    doomed.swap(pendingDestroy_);
    for (auto& n : doomed) runDestroySteps(*n);
    doomed.clear();
    if (pendingDestroy_.empty() && pendingComponentRemoval_.empty()) return;
  }
  Log::warn("destroy steps kept destroying more nodes; the rest waits for the next frame");
}

void Scene::unloadNonPersistent() {
  for (auto& r : root_->children())
    if (!r->dontDestroyOnLoad) r->destroy();
}

void Scene::reset() {
  for (auto& r : root_->children()) r->destroy();
  flushDestroyed();
  posted_.clear();
  pendingDestroy_.clear();
  pendingComponentRemoval_.clear();
  root_ = Node::create("");
  root_->sceneRoot_ = true;
  root_->rect().stretch();
  frame_ = 0;
  dt_ = 0;
  time_ = 0;
}

}  // namespace plat
