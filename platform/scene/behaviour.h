#pragma once
// A component with steps: creation (when attached), first-shown (before its first frame step),
// frame (every frame while active), destroy. Behaviours own their step-wise tasks.

#include <memory>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/task.h"

namespace plat {

class Behaviour : public Component {
 public:
  ~Behaviour() override;
  unsigned kindBits() const override { return kBehaviourKind; }

  virtual void onCreate() {}
  // Only while the node is active in the scene, in the frame's start phase.
  virtual void onStart() {}
  virtual void onUpdate(float dt) {}
  // When the behaviour becomes active and enabled, and when it stops being so.
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // A disabled behaviour gets no first-shown or frame steps; its tasks keep running.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Runs the task at once up to its first wait; later steps come in the frame's task phase.
  // Tasks stop when the node stops being active in the hierarchy and when the behaviour goes.
  // On an inactive node nothing is started (empty handle, with a warning in the log).
  TaskHandle startTask(Task t);
  void stopTask(TaskHandle h);
  void stopAllTasks();
  bool isRunning(TaskHandle h) const;
  int taskCount() const;

 protected:
  void attached() override;
  void activeChanged(bool active) override;
  void detached() override;

 private:
  friend class Scene;
  void runStart();
  void tickTasks(long long frame, float dt);
  void reportTaskError(std::exception_ptr e);

  struct Slot {
    TaskHandle handle;
    std::unique_ptr<TaskRunner> runner;
    bool stopped = false;
  };
  std::vector<Slot> tasks_;
  bool enabled_ = true;
  bool started_ = false;
  bool enableNotified_ = false;
  bool destroyed_ = false;
};

}  // namespace plat
