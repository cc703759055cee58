#pragma once
// A clean scene per test, the game's resource folders, and frames at a fixed step.

#include <gtest/gtest.h>

#include "core/events.h"
#include "platform/base/resources.h"
#include "platform/scene/node.h"

class 场景测试 : public ::testing::Test {
 protected:
  static constexpr float 步长 = 1.0f / 60.0f;

  void SetUp() override {
    plat::Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
    plat::Scene::current().reset();
  }
  void TearDown() override { plat::Scene::current().reset(); }

  // One frame's scene phases, as the app runs them.
  static void 走帧(int n = 1, float dt = 步长) {
    auto& s = plat::Scene::current();
    for (int i = 0; i < n; ++i) {
      s.beginFrame(dt);
      s.runStarts();
      s.runUpdates(dt);
      s.runTasks(dt);
      s.flushDestroyed();
    }
  }
};
