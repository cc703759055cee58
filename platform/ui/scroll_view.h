#pragma once
// A scrolling viewport over a content node: drag, wheel, inertia and elastic edges.
// The viewport (by default the scroll view's own node) should carry a Mask.

#include <functional>

#include "platform/scene/behaviour.h"
#include "platform/ui/listeners.h"
#include "platform/ui/pointer.h"

namespace plat {

class ScrollView : public Behaviour, public PointerHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  bool horizontal = false;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  float elasticity = 0.1f;        // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 60;     // canvas units per wheel notch
  // Vertical lists of cards: when the content shrinks (an item went away) the view springs
  // back to rest with its top item whole, never cut by the top edge.
  bool restOnItem = false;
  Vec2 velocity;

  Node* content() const { return content_.get(); }
  void setContent(Node* n) { content_ = n ? n->ref() : NodeRef{}; }
  Node* viewport() const;
  void setViewport(Node* n) { viewport_ = n ? n->ref() : NodeRef{}; }

  // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown, y 1 = top.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x);
  void stopMovement() { velocity = {}; }
  // Moves the content, within its bounds, the least that shows `n` (a node inside it) whole in
  // the viewport, or as much of it as fits; as a player swipes before a press.
  void bringIntoView(const Node& n);
  bool isDragging() const { return dragging_; }

  // The normalized position after it moved. Returns an id for removeListener.
  int onValueChanged(std::function<void(Vec2)> fn) { return changed_.add(std::move(fn)); }
  void removeListener(int id) { changed_.remove(id); }
  void removeAllListeners() { changed_.clear(); }

  bool handlesDrag() const override { return true; }
  bool handlesScroll() const override { return true; }
  void beginDrag(const PointerEvent&) override;
  void drag(const PointerEvent&) override;
  void endDrag(const PointerEvent&) override;
  void scroll(const PointerEvent&) override;

  void onUpdate(float dt) override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds viewBounds() const;
  Bounds contentBounds() const;
  // How far content moved by `delta` (viewport units) would have to move back to be in bounds.
  Vec2 offsetFor(Vec2 delta) const;
  // Moves the content by `delta` viewport units along the enabled axes.
  void moveContent(Vec2 delta);
  Vec2 contentPosition() const;  // the content's pivot in viewport units
  void notify();
  // How far (viewport units, y) the content must move, once shifted by `shift`, for the first
  // item cut by the top edge to show whole; 0 when none is.
  float itemAlignment(float shift) const;
  // Springs to the bounds plus the item alignment; true while it still moves.
  bool settleOnItem(float dt);

  NodeRef content_, viewport_;
  bool dragging_ = false;
  Vec2 dragStartCursor_, dragStartContent_, prevPosition_;
  bool havePrev_ = false;
  float lastContentHeight_ = -1;
  bool settlePending_ = false;
  Vec2 lastNotified_{-1, -1};
  Listeners<Vec2> changed_;
};

}  // namespace plat
