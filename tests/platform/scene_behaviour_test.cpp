// Behaviour steps, the frame order and step-wise tasks.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_box.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/size_fitter.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

using Log_ = std::vector<std::string>;

// Writes every lifecycle call to a shared log under its own name, so a test can compare the order
// across several behaviours. The log is not owned and has to outlive the node.
struct Steps : Behaviour {
  Log_* log;
  std::string n;
  Steps(Log_* l, std::string name) : log(l), n(std::move(name)) {}
  void onCreate() override { log->push_back(n + ".create"); }
  void onEnable() override { log->push_back(n + ".enable"); }
  void onStart() override { log->push_back(n + ".start"); }
  void onUpdate(float) override { log->push_back(n + ".update"); }
  void onDisable() override { log->push_back(n + ".disable"); }
  void onDestroy() override { log->push_back(n + ".destroy"); }
};

// Logs live in the fixture: destroy steps still write to them when the scene is reset.
struct LoggingTest : SceneTest {
  Log_ log;
};
using BehaviourTest = LoggingTest;

TEST_F(BehaviourTest, CreationAtOnceStartsBeforeTheFirstFrameStep) {
  Node* a = box("a", {});
  Node* b = box("b", {});
  a->add<Steps>(&log, "A");
  b->add<Steps>(&log, "B");
  // onCreate and onEnable run inside add itself, before the next behaviour is added. onStart is
  // left for the frame.
  EXPECT_EQ(log, (Log_{"A.create", "A.enable", "B.create", "B.enable"}));
  log.clear();
  frames(2);
  // Every pending onStart runs before the first onUpdate of the frame, and it does not run again
  // in the second frame.
  EXPECT_EQ(log, (Log_{"A.start", "B.start", "A.update", "B.update", "A.update", "B.update"}));
}

TEST_F(BehaviourTest, InactiveNodesWaitAndDestroyEndsWithDisableThenDestroy) {
  Node* n = box("n", {});
  n->setActive(false);
  n->add<Steps>(&log, "S");
  frames(2);
  EXPECT_EQ(log, (Log_{"S.create"}));
  n->setActive(true);
  frames(1);
  // Deactivating first shows that destroying an inactive node adds no second disable.
  n->setActive(false);
  n->destroy();
  frames(1);
  EXPECT_EQ(log, (Log_{"S.create", "S.enable", "S.start", "S.update", "S.disable", "S.destroy"}));
}

struct Spawner : Behaviour {
  Log_* log;
  // Without this flag a further Steps would be added every frame.
  bool done = false;
  explicit Spawner(Log_* l) : log(l) {}
  void onUpdate(float) override {
    if (done) return;
    done = true;
    node().add<Steps>(log, "late");
  }
};

TEST_F(BehaviourTest, BehaviourAddedDuringFrameStepsStartsNextFrame) {
  box("n", {})->add<Spawner>(&log);
  frames(1);
  // The new behaviour is created and enabled at once, but gets neither start nor update in the
  // frame that added it.
  EXPECT_EQ(log, (Log_{"late.create", "late.enable"}));
  frames(1);
  EXPECT_EQ(log, (Log_{"late.create", "late.enable", "late.start", "late.update"}));
}

// Logs each phase of one frame once.
struct PhaseProbe : Behaviour {
  Log_* log;
  Node* victim = nullptr;
  explicit PhaseProbe(Log_* l) : log(l) {}
  void onStart() override {
    log->push_back("start");
    // The task runs straight to its first wait, so its log entry appears in the second frame.
    startTask(tick());
  }
  // Limits the update entry to one, and also keeps victim from being used again after its node is
  // gone.
  bool updated = false;
  void onUpdate(float) override {
    if (updated) return;
    updated = true;
    log->push_back("update");
    // The node is only marked here. Its destroy step comes later in the frame, after the trigger
    // calls.
    if (victim) victim->destroy();
  }
  Task tick() {
    co_await 下一帧{};
    log->push_back("task");
  }
};

struct Victim : Behaviour {
  Log_* log;
  explicit Victim(Log_* l) : log(l) {}
  void onDestroy() override { log->push_back("destroy"); }
};

struct LayoutProbe : Component, LayoutSource {
  Log_* log;
  explicit LayoutProbe(Log_* l) : log(l) {}
  LayoutSizes layoutSizes(int axis) override {
    // Sizes are asked for per axis; logging one axis keeps it to one entry per pass.
    if (axis == 0) log->push_back("layout");
    return {};
  }
};

