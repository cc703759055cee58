/*
 * Turns notices from the node (attached, activity changed, detached) into paired onEnable and
 * onDisable calls, and runs the behaviour's tasks one step at a time. enableNotified_ remembers
 * which half of the pair was delivered last, so overlapping causes don't repeat a call. Code
 * inside a task may start or stop tasks or deactivate the node, so slots are looked up again by
 * handle after a step, and a running task is only marked as stopped.
 */
#include "platform/scene/behaviour.h"

#include <algorithm>

#include "platform/base/log.h"

namespace plat {
namespace {

// Shared by all behaviours and incremented before use, so the first handle is 1.
std::uint64_t nextTaskId = 0;

}  // namespace

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && alive() && node().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive node only the flag changes; activeChanged() reads it when the node comes back.
  if (!alive() || !node().activeInHierarchy()) return;
  if (on && !enableNotified_) {
    enableNotified_ = true;
    onEnable();
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    onDisable();
  }
}

void Behaviour::attached() {
  onCreate();
  // Checked after onCreate(), which may itself disable the behaviour, destroy the node or already
  // have caused onEnable().
  if (enabled_ && alive() && node().activeInHierarchy() && !enableNotified_) {
    enableNotified_ = true;
    onEnable();
  }
}

void Behaviour::activeChanged(bool active) {
  if (!active) {
    stopAllTasks();
    if (enableNotified_) {
      enableNotified_ = false;
      onDisable();
    }
    return;
  }
  if (enabled_ && !enableNotified_) {
    enableNotified_ = true;
    onEnable();
  }
}

void Behaviour::detached() {
  if (destroyed_) return;
  // Set before the callbacks below, so a startTask() made from onDisable() or onDestroy() gets an
  // empty handle.
  destroyed_ = true;
  stopAllTasks();
  if (enableNotified_) {
    enableNotified_ = false;
    onDisable();
  }
  onDestroy();
}

void Behaviour::runStart() {
  started_ = true;
  onStart();
}

TaskHandle Behaviour::startTask(Task t) {
  if (!t.valid()) return {};
  if (destroyed_ || !alive()) return {};
  if (!node().activeInHierarchy()) {
    Log::warn("task not started: \"" + node().path() + "\" is inactive");
    return {};
  }
  TaskHandle h{++nextTaskId};
  tasks_.push_back(Slot{h, std::make_unique<TaskRunner>(std::move(t))});
  // begin() may start further tasks and make tasks_ reallocate. The runner is on the heap and
  // stays put, but the slot has to be found again.
  TaskRunner* r = tasks_.back().runner.get();
  r->begin(currentTaskFrame());
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Slot& s) { return s.handle == h; });
  if (it != tasks_.end() && (r->finished() || it->stopped)) {
    auto err = r->error();
    tasks_.erase(it);
    if (err) reportTaskError(err);
  }
  return h;
}

void Behaviour::stopTask(TaskHandle h) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Slot& s) { return s.handle == h; });
  if (it == tasks_.end()) return;
  // A task cannot be freed while it runs (it stopped itself); it goes when it next waits.
  if (it->runner->running()) {
    it->stopped = true;
    return;
  }
  // Moved out so the task's frame is destroyed after the slot is gone, when its destructors may
  // call back here.
  auto doomed = std::move(it->runner);
  tasks_.erase(it);
}

void Behaviour::stopAllTasks() {
  std::vector<std::unique_ptr<TaskRunner>> doomed;
  for (auto& s : tasks_) {
    if (s.runner->running()) {
      s.stopped = true;
    } else {
      doomed.push_back(std::move(s.runner));
    }
  }
  // Moved-out slots have a null runner. A running task keeps its slot until the step in progress
  // returns to startTask() or tickTasks().
  std::erase_if(tasks_, [](const Slot& s) { return !s.runner; });
  // Freed after the list is consistent: a frame's destructors may call back into this behaviour.
  doomed.clear();
}

bool Behaviour::isRunning(TaskHandle h) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const Slot& s) { return s.handle == h && !s.stopped; });
}

int Behaviour::taskCount() const {
  return int(std::count_if(tasks_.begin(), tasks_.end(), [](const Slot& s) { return !s.stopped; }));
}

void Behaviour::tickTasks(long long frame, float dt) {
  // Handles are copied first, so a task started during this pass gets its first tick in the next
  // one.
  std::vector<TaskHandle> ids;
  for (auto& s : tasks_) ids.push_back(s.handle);
  for (TaskHandle h : ids) {
    if (!alive() || !node().activeInHierarchy()) return;
    auto find = [&] { return std::find_if(tasks_.begin(), tasks_.end(), [&](const Slot& s) { return s.handle == h; }); };
    auto it = find();
    if (it == tasks_.end() || it->stopped) continue;
    TaskRunner* r = it->runner.get();
    r->tick(frame, dt);
    it = find();
    if (it == tasks_.end()) continue;
    if (r->finished() || it->stopped) {
      // Taken out before the runner that holds it is freed.
      auto err = r->error();
      auto doomed = std::move(it->runner);
      tasks_.erase(it);
      doomed.reset();
      if (err) reportTaskError(err);
    }
  }
}

void Behaviour::reportTaskError(std::exception_ptr e) {
  std::string where = alive() ? node().path() : std::string("a destroyed node");
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::exception(ex, "task of " + where);
  } catch (...) {
    Log::error("task threw something that is not an exception", "task of " + where);
  }
}

}  // namespace plat
