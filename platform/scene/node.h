#pragma once
// The scene tree: named nodes with an active flag, a tag, ordered children, a rect and components.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/rect.h"

namespace plat {

class Node;
class Component;
class Behaviour;
template <class T>
class ComponentRef;
using NodePtr = std::shared_ptr<Node>;

// A weak handle. alive() turns false as soon as the node is destroyed (not at the end of
// the frame when its memory goes).
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(const NodePtr& n) : p_(n) {}
  bool alive() const;
  Node* get() const;                   // nullptr once gone
  Node* operator->() const { return get(); }
  Node& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool operator==(const NodeRef& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }

 private:
  std::weak_ptr<Node> p_;
};

// What a component is, for the per-frame walks that look for behaviours, size fitters and
// layout groups on every node: a flag read instead of a cast per component.
enum ComponentKind : unsigned {
  kBehaviourKind = 1,
  kFitterKind = 2,
  kLayoutGroupKind = 4,
  kFadeGroupKind = 8,
  kSelectableKind = 16,
  kMaskKind = 32,
  kGraphicKind = 64,
  kOverlayKind = 128,
  kLayoutElementKind = 256,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Node& node() const { return *node_; }
  // False once the node is destroyed or the component removed.
  bool alive() const;
  // Its ComponentKind bits (0 for most).
  virtual unsigned kindBits() const { return 0; }

 protected:
  // Called by the node. attached: right after add(). activeChanged: the node's activeInHierarchy
  // flipped. detached: once, before the component is deleted (destroy, remove, node deleted).
  virtual void attached() {}
  virtual void activeChanged(bool active) {}
  virtual void detached() {}

 private:
  friend class Node;
  template <class T>
  friend class ComponentRef;
  // Made on first use; expires with the component, so a ComponentRef never reads freed memory.
  const std::shared_ptr<void>& lifeToken() const;

  Node* node_ = nullptr;
  bool removed_ = false;
  bool detachedDone_ = false;
  mutable std::shared_ptr<void> life_;
};

class Node : public std::enable_shared_from_this<Node> {
  struct Key {};

 public:
  Node(Key, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Detached until given a parent (setParent(nullptr) makes it a root of the scene).
  static NodePtr create(std::string name);
  NodePtr self() { return shared_from_this(); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  bool activeSelf() const { return active_; }
  // Active itself and all its ancestors.
  bool activeInHierarchy() const;
  void setActive(bool on);
  // Under the scene's root (a detached subtree gets no frame steps).
  bool inScene() const;

  Node* parent() const;               // nullptr for a root of the scene or a detached node
  Node* rawParent() const { return parent_; }   // the scene's own root included
  // The live children, a snapshot: destroying or moving children while walking it is safe.
  std::vector<NodePtr> children() const;
  int childCount() const { return int(children_.size()); }
  Node* child(int index) const;       // nullptr when out of range
  // nullptr = root of the scene. keepWorldPosition keeps the rect where it is on screen.
  void setParent(Node* parent, bool keepWorldPosition = false);
  void setParent(const NodePtr& parent, bool keepWorldPosition = false) { setParent(parent.get(), keepWorldPosition); }
  int siblingIndex() const;
  void setSiblingIndex(int index);    // clamped; drawn later = on top
  void setAsLastSibling();
  void setAsFirstSibling();
  bool isAncestorOf(const Node& other) const;

  // "背景/介绍/介绍文本": child names, relative to this node; inactive nodes are found too.
  Node* find(std::string_view path) const;
  // First node of that name anywhere below, depth first in sibling order.
  Node* findDeep(std::string_view name) const;
  // "画布/顶层/弹条" from the scene root, for messages.
  std::string path() const;

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }

  template <class T, class... A>
  T* add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // First T on this node or below (active or not), depth first.
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* getInParent() const {
    for (const Node* n = this; n; n = n->parent())
      if (auto* t = n->get<T>()) return t;
    return nullptr;
  }
  // Every component, in the order they were added (removed ones left out).
  std::vector<Component*> components() const;
  // The same without a copy: f(Component&) for each; f must not add or remove components.
  template <class F>
  void forEachComponent(F&& f) const {
    for (auto& c : components_)
      if (!c->removed_) f(*c);
  }
  // The ComponentKind bits of every component ever added (a removed one may leave its bit).
  unsigned kinds() const { return kinds_; }
  // Removes the component at the end of the frame; get<>() stops seeing it at once.
  void remove(Component* c);

  // Destroys this node and everything below it at the end of the frame. isGone() is true at
  // once and every query (find, children, findByTag, handles) skips it from now on.
  void destroy();
  void destroyChildren();
  bool isGone() const { return gone_; }
  NodeRef ref() { return NodeRef(shared_from_this()); }

  bool dontDestroyOnLoad = false;

 private:
  friend class Scene;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void markGone();
  void notifyActive(bool active);
  void detachComponents();
  void removeFromParent();
  void flushRemovedComponents();

  std::string name_;
  std::string tag_;
  unsigned kinds_ = 0;
  bool active_ = true;
  bool gone_ = false;
  bool sceneRoot_ = false;
  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
};

// The one scene. Its roots are children of an invisible root node that covers the canvas.
class Scene {
 public:
  static Scene& current();

