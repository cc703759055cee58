// The widgets' listener lists: order, removal, and changes made while a firing is under way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/listeners.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

TEST(Listeners, RunInOrderAndRemovedOnesStayQuiet) {
  Listeners<int> ls;
  std::vector<std::string> log;
  int a = ls.add([&](int v) { log.push_back("a" + std::to_string(v)); });
  int b = ls.add([&](int v) { log.push_back("b" + std::to_string(v)); });
  ls.add([&](int v) { log.push_back("c" + std::to_string(v)); });
  EXPECT_NE(a, b);
  ls.fire(1);
  EXPECT_TRUE(ls.remove(b));
  EXPECT_FALSE(ls.remove(b)) << "an id goes once";
  EXPECT_FALSE(ls.remove(12345));
  ls.fire(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
  EXPECT_EQ(ls.size(), 2);
  ls.clear();
  ls.fire(3);
  EXPECT_EQ(log.size(), 5u);

  // Ids never repeat across lists, so one remove can serve several lists.
  Listeners<> other;
  int o = other.add([] {});
  EXPECT_FALSE(ls.remove(o));
  EXPECT_EQ(other.size(), 1);
}

TEST(Listeners, ChangesDuringAFiringTakeEffectSafely) {
  Listeners<> ls;
  std::vector<std::string> log;
  int self = 0, later = 0;
  // Removes itself (its own function must survive until it returns) and one not yet called.
  self = ls.add([&] {
    std::string keep = "self";  // touches the captures after the removal below
    ls.remove(self);
    ls.remove(later);
    log.push_back(keep + " " + std::to_string(self));
  });
  ls.add([&] {
    log.push_back("adds");
    ls.add([&] { log.push_back("new"); });
  });
  later = ls.add([&] { log.push_back("later"); });
  ls.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"self " + std::to_string(self), "adds"}))
      << "the removed one is skipped, the added one waits for the next firing";
  log.clear();
  ls.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"adds", "new"}));

  // Clearing from inside stops the rest of the walk.
  Listeners<> two;
  int calls = 0;
  two.add([&] { ++calls; two.clear(); });
  two.add([&] { ++calls; });
  two.fire();
  EXPECT_EQ(calls, 1);
}

struct WidgetListeners : SceneTest {};

// Each widget's own list: a listener taken back by its id is not called again.
TEST_F(WidgetListeners, EachWidgetTakesListenersBackById) {
  Node* n = box("控件", {600, 120});
  int calls = 0, kept = 0;

  auto* button = n->add<Button>();
  int id = button->onClick([&] { ++calls; });
  button->onClick([&] { ++kept; });
  button->click();
  button->removeListener(id);
  button->click();

  auto* toggle = n->add<Toggle>();
  id = toggle->onValueChanged([&](bool) { ++calls; });
  toggle->onValueChanged([&](bool) { ++kept; });
  toggle->setIsOn(true);
  toggle->removeListener(id);
  toggle->setIsOn(false);

  Node* field = box("输入框", {600, 120});
  auto* in = field->add<InputField>();
  id = in->onValueChanged([&](const std::string&) { ++calls; });
  int ended = in->onEndEdit([&](const std::string&) { ++calls; });
  in->onValueChanged([&](const std::string&) { ++kept; });
  in->setText("一");
  in->removeListener(id);
  in->removeListener(ended);
  in->setText("二");
  in->select();
  UiEvents::instance().setSelected(nullptr);  // ends the edit

  Node* view = box("列表", {600, 600});
  Node* content = box("内容", {600, 1800}, view);
  auto* scroll = view->add<ScrollView>();
  scroll->setContent(content);
  id = scroll->onValueChanged([&](Vec2) { ++calls; });
  scroll->onValueChanged([&](Vec2) { ++kept; });
  scroll->setVerticalNormalizedPosition(1.0f);
  scroll->removeListener(id);
  scroll->setVerticalNormalizedPosition(0.0f);

  EXPECT_EQ(calls, 4) << "once each before removal";
  EXPECT_EQ(kept, 8) << "the others keep being called";
}

}  // namespace
