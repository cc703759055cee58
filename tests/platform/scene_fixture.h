#pragma once
// A clean scene, event system and input per test; frames through the real app loop
// (without a renderer unless a test starts one).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/ui/hit_box.h"
#include "platform/device/input.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "platform/base/resources.h"
#include "platform/templates/templates.h"
#include "platform/ui/ui_events.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
    clean();
    hook_ = plat::Log::addHook([this](plat::LogKind k, const std::string& m, const std::string& t) {
      if (k == plat::LogKind::Error || k == plat::LogKind::Exception) errors.push_back(m + " | " + t);
      if (k == plat::LogKind::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    plat::Log::removeHook(hook_);
    clean();
  }
  static void clean() {
    plat::Scene::current().reset();
    plat::UiEvents::instance().reset();
    plat::InputState::instance().reset();
    plat::HitBox::resetOverlaps();
    plat::Templates::instance().clearCache();
  }

  static void frames(int n = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) plat::App::instance().runFrame(dt);
  }

  // A node under the scene root (or `parent`), centred, of the given size.
  static plat::Node* box(const std::string& name, plat::Vec2 size, plat::Node* parent = nullptr) {
    auto n = plat::Node::create(name);
    n->rect().sizeDelta = size;
    n->setParent(parent);
    return n.get();
  }

  std::vector<std::string> errors, warnings;

 private:
  int hook_ = 0;
};

}  // namespace scenetest