  Node& root() { return *root_; }
  Node* find(std::string_view path) const { return root_->find(path); }
  // Live nodes in the scene with that tag, in tree order.
  std::vector<Node*> findByTag(std::string_view tag) const;

  // Design size of the canvas (1080 wide, 2340 high until the app gives it the output's
  // shape); the root's rect.
  Vec2 canvasSize() const { return canvas_; }
  void setCanvasSize(Vec2 size);

  long long frame() const { return frame_; }
  float deltaTime() const { return dt_; }
  float time() const { return time_; }

  // One frame's scene phases, in the order the app calls them.
  void beginFrame(float dt);
  void runStarts();
  void runUpdates(float dt);
  void runTasks(float dt);
  void flushDestroyed();

  // Queues fn for the task phase of a later frame (frameDelay >= 1).
  void post(std::function<void()> fn, int frameDelay = 1);

  // Destroys every root but those marked dontDestroyOnLoad; effective at the end of the frame.
  void unloadNonPersistent();
  // Drops the whole tree at once, destroy steps included, and starts a fresh scene (tests).
  void reset();

 private:
  friend class Node;
  Scene();
  static void runDestroySteps(Node& n);

  NodePtr root_;
  Vec2 canvas_{1080, 2340};
  long long frame_ = 0;
  float dt_ = 0;
  float time_ = 0;
  std::vector<NodePtr> pendingDestroy_;
  std::vector<std::weak_ptr<Node>> pendingComponentRemoval_;
  struct Posted { long long frame; std::function<void()> fn; };
  std::vector<Posted> posted_;
};

// A weak handle on an attached component. get() is nullptr as soon as the node is destroyed
// or the component removed (both before the memory goes), and stays nullptr after the
// component or its node is deleted; another component later made at the same address is
// never mistaken for it.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c) {  // NOLINT: a handle converts like the pointer it stands for
    if (!c) return;
    const Component* base = c;
    if (!base->node_) return;  // not attached: nothing to follow
    p_ = c;
    node_ = base->node_->weak_from_this();
    life_ = base->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  ComponentRef(const ComponentRef<U>& o) : p_(o.p_), node_(o.node_), life_(o.life_) {}

  T* get() const {
    // The token first: only while it lives may the component itself be asked.
    if (life_.expired()) return nullptr;
    auto n = node_.lock();  // fails while the node's memory is being torn down
    return n && static_cast<const Component*>(p_)->alive() ? p_ : nullptr;
  }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = ComponentRef(); }

  // The same component (or both empty), whether or not it is still alive.
  template <class U>
  bool operator==(const ComponentRef<U>& o) const {
    return static_cast<const Component*>(p_) == static_cast<const Component*>(o.p_) && !life_.owner_before(o.life_) &&
           !o.life_.owner_before(life_);
  }

 private:
  template <class U>
  friend class ComponentRef;
  T* p_ = nullptr;
  std::weak_ptr<Node> node_;
  std::weak_ptr<void> life_;
};

}  // namespace plat