TEST_F(BehaviourTest, OneFrameRunsItsPhasesInOrder) {
  Node* button = box("按钮", {200, 120});
  button->add<Image>();
  button->add<Button>()->onClick([&] { log.push_back("click"); });
  Node* probe = box("probe", {});
  auto* p = probe->add<PhaseProbe>(&log);
  p->victim = box("victim", {});
  p->victim->add<Victim>(&log);
  Node* a = box("a", {50, 50});
  Node* b = box("b", {50, 50});
  // Both boxes sit at the same place and overlap from the start. Only this one has a callback, so
  // the overlap is logged once.
  a->add<HitBox>()->onTriggerEnter = [&](HitBox&) { log.push_back("trigger"); };
  b->add<HitBox>();
  Node* fitted = box("fitted", {});
  fitted->add<LayoutProbe>(&log);
  fitted->add<ContentSizeFitter>()->horizontal = ContentSizeFitter::Fit::PreferredSize;

  // The first frame: start; the task waits; overlaps begin.
  InputState::instance().injectPointerDown(button->rect().worldRect().center());
  // Press and release are both queued before the frame runs, so the click is complete within the
  // first frame.
  InputState::instance().injectPointerUp(button->rect().worldRect().center());
  frames(1);
  EXPECT_EQ(log, (Log_{"click", "start", "update", "trigger", "destroy", "layout"}));
  log.clear();
  frames(1);
  // The overlap continues but is not reported again, while the waiting task now resumes ahead of
  // layout.
  EXPECT_EQ(log, (Log_{"task", "layout"}));
}

// ---- tasks ----


struct Host : Behaviour {};

struct Counter {
  int steps = 0;
  bool destroyed = false;
};

// Its destructor runs when the coroutine frame is destroyed, even if the task is suspended in an
// endless loop. That makes the freeing visible to a test.
struct Guard {
  Counter* c;
  ~Guard() { c->destroyed = true; }
};

// Counters live in the fixture: a task still running at the end is freed by the reset.
struct TaskTest : LoggingTest {
  Counter c, first, second, destroyed, deactivated;
};

// Counts before it waits, so steps is 1 right after the start and 1 + n after n frames.
Task everyFrame(Counter* c) {
  Guard g{c};
  for (;;) {
    ++c->steps;
    co_await 下一帧{};
  }
}

// The frame number is read through the pointer at the moment of resuming, which records the frame
// in which the wait ended.
Task waitThenMark(float seconds, int* resumedOn, const int* frame) {
  co_await 等待秒{seconds};
  *resumedOn = *frame;
}

TEST_F(TaskTest, NextFrameResumesOncePerFrame) {
  auto* h = box("n", {})->add<Host>();
  h->startTask(everyFrame(&c));
  EXPECT_EQ(c.steps, 1) << "runs at once up to its first wait";
  frames(3);
  EXPECT_EQ(c.steps, 4);
}

TEST_F(TaskTest, SecondsCountFrameTimeToTheFrame) {
  // A wait ends in the first frame whose summed time reaches it: 0.25 at 0.1 takes 3 frames. A
  // wait of 0 still takes one frame, and 150 steps of 1/60 must reach 2.5 despite float rounding.
  struct Case {
    float wait, dt;
    int frames;
  } cases[] = {{0.1f, 0.1f, 1}, {0.1f, 0.05f, 2}, {0.3f, 0.1f, 3}, {1.0f, 0.1f, 10},
               {0.25f, 0.1f, 3}, {0, 0.1f, 1},    {2.5f, 1.0f / 60, 150}};
  for (auto c : cases) {
    clean();
    int frame = 0, resumed = -1;
    box("n", {})->add<Host>()->startTask(waitThenMark(c.wait, &resumed, &frame));
    // Two extra frames let a late resume show its real number; if none comes, resumed stays -1 and
    // the loop still ends.
    for (frame = 1; frame <= c.frames + 2 && resumed < 0; ++frame) frames(1, c.dt);
    EXPECT_EQ(resumed, c.frames) << "wait " << c.wait << " at dt " << c.dt;
    // The task holds pointers to this pass's locals, so it has to be gone before they go out of
    // scope.
    clean();
  }
}

TEST_F(TaskTest, TasksDieWithTheirOwner) {
  Node* a = box("a", {});
  Node* b = box("b", {});
  a->add<Host>()->startTask(everyFrame(&destroyed));
  b->add<Host>()->startTask(everyFrame(&deactivated));
  frames(1);
  a->destroy();
  b->setActive(false);
  frames(3);
  // One step at the start and one in the first frame. After destroy() the task gets no further
  // step, not even in the frame that removes the node.
  EXPECT_EQ(destroyed.steps, 2);
  EXPECT_TRUE(destroyed.destroyed) << "the coroutine frame is freed";
  EXPECT_EQ(deactivated.steps, 2);
  EXPECT_TRUE(deactivated.destroyed) << "deactivating stops the tasks";
  b->setActive(true);
  frames(2);
  EXPECT_EQ(deactivated.steps, 2) << "and they do not come back";
}

TEST_F(TaskTest, StopAndRestartReplacesTheRunningTask) {
  auto* h = box("n", {})->add<Host>();
  TaskHandle t = h->startTask(everyFrame(&first));
  frames(1);
  EXPECT_TRUE(h->isRunning(t));
  h->stopTask(t);
  EXPECT_FALSE(h->isRunning(t));
  // stopTask frees the coroutine at once, without waiting for a frame.
  EXPECT_TRUE(first.destroyed);
  TaskHandle t2 = h->startTask(everyFrame(&second));
  frames(2);
  EXPECT_EQ(first.steps, 2);
  EXPECT_EQ(second.steps, 3);
  // The old handle must not be mistaken for the new task.
  EXPECT_NE(t, t2);
  EXPECT_EQ(h->taskCount(), 1);
}

