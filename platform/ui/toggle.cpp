/*
 * Keeps a toggle's state, its mark and its group's one-on rule in step. Toggle and group point at
 * each other with raw pointers, so whichever is detached or destroyed first unhooks itself from
 * the other. A change stores the new state, lets the group turn the others off, then updates the
 * mark and fires listeners.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace plat {

Toggle::~Toggle() {
  if (group_) group_->removeToggle(this);
}

void Toggle::detached() {
  Selectable::detached();
  if (group_) group_->removeToggle(this);
  group_ = nullptr;
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  // In a group that must keep one on, the toggle that is on cannot be switched off directly.
  if (!on && on_ && group_ && !group_->allowSwitchOff && group_->firstOn() == this) return;
  if (on_ == on) return;
  on_ = on;
  if (on && group_) group_->turnedOn(this, notify);
  showMark();
  if (notify) changed_.fire(on);
}

void Toggle::setGraphic(Node* mark) {
  mark_ = mark ? mark->ref() : NodeRef{};
  showMark();
}

void Toggle::showMark() {
  if (Node* m = mark_.get())
    for (auto* g : m->getAll<Graphic>()) g->setShownAlpha(on_ ? 1.0f : 0.0f);
}

ToggleGroup* Toggle::group() const { return group_; }

void Toggle::setGroup(ToggleGroup* g) {
  if (group_ == g) return;
  if (group_) group_->removeToggle(this);
  group_ = g;
  if (!g) return;
  g->add(this);
  // A toggle that joins while on wins: the members already on go off and their listeners hear it.
  if (on_) g->turnedOn(this, true);
}

void Toggle::pointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  setIsOn(!on_);
}

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::detached() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::add(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::removeToggle(Toggle* t) { std::erase(toggles_, t); }

bool ToggleGroup::anyOn() const { return firstOn() != nullptr; }

Toggle* ToggleGroup::firstOn() const {
  for (Toggle* t : toggles_)
    if (t->on_) return t;
  return nullptr;
}

void ToggleGroup::turnedOn(Toggle* on, bool notify) {
  // Listeners fired below may change group membership, which would invalidate iterators into
  // toggles_.
  auto copy = toggles_;
  for (Toggle* t : copy) {
    if (t == on || !t->on_) continue;
    // Written directly because set(false) would refuse when this toggle comes first in the list:
    // with A on and B just turned on, firstOn() is still A.
    t->on_ = false;
    t->showMark();
    if (notify) t->changed_.fire(false);
  }
}

void ToggleGroup::setAllOff() {
  if (!allowSwitchOff) return;
  for (Toggle* t : toggles_) t->setIsOn(false);
}

}  // namespace plat
