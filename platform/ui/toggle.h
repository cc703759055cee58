#pragma once
// An on/off control; in a group at most one is on (exactly one unless switching off is allowed).

#include <functional>
#include <vector>

#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace plat {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  ~Toggle() override;

  bool isOn() const { return on_; }
  // Fires the change listeners when the value changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  // Returns an id for removeListener.
  int onValueChanged(std::function<void(bool)> fn) { return changed_.add(std::move(fn)); }
  void removeListener(int id) { changed_.remove(id); }
  void removeAllListeners() { changed_.clear(); }

  // The check mark: its graphics are shown while on.
  void setGraphic(Node* mark);
  Node* graphic() const { return mark_.get(); }

  ToggleGroup* group() const;
  void setGroup(ToggleGroup* g);

  void pointerClick(const PointerEvent&) override;

 protected:
  void attached() override { showMark(); }
  void detached() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showMark();

  bool on_ = false;
  NodeRef mark_;
  ToggleGroup* group_ = nullptr;
  Listeners<bool> changed_;
};

class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;

  const std::vector<Toggle*>& toggles() const { return toggles_; }
  bool anyOn() const;
  Toggle* firstOn() const;
  void setAllOff();  // only when allowSwitchOff

 protected:
  void detached() override;

 private:
  friend class Toggle;
  void add(Toggle* t);
  void removeToggle(Toggle* t);
  void turnedOn(Toggle* t, bool notify);

  std::vector<Toggle*> toggles_;
};

}  // namespace plat
