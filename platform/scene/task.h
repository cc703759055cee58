#pragma once
// Step-wise tasks: C++20 coroutines resumed by the frame loop.
//
//   Task 倒计时() { for (int i = 5; i > 0; --i) { show(i); co_await 等待秒{1}; } }
//   startTask(倒计时());
//
// A task belongs to a behaviour (Behaviour::startTask), runs at once up to its first wait and
// is resumed in the task phase of later frames. It dies with its owner. A member-function
// coroutine keeps `this` only, so arguments must be taken by value, never by reference.
// A task may co_await another Task; the inner one runs to its end before the outer goes on.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace plat {

// What a suspended task is waiting for; shared by a task and the tasks it awaits.
struct TaskWait {
  enum class Kind { Frames, Seconds, Until };
  Kind kind = Kind::Frames;
  int frames = 0;
  float seconds = 0;
  std::function<bool()> until;
  long long suspendedOnFrame = -1;    // waits only count frames after this one
  std::coroutine_handle<> leaf;       // innermost suspended coroutine of the chain
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    TaskWait* wait = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }

  // co_await of a sub-task.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const;

  Handle release() { Handle h = h_; h_ = {}; return h; }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

// co_await 下一帧{};  resumes in the next frame's task phase.
struct 下一帧 {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await 等待帧{3};  resumes after that many frames (at least one).
struct 等待帧 {
  int 帧 = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await 等待秒{0.1f};  resumes on the first frame by which that much frame time has passed
// (the frame times of the frames after the wait began are summed). Zero or less waits one frame.
struct 等待秒 {
  float 秒 = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await 等待条件{[&]{ return ready; }};  checks once per frame, starting with the next.
struct 等待条件 {
  std::function<bool()> 条件;
  bool await_ready() const { return 条件 && 条件(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Names a task started by a behaviour; empty (false) when nothing was started.
struct TaskHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TaskHandle&) const = default;
};

// One running root task and what it waits for. Owned by a behaviour.
class TaskRunner {
 public:
  explicit TaskRunner(Task t);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs up to the first wait. Returns false when the task already ended.
  bool begin(long long frame);
  // Resumes the task when its wait is over on this frame. Returns false once it has ended.
  bool tick(long long frame, float dt);
  bool finished() const;
  bool running() const { return running_; }
  // Rethrows what the task threw, once it has ended that way.
  std::exception_ptr error() const;

 private:
  bool resumeLeaf(long long frame);

  Task::Handle root_;
  TaskWait wait_;
  bool running_ = false;
};

// Frame counter the awaiters stamp their waits with; kept by the scene.
long long currentTaskFrame();

}  // namespace plat
