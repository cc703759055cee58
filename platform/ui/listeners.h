#pragma once
// The listener list of a widget's click and change events, called in order of registration.
//
// A listener may add or remove listeners (itself included) or clear the list while it runs:
// a firing calls only the listeners present when it began, and skips one removed before its
// turn. Ids are unique across all lists, so a widget with several lists can take one id back
// without asking which list holds it.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

namespace detail {
inline int lastListenerId = 0;  // main thread only, like the scene
}

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  Listeners() = default;
  Listeners(const Listeners&) = delete;
  Listeners& operator=(const Listeners&) = delete;
  // A firing still walking its snapshot calls none of the rest.
  ~Listeners() { clear(); }

  // Returns the id for remove(); an empty function is kept out.
  int add(Fn fn) {
    int id = ++detail::lastListenerId;
    if (fn) entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), false}));
    return id;
  }

  // Whether the id was in this list.
  bool remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    return false;
  }

  void clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  int size() const { return int(entries_.size()); }
  bool empty() const { return entries_.empty(); }

  void fire(Args... args) const {
    // The snapshot keeps each function alive while it runs, even if it removes itself.
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace plat