struct SelfStopper : Behaviour {
  int after = 0;
  Task run() {
    co_await 下一帧{};
    // A running coroutine can't be freed under its own feet, so the code goes on to the next
    // co_await and ends there. The first increment happens, the second does not.
    stopAllTasks();  // stops itself while running
    ++after;
    co_await 下一帧{};
    ++after;
  }
};

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsNextWait) {
  auto* s = box("n", {})->add<SelfStopper>();
  s->startTask(s->run());
  frames(3);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(s->taskCount(), 0);
}

Task inner(Log_* log) {
  log->push_back("inner begins");
  co_await 等待帧{2};
  log->push_back("inner ends");
}

// The inner task runs as part of this one, and the condition is polled once per frame. With three
// entries in the log it stays false until the test adds a fourth.
Task outer(Log_* log) {
  co_await inner(log);
  log->push_back("outer goes on");
  co_await 等待条件{[log] { return log->size() > 3; }};
  log->push_back("never");
}

TEST_F(TaskTest, AwaitingATaskRunsItToItsEnd) {
  box("n", {})->add<Host>()->startTask(outer(&log));
  EXPECT_EQ(log, (Log_{"inner begins"}));
  frames(1);
  EXPECT_EQ(log.size(), 1u);
  frames(1);
  // The outer task continues in the same frame in which the inner one ends; awaiting costs no
  // extra frame.
  EXPECT_EQ(log, (Log_{"inner begins", "inner ends", "outer goes on"}));
  frames(1);
  EXPECT_EQ(log.size(), 3u);
  log.push_back("more");
  frames(1);
  EXPECT_EQ(log.back(), "never");
}

Task throws() {
  co_await 下一帧{};
  throw std::runtime_error("筷子断了");
}

TEST_F(TaskTest, AThrowingTaskIsLoggedWithItsOwnerAndRemoved) {
  auto* h = box("厨房", {})->add<Host>();
  h->startTask(throws());
  // The exception must not escape from the frame. It is caught, logged with the node's name, and
  // the task is dropped.
  frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("筷子断了"), std::string::npos);
  EXPECT_NE(errors[0].find("厨房"), std::string::npos);
  EXPECT_EQ(h->taskCount(), 0);
}

TEST_F(TaskTest, NoTaskStartsOnAnInactiveNode) {
  Node* n = box("n", {});
  n->setActive(false);
  // The coroutine object is already created when startTask refuses it, but its body has not begun,
  // so steps stays 0. The returned handle tests false.
  EXPECT_FALSE(n->add<Host>()->startTask(everyFrame(&c)));
  EXPECT_EQ(c.steps, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

// ---- trigger overlaps ----

using TriggerTest = LoggingTest;

TEST_F(TriggerTest, EnterFiresOncePerOverlapOnBothSidesAndExitWhenApart) {
  Node* unit = box("unit", {100, 100});
  unit->setTag("单位0");
  Node* shot = box("shot", {20, 20});
  // The half widths are 50 and 10, so the boxes overlap only when their centres are less than 60
  // apart: 300 is clear, 50 overlaps.
  shot->rect().anchoredPosition = {300, 0};
  auto* hb = shot->add<HitBox>();
  hb->onTriggerEnter = [&](HitBox& other) { log.push_back("shot hits " + other.node().name()); };
  hb->onTriggerExit = [&](HitBox& other) { log.push_back("shot leaves " + other.node().name()); };
  unit->add<HitBox>()->onTriggerEnter = [&](HitBox& other) { log.push_back("unit hit by " + other.node().name()); };

  frames(1);
  EXPECT_TRUE(log.empty());
  shot->rect().anchoredPosition = {50, 0};
  frames(3);
  // The order of the two sides doesn't matter here, so the log is sorted before comparing. Three
  // frames of contact must still give just one entry per side.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log_{"shot hits unit", "unit hit by shot"}));
  shot->rect().anchoredPosition = {300, 0};
  frames(1);
  EXPECT_EQ(log.back(), "shot leaves unit");
}

TEST_F(TriggerTest, ABoxDestroyedByTheFirstCallbackGetsNoCall) {
  int unitCalls = 0;
  Node* unit = box("unit", {100, 100});
  Node* shot = box("shot", {20, 20});
  shot->rect().anchoredPosition = {-45, 0};  // left of the unit: its call comes first
  // The projectile removes itself when it hits.
  shot->add<HitBox>()->onTriggerEnter = [&](HitBox&) { shot->destroy(); };
  unit->add<HitBox>()->onTriggerEnter = [&](HitBox&) { ++unitCalls; };
  frames(2);
  EXPECT_EQ(unitCalls, 0);
  EXPECT_EQ(Scene::current().find("shot"), nullptr);
}

}  // namespace
