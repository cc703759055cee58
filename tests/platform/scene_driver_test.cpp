// The headless driver and the sound source component.

#include <gtest/gtest.h>

#include "platform/device/audio_source.h"
#include "platform/ui/button.h"
#include "platform/app/driver.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

// Runs the headless driver against small trees of real nodes and compares what it finds, presses
// or reads with what the tree holds. Buttons made by the fixture append an id to a shared list
// when clicked, so a test can tell apart two buttons of the same name. The audio test stands alone
// and does not use the driver.
struct DriverTest : SceneTest {
  Driver driver;
  std::vector<std::string> pressed;

  Node* button(const std::string& name, const std::string& id, Node* parent = nullptr) {
    Node* b = box(name, {300, 120}, parent);
    b->add<Image>();
    b->add<Button>()->onClick([this, id] { pressed.push_back(id); });
    return b;
  }
};

TEST_F(DriverTest, PressGoesToTheTopmostActiveButtonOfThatName) {
  Node* low = button("关闭", "底下的");
  Node* popup = box("弹窗", {});
  popup->rect().stretch();
  popup->add<Image>();
  Node* high = button("关闭", "弹窗的", popup);
  high->rect().anchoredPosition = {0, 500};

  EXPECT_TRUE(driver.press("关闭"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"弹窗的"}));
  EXPECT_EQ(driver.findButton("关闭"), high->get<Button>());

  // Switching off the popup takes the button inside it out of the search, so the same name now
  // leads to the one underneath.
  popup->setActive(false);
  EXPECT_EQ(driver.findButton("关闭"), low->get<Button>());
  EXPECT_TRUE(driver.press("关闭"));
  EXPECT_EQ(pressed.back(), "底下的");
}

TEST_F(DriverTest, ReadsTextsByNameOrPathAndCountsSeconds) {
  Node* panel = box("面板", {});
  Node* label = box("生命", {}, panel);
  label->add<Text>()->text = "100/100";
  Node* field = box("名字", {400, 120}, panel);
  field->add<Image>();
  field->add<InputField>()->setTextWithoutNotify("老王");
  EXPECT_EQ(driver.text("生命"), "100/100");
  EXPECT_EQ(driver.text("面板/名字"), "老王");
  EXPECT_THROW(driver.text("面板/没有"), DriverError);
  EXPECT_THROW(driver.type("字"), DriverError) << "nothing selected";

  int before = App::instance().frameCount();
  driver.seconds(0.5f);
  // Half a second comes to 30 frames at 60 a second.
  EXPECT_EQ(App::instance().frameCount() - before, 30);
}

TEST_F(DriverTest, AudioSourceWithoutAClipOrDeviceNeverPlays) {
  auto* a = box("音效播放器", {})->add<AudioSource>();
  a->play();
  EXPECT_FALSE(a->isPlaying());
  a->setClip(std::string_view("按钮音效/没有这个声音"));
  a->play();
  // Playback must not begin late either, so the state is read again after a frame has run.
  frames(1);
  EXPECT_FALSE(a->isPlaying());
  a->stop();
}

}  // namespace
