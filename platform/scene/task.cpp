/*
 * Suspends coroutines and resumes them from a per-frame tick. An awaiter writes its wait condition
 * and the suspended handle into a TaskWait owned by the TaskRunner, and nested tasks share that
 * same record, so the runner checks one condition however deep the chain goes. begin runs the root
 * to its first wait; tick then counts the wait down and resumes the innermost coroutine. When a
 * sub-task ends, control passes straight to its parent.
 */
#include "platform/scene/task.h"

#include "platform/scene/node.h"

namespace plat {
namespace {

void suspendOn(Task::Handle h, TaskWait::Kind kind) {
  TaskWait* w = h.promise().wait;
  if (!w) return;  // never started by a runner: it simply never resumes
  w->kind = kind;
  w->leaf = h;
  w->suspendedOnFrame = currentTaskFrame();
}

constexpr float kSecondsSlack = 1e-5f;  // sums of float frame times must not miss a frame

}  // namespace

long long currentTaskFrame() { return Scene::current().frame(); }

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Handing back the parent's handle resumes it at once, within the same frame; a root task has no
  // parent and returns to the runner.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Task::~Task() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  // Sharing the parent's wait record lets a suspension inside the sub-task register as the
  // runner's leaf.
  h_.promise().wait = parent.promise().wait;
  h_.promise().continuation = parent;
  return h_;
}

void Task::await_resume() const {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void 下一帧::await_suspend(Task::Handle h) const noexcept {
  suspendOn(h, TaskWait::Kind::Frames);
  h.promise().wait->frames = 1;
}

void 等待帧::await_suspend(Task::Handle h) const noexcept {
  suspendOn(h, TaskWait::Kind::Frames);
  if (h.promise().wait) h.promise().wait->frames = 帧 < 1 ? 1 : 帧;
}

void 等待秒::await_suspend(Task::Handle h) const noexcept {
  suspendOn(h, TaskWait::Kind::Seconds);
  if (h.promise().wait) h.promise().wait->seconds = 秒;
}

void 等待条件::await_suspend(Task::Handle h) const {
  suspendOn(h, TaskWait::Kind::Until);
  if (h.promise().wait) h.promise().wait->until = 条件;
}

TaskRunner::TaskRunner(Task t) : root_(t.release()) {
  if (root_) root_.promise().wait = &wait_;
}

TaskRunner::~TaskRunner() {
  if (root_) root_.destroy();
}

bool TaskRunner::finished() const { return !root_ || root_.done(); }

std::exception_ptr TaskRunner::error() const {
  return finished() && root_ ? root_.promise().error : nullptr;
}

bool TaskRunner::begin(long long frame) {
  if (finished()) return false;
  wait_.leaf = root_;
  return resumeLeaf(frame);
}

bool TaskRunner::resumeLeaf(long long) {
  auto leaf = wait_.leaf;
  wait_.leaf = {};
  // Cleared before resuming, because the coroutine may store its next condition during resume.
  wait_.until = nullptr;
  if (!leaf) return !finished();
  running_ = true;
  leaf.resume();
  running_ = false;
  return !finished();
}

bool TaskRunner::tick(long long frame, float dt) {
  if (finished()) return false;
  // A wait begun on frame 10 with frames = 3 first counts on frame 11 and resumes on 13.
  if (running_ || wait_.suspendedOnFrame >= frame) return true;
  bool ready = false;
  switch (wait_.kind) {
    case TaskWait::Kind::Frames:
      ready = --wait_.frames <= 0;
      break;
    case TaskWait::Kind::Seconds:
      wait_.seconds -= dt;
      ready = wait_.seconds <= kSecondsSlack;
      break;
    case TaskWait::Kind::Until:
      ready = !wait_.until || wait_.until();
      break;
  }
  if (!ready) return true;
  return resumeLeaf(frame);
}

}  // namespace plat
