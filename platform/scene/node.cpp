/*
 * Maintains the node tree, its activity notices and the two-stage removal of nodes and components.
 * Parents own children through shared pointers while children point back with a raw parent_, so
 * both sides are changed together. destroy() and remove() mark at once, which makes alive() false,
 * and queue the rest on the current Scene; detached() comes later, from flushRemovedComponents()
 * or detachComponents(). Methods that could drop a node's last owner hold a shared pointer to it
 * first.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/behaviour.h"
#include "platform/base/log.h"

namespace plat {

// ---- NodeRef ----

bool NodeRef::alive() const {
  auto n = p_.lock();
  return n && !n->isGone();
}

Node* NodeRef::get() const {
  // The lock ends on return, so the raw pointer keeps nothing alive.
  auto n = p_.lock();
  return n && !n->isGone() ? n.get() : nullptr;
}

// ---- Component ----

Component::~Component() = default;

bool Component::alive() const { return node_ && !removed_ && !node_->isGone(); }

const std::shared_ptr<void>& Component::lifeToken() const {
  // Made on first request. A weak_ptr to it expires with the component, provided nobody holds a
  // shared copy.
  if (!life_) life_ = std::make_shared<char>();
  return life_;
}

// ---- Node ----

Node::Node(Key, std::string name) : name_(std::move(name)), rect_(*this) {}

Node::~Node() {
  // A node dropped without destroy() (a detached tree nobody holds) still gets its destroy steps.
  detachComponents();
  // Children held elsewhere outlive this node and must not point back at it.
  for (auto& c : children_) c->parent_ = nullptr;
}

NodePtr Node::create(std::string name) { return std::make_shared<Node>(Key{}, std::move(name)); }

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

bool Node::inScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->sceneRoot_ && n == &Scene::current().root();
}

void Node::setActive(bool on) {
  if (active_ == on) return;
  // Compares the combined state, not the flag: switching on a child of an inactive parent notifies
  // nobody.
  bool before = activeInHierarchy();
  active_ = on;
  bool after = activeInHierarchy();
  if (before != after && !gone_) notifyActive(after);
}

void Node::notifyActive(bool active) {
  NodePtr keep = shared_from_this();
  for (Component* c : components()) {
    if (!c->alive()) continue;
    try {
      c->activeChanged(active);
    } catch (const std::exception& e) {
      Log::exception(e, (active ? "activating " : "deactivating ") + path());
    }
  }
  // A child switched off itself was inactive before and after, so its whole subtree is passed
  // over.
  for (auto& ch : children())
    if (ch->active_ && !ch->gone_) ch->notifyActive(active);
}

// Null both for a top-level scene node and for a detached one; inScene() tells them apart.
Node* Node::parent() const { return parent_ && !parent_->sceneRoot_ ? parent_ : nullptr; }

std::vector<NodePtr> Node::children() const { return children_; }

Node* Node::child(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)].get();
}

bool Node::isAncestorOf(const Node& other) const {
  for (const Node* n = other.parent_; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Node::removeFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const NodePtr& p) { return p.get() == this; });
  if (it != sib.end()) sib.erase(it);
  parent_ = nullptr;
}

void Node::setParent(Node* parent, bool keepWorldPosition) {
  if (gone_ || sceneRoot_) return;
  // A null parent means the scene root, not detaching.
  Node* target = parent ? parent : &Scene::current().root();
  if (target == parent_) return;
  if (target == this || isAncestorOf(*target))
    throw std::invalid_argument("cannot move \"" + name_ + "\" under its own descendant \"" + target->name_ + "\"");

  // Measured before relinking, because world values depend on the ancestors.
  Rect world = rect_.uprightWorldRect();
  Vec2 pivotWorld = rect_.position();
  Vec2 scale = rect_.worldScale();
  float turn = rect_.worldRotation();
  bool before = activeInHierarchy();

  NodePtr keep = shared_from_this();
  removeFromParent();
  parent_ = target;
  target->children_.push_back(keep);

  if (keepWorldPosition) {
    Vec2 ps = target->rect_.worldScale();
    // World scale 2 under a parent of scale 4 gives a local scale of 0.5. A zero parent scale
    // cannot be divided by, so the world scale is taken as it is.
    rect_.localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
    // remainder() keeps the angle within -180 to 180: 170 plus 30 becomes -160.
    if (float d = turn - rect_.worldRotation(); d != 0) rect_.rotation = std::remainder(rect_.rotation + d, 360.0f);
    // Read again now that localScale has changed: a world width of 200 at scale 0.5 needs a size
    // of 400. The absolute value keeps mirrored nodes at a positive size.
    Vec2 ns = rect_.worldScale();
    rect_.setSize({ns.x != 0 ? world.w / std::abs(ns.x) : world.w, ns.y != 0 ? world.h / std::abs(ns.y) : world.h});
    // Last, so the pivot ends at its recorded place whatever the steps above did to it.
    rect_.setPosition(pivotWorld);
  }
  // Joining a destroyed parent marks this whole subtree gone too, without an activity notice.
  if (target->gone_) {
    markGone();
    return;
  }
  bool after = activeInHierarchy();
  if (before != after) notifyActive(after);
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return int(i);
  return 0;
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  NodePtr keep = shared_from_this();
  sib.erase(sib.begin() + siblingIndex());
  // The index counts positions with this node taken out: in A B C, moving A to 1 gives B A C.
  // Clamping lets setAsLastSibling() pass a huge number.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, keep);
}

void Node::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Node::setAsFirstSibling() { setSiblingIndex(0); }

Node* Node::find(std::string_view path) const {
  if (gone_) return nullptr;
  const Node* cur = this;
  // Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives this node. Among
  // equal names the first sibling is taken, with no return to try the others.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) { next = c.get(); break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::findDeep(std::string_view name) const {
  if (gone_) return nullptr;
  // Depth first: a match deep under an earlier child wins over a later direct child. This node's
  // own name is not tested.
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->findDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n && !n->sceneRoot_; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

std::vector<Component*> Node::components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (!c->removed_) out.push_back(c.get());
  return out;
}

void Node::attach(std::unique_ptr<Component> c) {
  // Node, kinds and ownership are settled before attached(), whose onCreate() may already use
  // them. Removal does not clear the kind bits, so a set bit doesn't prove that such a component
  // is still there.
  c->node_ = this;
  kinds_ |= c->kindBits();
  Component* raw = c.get();
  components_.push_back(std::move(c));
  raw->attached();
}

void Node::remove(Component* c) {
  if (!c || c->node_ != this || c->removed_) return;
  c->removed_ = true;
  // The component stays in components_ until the flush, so it can remove itself from its own
  // callback. The weak pointer does not prolong the node's life.
  Scene::current().pendingComponentRemoval_.push_back(weak_from_this());
}

void Node::flushRemovedComponents() {
  for (auto& c : components_)
    if (c->removed_ && !c->detachedDone_) {
      // Also checked by detachComponents(), so detached() runs once whichever path comes first.
      c->detachedDone_ = true;
      c->detached();
    }
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->removed_; });
}

void Node::detachComponents() {
  // Index loop: a destroy step may add components, which then get their own turn.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->detachedDone_) continue;
    c->detachedDone_ = true;
    // The destructor comes through here too, and an exception leaving it would end the program.
    try {
      c->detached();
    } catch (const std::exception& e) {
      Log::exception(e, "destroying " + name_);
    }
  }
}

void Node::markGone() {
  gone_ = true;
  for (auto& c : children_) c->markGone();
}

void Node::destroy() {
  if (gone_ || sceneRoot_) return;
  NodePtr keep = shared_from_this();
  markGone();
  removeFromParent();
  // Only the top of the subtree is queued; its descendants stay linked below it, already marked
  // gone.
  Scene::current().pendingDestroy_.push_back(std::move(keep));
}

void Node::destroyChildren() {
  // children() returns a copy, needed because destroy() erases from children_.
  for (auto& c : children()) c->destroy();
}

}  // namespace plat
