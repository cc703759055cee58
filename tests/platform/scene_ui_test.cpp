// Pointer routing, controls, input fields, toggles, scroll views.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/device/graphics.h"
#include "platform/ui/button.h"
#include "platform/app/driver.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

// A scene with one button, 确定, whose click listener counts into clicks. Tests put other nodes over
// or beside it, press through the driver or through injected input, and compare the counter.
struct UiTest : SceneTest {
  int clicks = 0;
  Node* button = nullptr;
  Driver driver;

  void SetUp() override {
    SceneTest::SetUp();
    button = box("确定", {300, 120});
    button->add<Image>();
    button->add<Button>()->onClick([this] { ++clicks; });
  }
  Vec2 centre() const { return button->rect().worldRect().center(); }
  // A full-screen picture drawn above the button.
  Node* cover() {
    Node* c = box("遮挡", {});
    // The box is made with no size of its own; stretching it over the canvas is what makes it lie
    // above the button.
    c->rect().stretch();
    c->add<Image>();
    return c;
  }
};

TEST_F(UiTest, ThePressGoesToTheTopmostThingThatCatchesThePointer) {
  EXPECT_TRUE(driver.press("确定"));
  EXPECT_EQ(clicks, 1);

  Node* c = cover();
  EXPECT_FALSE(driver.press("确定")) << "an image above swallows the press";
  EXPECT_EQ(clicks, 1);
  // Asks the router directly which node takes the pointer, which shows that the press went to the
  // cover and was not simply lost.
  EXPECT_EQ(UiEvents::instance().raycast(centre()), c);
  c->destroy();

  struct Case {
    const char* what;
    // Takes the cover out of the pointer's way in one particular manner; the button must then be
    // pressable again.
    std::function<void(Node&)> clear;
  } cases[] = {
      {"inactive cover", [](Node& n) { n.setActive(false); }},
      {"faded out, not blocking", [](Node& n) {
         // The alpha only hides the cover. Turning off blocksRaycasts is what lets the press
         // through, as the last part of this test shows with alpha alone.
         auto* f = n.add<FadeGroup>();
         f->alpha = 0;
         f->blocksRaycasts = false;
       }},
      {"not a raycast target", [](Node& n) { n.get<Image>()->raycastTarget = false; }},
      {"destroyed this frame", [](Node& n) { n.destroy(); }},
  };
  for (auto& k : cases) {
    Node* again = cover();
    NodeRef handle = again->ref();  // raw pointers do not outlive a destroy's frame
    k.clear(*again);
    int before = clicks;
    EXPECT_TRUE(driver.press("确定")) << k.what;
    EXPECT_EQ(clicks, before + 1) << k.what;
    // The handle is empty once its node is gone, so the case that destroyed its cover is not
    // destroyed twice. The other covers are removed here, so that each case starts with a single
    // fresh one.
    if (handle) handle->destroy();
  }

  Node* dim = cover();
  dim->add<FadeGroup>()->alpha = 0;
  EXPECT_FALSE(driver.press("确定")) << "alpha alone does not let the pointer through";
}

TEST_F(UiTest, DisabledControlsAndGroupsTakeThePressButDoNothing) {
  button->get<Button>()->interactable = false;
  EXPECT_FALSE(driver.enabled("确定"));
  EXPECT_FALSE(driver.press("确定"));
  EXPECT_EQ(clicks, 0);
  button->get<Button>()->interactable = true;

  // The second half disables the button from above: its own interactable flag is true again, but a
  // FadeGroup on its parent with interactable off must still stop the click and make enabled()
  // false.
  Node* group = box("组", {});
  group->rect().stretch();
  button->setParent(group, true);
  auto* fade = group->add<FadeGroup>();
  fade->interactable = false;
  EXPECT_FALSE(driver.enabled("确定"));
  driver.press("确定");
  EXPECT_EQ(clicks, 0);
  fade->interactable = true;
  driver.press("确定");
  EXPECT_EQ(clicks, 1);
  // A name that is not in the scene throws, while a press that is refused returns false, so a
  // mistyped name cannot pass for a disabled control.
  EXPECT_THROW(driver.press("没有这个"), DriverError);
}

TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameControl) {
  InputState& in = InputState::instance();
  // Injected input takes effect when a frame runs, so the state is checked only after frames(1).
  // Down and up are split over two frames here to look at the button while it is held.
  in.injectPointerDown(centre());
  frames(1);
  EXPECT_TRUE(button->get<Button>()->isPressed());
  EXPECT_EQ(button->get<Button>()->stateColor(), button->get<Button>()->pressedColor);
  // The point is off the button. Press and release both happened, but over different targets, so
  // there is no click and the pressed state still ends.
  in.injectPointerMove({5, 5});
  in.injectPointerUp({5, 5});
  frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->get<Button>()->isPressed());
}

TEST_F(UiTest, MasksClipPointerHitsToTheirRect) {
  Node* view = box("视口", {200, 200});
  view->add<Image>();
  view->add<Mask>();
  Node* inside = box("内", {400, 50}, view);
  // The row reaches from 275 to 325 above the centre, while the 200-high mask ends at 100, so the
  // row's own rect holds the point but the mask does not.
  inside->rect().anchoredPosition = {0, 300};  // outside the mask
  inside->add<Image>();
  inside->add<Button>()->onClick([this] { clicks += 10; });
  Vec2 p = inside->rect().worldRect().center();
  EXPECT_NE(UiEvents::instance().raycast(p), inside);
  inside->rect().anchoredPosition = {0, 0};
  // The centre is computed again because the row has moved. Its 400 width still sticks out of the
  // mask on both sides; only the point hit has to lie inside.
  EXPECT_EQ(UiEvents::instance().raycast(inside->rect().worldRect().center()), inside);
}

TEST_F(UiTest, PressingSelectsAndPressingElsewhereDeselects) {
  Node* field = box("输入框", {500, 120});
  // Moves the field up to between 340 and 460 above the centre, clear of the fixture's button,
  // which is pressed later in this test.
  field->rect().anchoredPosition = {0, 400};
  field->add<Image>();
  auto* in = field->add<InputField>();
  Node* label = box("文本", {}, field);
  label->rect().stretch();
  label->add<Text>();
  std::vector<std::string> ended;
  in->onEndEdit([&](const std::string& s) { ended.push_back(s); });

  driver.press("输入框");
  EXPECT_EQ(UiEvents::instance().selected(), field);
  EXPECT_TRUE(in->isFocused());
  EXPECT_TRUE(InputState::instance().textInputActive()) << "SDL text input on, so an IME can compose";
  driver.tap({20, 20});  // empty canvas
  EXPECT_FALSE(UiEvents::instance().hasSelection());
  EXPECT_FALSE(in->isFocused());
  EXPECT_FALSE(InputState::instance().textInputActive());
  // Losing the selection ends the edit exactly once, and it reports the current text even though
  // nothing was typed.
  EXPECT_EQ(ended, (std::vector<std::string>{""}));

  driver.press("确定");
  EXPECT_EQ(UiEvents::instance().selected(), button) << "buttons take the selection too";
}

TEST_F(UiTest, InputFieldEditsByCodePointAndNotifiesOnlyOnChange) {
  Node* field = box("输入框", {600, 120});
  auto* in = field->add<InputField>();
  Node* label = box("文本", {}, field);
  label->add<Text>();
  std::vector<std::string> changes;
  in->onValueChanged([&](const std::string& s) { changes.push_back(s); });

  // Setting without notifying still updates the label; only the listeners are left out.
  in->setTextWithoutNotify("旧");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(label->get<Text>()->text, "旧");
  driver.press("输入框");
  driver.type("中文a");  // replaces the selected old text
  EXPECT_EQ(in->text(), "中文a");
  // Sends key down and key up in one frame, straight into the input state; it must delete one
  // character, just as the driver's key() does below.
  InputState::instance().injectKey(SDLK_BACKSPACE, true);
  InputState::instance().injectKey(SDLK_BACKSPACE, false);
  frames(1);
  EXPECT_EQ(in->text(), "中文");
  driver.key(SDLK_BACKSPACE);
  EXPECT_EQ(in->text(), "中") << "a whole character goes, never half of one";
  // Moves the caret from behind 中 to before it, so the next character goes in front and gives 一中.
  driver.key(SDLK_LEFT);
  driver.type("一");
  EXPECT_EQ(in->text(), "一中");
  // One entry for each edit: the three characters typed together count as one change, and moving
  // the caret adds none.
  EXPECT_EQ(changes, (std::vector<std::string>{"中文a", "中文", "中", "一中"}));
  EXPECT_EQ(label->get<Text>()->text, "一中");

  in->setText("一中");
  EXPECT_EQ(changes.size(), 4u) << "setting the same text is no change";
  in->setText("三");
  EXPECT_EQ(changes.back(), "三");
}

// Whatever arrives, typed, pasted, composed or set, the field keeps valid UTF-8 only.
TEST_F(UiTest, InputFieldLeavesOutBytesThatAreNotUtf8) {
  Node* field = box("输入框", {600, 120});
  auto* in = field->add<InputField>();
  Node* label = box("文本", {}, field);
  label->add<Text>();
  in->characterLimit = 3;
  // The bad sequences make up eleven bytes, well over the limit of 3. That 生 survives behind some
  // of them shows that they are dropped before characters are counted.
  in->setText("a\xC0\xAF\xED\xA0\x80生\xF4\x90\x80\x80\xE5\xAD");
  EXPECT_EQ(in->text(), "a生") << "overlong, surrogate, out of range and truncated bytes are left out";
  EXPECT_EQ(in->caret(), 0);

  driver.press("输入框");
  // Pressing a field can leave its old text selected, and typing would replace it. END puts the
  // caret behind 生, so that what follows is appended.
  driver.key(SDLK_END);
  // 存 takes the third and last place under the limit and 在 no longer fits, which gives a生存.
  driver.type("\x80存\xE0\x80\xAF在");
  EXPECT_EQ(in->text(), "a生存") << "bad bytes take no room under the limit";
  UiEvents::instance().composition("\xFF拼");
  EXPECT_EQ(in->composition(), "拼");
  // Text being composed is shown behind the real text without being part of it, so the label may
  // hold four characters while the limit is 3.
  EXPECT_EQ(label->get<Text>()->text, "a生存拼");
}

TEST_F(UiTest, InputFieldLimitsAndContentTypes) {
  Node* field = box("数量", {600, 120});
  field->add<Image>();
  auto* in = field->add<InputField>();
  in->characterLimit = 3;
  in->setText("一二三四");
  EXPECT_EQ(in->text(), "一二三");
  // No limit written is still a limit: a pasted megabyte stays out.
  for (int written : {0, 100000}) {
    in->characterLimit = written;
    in->setText(std::string(1 << 20, 'a'));
    // Each 'a' is one byte, so size() equals the character count. A limit of 0 and one of 100000
    // both end at kMaxCharacters, which makes it a ceiling over whatever limit is written.
    EXPECT_EQ(in->text().size(), std::size_t(InputField::kMaxCharacters)) << written;
  }
  in->characterLimit = 0;
  in->contentType = InputField::ContentType::IntegerNumber;
  // A minus sign is kept only in front: the letter and the trailing minus are left out, giving
  // -123. Typing goes through the same filter, so 9x9 becomes 99.
  in->setText("-12a3-");
  EXPECT_EQ(in->text(), "-123");
  driver.press("数量");
  driver.type("9x9");
  EXPECT_EQ(in->text(), "99");

  // A change listener that rewrites the field (the quantity picker clamps) does not loop.
  int calls = 0;
  // Typing 9 behind 99 gives 999 and the first call, which sets 12 from inside the listener. That
  // change makes the second call, where 12 is not above 12, and it ends there.
  in->onValueChanged([&](const std::string& s) {
    ++calls;
    if (std::stoi(s) > 12) in->setText("12");
  });
  driver.type("9");
  EXPECT_EQ(in->text(), "12");
  EXPECT_EQ(calls, 2);
}

TEST_F(UiTest, TogglesInAGroupKeepExactlyOneOn) {
  Node* bar = box("页签", {900, 120});
  auto* group = bar->add<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    Node* t = box(std::to_string(i), {300, 120}, bar);
    // Puts the tabs side by side at -300, 0 and 300, so that a press by name lands on just one of
    // them.
    t->rect().anchoredPosition = {float(i - 1) * 300, 0};
    t->add<Image>();
    Node* mark = box("选中", {}, t);
    mark->add<Image>();
    auto* tg = t->add<Toggle>();
    tg->setGraphic(mark);
    tg->setGroup(group);
    // Captures i by value, since each listener needs the number of its own tab after the loop has
    // moved on; events is shared by reference.
    tg->onValueChanged([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
    tabs.push_back(tg);
  }
  tabs[0]->setIsOn(true);
  driver.press("2");
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_TRUE(tabs[2]->isOn());
  driver.press("2");
  EXPECT_TRUE(tabs[2]->isOn()) << "the one that is on cannot be switched off";
  // The tab going off reports before the one coming on, and the second press on tab 2 adds nothing
  // because its state did not change.
  EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
  EXPECT_EQ(tabs[0]->graphic()->get<Image>()->shownAlpha(), 0);
  EXPECT_EQ(tabs[2]->graphic()->get<Image>()->shownAlpha(), 1);
  // The quiet setter skips the listeners but not the group's rule: tab 2 still goes off, and no
  // event is recorded for either.
  tabs[1]->setIsOnWithoutNotify(true);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FALSE(tabs[2]->isOn());
}

// A masked scroll view over content taller than itself, with a first row, 行, that counts its
// clicks. The rows are placed by hand, and each test reads the scroll position through top().
struct ScrollTest : SceneTest {
  Node* view = nullptr;
  Node* content = nullptr;
  ScrollView* scroll = nullptr;
  Driver driver;
  int clicks = 0;

  // A 400-tall view over 1000-tall content hung from its top edge.
  void SetUp() override {
    SceneTest::SetUp();
    view = box("视口", {600, 400});
    view->add<Image>();
    view->add<Mask>();
    scroll = view->add<ScrollView>();
    content = box("内容", {}, view);
    // Anchors and pivot both lie on the top edge, so anchoredPosition.y is directly the distance
    // scrolled: 0 at the start and 1000 - 400 = 600 at the end.
    content->rect().setAnchors({0, 1}, {1, 1});
    content->rect().pivot = {0.5f, 1};
    content->rect().sizeDelta = {0, 1000};
    scroll->setContent(content);
    Node* row = box("行", {600, 100}, content);
    row->rect().setAnchors({0.5f, 1}, {0.5f, 1});
    row->rect().anchoredPosition = {0, -50};
    row->add<Image>();
    row->add<Button>()->onClick([this] { ++clicks; });
    frames(1);
  }
  // The distance scrolled, growing as the content moves up; it is negative while the content is
  // pulled down past its start.
  float top() const { return content->rect().anchoredPosition.y; }
};

// A press on a row out of view swipes to it first, the least distance, never past the content.
TEST_F(ScrollTest, APressBringsARowOutOfViewIntoIt) {
  // Adds a row whose upper edge lies fromTop below the content's start. The extra 50 is half of
  // the row's height, as the position refers to its centre.
  auto row = [&](const char* name, float fromTop) {
    Node* r = box(name, {600, 100}, content);
    r->rect().setAnchors({0.5f, 1}, {0.5f, 1});
    r->rect().anchoredPosition = {0, -fromTop - 50};
    r->add<Image>();
    r->add<Button>()->onClick([this] { ++clicks; });
    return r;
  };
  row("中", 550);
  row("底", 900);
  frames(1);
  // The cases run in this order on one scroll position: 中 ends at 650, so it needs 650 - 400 =
  // 250, and only because of that does 行 have to scroll back. 底 ends at 1000, which gives 600, the
  // furthest the content goes.
  struct Case {
    const char* name;
    float top;  // the content's offset after the press: how far it scrolled
  } cases[] = {
      {"中", 250},  // 550..650 shows with its lower edge on the view's
      {"行", 0},    // back up to the first row
      {"底", 600},  // the last row, the content's end on the view's
      {"底", 600},  // already in view: nothing moves
  };
  for (const Case& c : cases) {
    clicks = 0;
    EXPECT_TRUE(driver.press(c.name)) << c.name;
    EXPECT_EQ(clicks, 1) << c.name;
    EXPECT_NEAR(top(), c.top, 0.01f) << c.name;
  }
}

TEST_F(ScrollTest, DraggingScrollsAndCancelsTheClickUnderThePointer) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3) << "starts at the top";
  Vec2 c = content->find("行")->rect().worldRect().center();
  // Pulls the content up by 200 in ten steps, starting on the row's button, so one pointer is
  // wanted by both the button and the scroll view.
  driver.drag(c, c + Vec2{0, 200}, 10);
  EXPECT_EQ(clicks, 0) << "the drag took the press from the row's button";
  EXPECT_GT(top(), 150);
  frames(120);
  EXPECT_GT(top(), 200) << "inertia carries it on after release";
  frames(120);
  // The content has come to rest at 600, the end of its range, so the speed left from the drag was
  // enough to carry it the rest of the way.
  EXPECT_NEAR(top(), 600, 0.01f) << "the elastic edge brings it back within the content";
  EXPECT_GE(scroll->verticalNormalizedPosition(), -0.001f);
}

TEST_F(ScrollTest, WheelAndClampedEdges) {
  scroll->movement = ScrollView::Movement::Clamped;
  // Without inertia the content stands still after each wheel step, so the exact position can be
  // compared.
  scroll->inertia = false;
  Vec2 c = view->rect().worldRect().center();
  driver.wheel(c, -2);  // wheel down: content moves up
  EXPECT_NEAR(top(), 2 * scroll->scrollSensitivity, 1e-3);
  driver.wheel(c, -100);
  EXPECT_NEAR(top(), 600, 1e-3) << "clamped at the bottom of the content";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  scroll->setVerticalNormalizedPosition(0.5f);
  // The normalized position runs from 1 at the top to 0 at the bottom, so one half of the 600
  // range is 300.
  EXPECT_NEAR(top(), 300, 1e-3);
}

TEST_F(ScrollTest, ElasticOverscrollSpringsBack) {
  scroll->inertia = false;
  Vec2 c = view->rect().worldRect().center();
  // Dragging downwards at the start pulls the content past its top edge. The distance must lie
  // between 0 and -300, since the elastic edge gives way by less than the pointer moves.
  driver.drag(c, c - Vec2{0, 300}, 10);  // pull down past the top
  EXPECT_LT(top(), 0);
  EXPECT_GT(top(), -300) << "pulled past the edge it moves less than the pointer";
  frames(90);
  EXPECT_NEAR(top(), 0, 0.5f);
}

// A list scrolled to its end loses its last card: it springs back within the content, and with
// restOnItem it comes to rest with its top card whole instead of cut by the top edge.
TEST_F(ScrollTest, AShrunkListRestsWithItsTopItemWhole) {
  // Three cards of 300 leave 900 of content, so the furthest position is 900 - 400 = 500, in the
  // middle of the second card. With restOnItem the rest moves to that card's top at 300, because
  // the next card's top at 600 lies past the end.
  struct Case {
    bool restOnItem;
    float top;  // where the content rests
  } cases[] = {{false, 500}, {true, 300}};
  for (const Case& c : cases) {
    // Clears the fixture's row on the first pass and the cards of the previous case on the second;
    // the frame after it lets the destruction take effect before new cards are added.
    content->destroyChildren();
    frames(1);
    scroll->restOnItem = c.restOnItem;
    scroll->inertia = false;
    std::vector<Node*> rows;
    for (int i = 0; i < 4; ++i) {
      Node* r = box("卡", {600, 300}, content);
      r->rect().setAnchors({0.5f, 1}, {0.5f, 1});
      // Card centres lie at 150, 450, 750 and 1050 below the top, so the cards touch and their
      // upper edges fall on multiples of 300.
      r->rect().anchoredPosition = {0, -150.0f - 300.0f * i};
      rows.push_back(r);
    }
    content->rect().sizeDelta = {0, 1200};
    scroll->setVerticalNormalizedPosition(0);
    frames(2);
    ASSERT_NEAR(top(), 800, 0.01f) << "at the end: the third card cut at the top";
    rows.back()->destroy();
    // Nothing lays out the content here, so its height has to be reduced by hand along with the
    // card; that is what leaves the scroll position past the end.
    content->rect().sizeDelta = {0, 900};
    frames(90);
    EXPECT_NEAR(top(), c.top, 0.5f) << (c.restOnItem ? "rests on the second card's top" : "plain elastic");
  }
}

// A small-looking control still takes a finger's worth around it, but never from a control that
// was hit squarely, nor through something drawn above.
TEST_F(UiTest, SmallControlsReachAMinimumTouchSize) {
  UiEvents& ui = UiEvents::instance();
  // A touch size of 132 reaches 66 from a control's centre, while the button is drawn only 30 to
  // each side. Its upper limit therefore falls between the taps at 60 and 70 below.
  ui.minTouchSize = 132;
  button->rect().sizeDelta = {60, 60};
  Node* beside = box("旁边", {60, 60});
  beside->rect().anchoredPosition = {70, 0};  // 10 units of gap between the two
  beside->add<Image>();
  int besideClicks = 0;
  beside->add<Button>()->onClick([&] { ++besideClicks; });
  frames(1);
  const Vec2 c = centre();
  // Offsets are from the button's centre. The neighbour covers 40 to 100, so a tap at 45 hits it
  // squarely and wins over the button's reach. At 35 neither is hit and both reaches apply, so the
  // one drawn later takes it.
  struct Case {
    const char* what;
    Vec2 at;
    int clicks, besideClicks;
  } cases[] = {
      {"on the button", c, 1, 0},
      {"above it, within reach", c + Vec2{0, 60}, 1, 0},
      {"left of it, within reach", c + Vec2{-60, 0}, 1, 0},
      {"out of reach", c + Vec2{0, 70}, 0, 0},
      {"on the neighbour, within the button's reach", c + Vec2{45, 0}, 0, 1},
      {"in the gap: the later-drawn neighbour's reach", c + Vec2{35, 0}, 0, 1},
  };
  for (const Case& k : cases) {
    clicks = besideClicks = 0;
    driver.tap(k.at);
    EXPECT_EQ(clicks, k.clicks) << k.what;
    EXPECT_EQ(besideClicks, k.besideClicks) << k.what;
  }
  Node* c2 = box("遮挡", {300, 300});
  // The picture covers 40 to 340 above the centre and the button ends at 30, so the tap at 50 is
  // in the reach but under the picture.
  c2->rect().anchoredPosition = {0, 190};  // over the reach above the button, not the button
  c2->add<Image>();
  clicks = 0;
  driver.tap(c + Vec2{0, 50});
  EXPECT_EQ(clicks, 0) << "a picture drawn above takes what is in the reach";
  ui.minTouchSize = 0;
  // The tap is to the left at the button's own height, where the picture does not lie, so only the
  // switched-off reach can explain the miss.
  driver.tap(c + Vec2{-50, 0});
  EXPECT_EQ(clicks, 0) << "off: the drawn size only";
}

// A touch laptop, a tablet with a trackpad, a script's press between real touches: whichever
// pointer was used last leads, and neither kind ever locks the other out. Real SDL events
// through the app loop, on a headless canvas one pixel per design unit.
struct MixedPointerTest : UiTest {
  // The headless canvas has the design size, so window pixels and canvas units differ only in the
  // direction of y. The SDL event subsystem has to be up before a test pushes events; TearDown
  // undoes the steps in reverse order.
  void SetUp() override {
    UiTest::SetUp();
    Graphics::instance().initHeadless(1080, 2340);
    SDL_InitSubSystem(SDL_INIT_EVENTS);
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    Graphics::instance().shutdown();
    UiTest::TearDown();
  }
  // Window pixels, y down.
  static Vec2 px(Vec2 canvasYUp) { return {canvasYUp.x, 2340 - canvasYUp.y}; }
  // Queues a mouse event at a canvas position. SDL_Event is a union, so motion and button events
  // must fill different members, chosen by the type. Nothing is handled until the next frame runs.
  static void mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = int(px(at).x);
      e.motion.y = int(px(at).y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(px(at).x);
      e.button.y = int(px(at).y);
    }
    // SDL copies the event into its queue, so the local variable may go out of scope right away.
    SDL_PushEvent(&e);
  }
  // Queues a touch event. SDL gives finger positions as fractions of the window, hence the
  // division: a canvas y of 1500 becomes 840 / 2340. Down and up need the same id to count as one
  // finger, which the default provides.
  static void finger(Uint32 type, Vec2 at, SDL_FingerID id = 5) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = px(at).x / 1080;
    e.tfinger.y = px(at).y / 2340;
    SDL_PushEvent(&e);
  }
};

TEST_F(MixedPointerTest, EveryPointerKindPressesAButtonAfterAnyOther) {
  const Vec2 off{100, 100};
  // Down and up arrive within a single frame, and the tap must still count as a full click.
  auto tapFinger = [&] {
    finger(SDL_FINGERDOWN, centre());
    finger(SDL_FINGERUP, centre());
    frames(1);
  };
  auto clickMouse = [&] {
    mouse(SDL_MOUSEBUTTONDOWN, centre());
    mouse(SDL_MOUSEBUTTONUP, centre());
    frames(1);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int clicks;  // what the step adds
  };
  // The steps run in order on one scene, and each starts from the pointer state the one before
  // left behind. That order is what is being tested, so moving a step changes which switch between
  // pointer kinds it covers.
  const std::vector<Step> steps = {
      {"a mouse move away from the button", [&] { mouse(SDL_MOUSEMOTION, off); frames(1); }, 0},
      {"a finger tap after a mouse move", tapFinger, 1},
      {"a mouse click after a tap", clickMouse, 1},
      {"a finger tap after a mouse click", tapFinger, 1},
      {"a script's press (an injected mouse) after a tap", [&] { driver.press("确定"); }, 1},
      {"a finger tap after a script's press", tapFinger, 1},
      {"a tap with a mouse move in the same frame", [&] {
         // The mouse event is queued last and points away from the button, so a router that looked
         // only at the latest position in the frame would lose the tap.
         finger(SDL_FINGERDOWN, centre());
         finger(SDL_FINGERUP, centre());
         mouse(SDL_MOUSEMOTION, off);
         frames(1);
       }, 1},
      {"a held finger while the mouse wanders off, then let go", [&] {
         // Spreads the touch over three frames, so the mouse moves while the finger is really
         // held; the release must still belong to the finger's press.
         finger(SDL_FINGERDOWN, centre());
         frames(1);
         mouse(SDL_MOUSEMOTION, off);
         frames(1);
         finger(SDL_FINGERUP, centre());
         frames(1);
       }, 1},
      {"a mouse click after all that", clickMouse, 1},
  };
  for (const Step& s : steps) {
    const int before = clicks;
    s.act();
    // Compares only what this step added, as the counter runs on through all steps.
    EXPECT_EQ(clicks - before, s.clicks) << s.what;
  }
}

TEST_F(MixedPointerTest, ThePointerUsedLastIsWhereThePointerIs) {
  InputState& in = InputState::instance();
  mouse(SDL_MOUSEMOTION, {100, 100});
  frames(1);
  EXPECT_EQ(in.pointerPosition(), Vec2(100, 100));
  finger(SDL_FINGERDOWN, {700, 1500});
  frames(1);
  // There may be no primary pointer, so this stops the test before the pointer is dereferenced.
  ASSERT_NE(in.primary(), nullptr);
  EXPECT_TRUE(in.primary()->touch);
  finger(SDL_FINGERUP, {700, 1500});
  // The second frame runs after the release has been handled, so the check covers a moment when no
  // finger is down and no new event has come.
  frames(2);
  // The finger has gone; the resting mouse does not take the place back by itself.
  EXPECT_NEAR(in.pointerPosition().x, 700, 0.01);  // a finger's place comes as a fraction
  EXPECT_NEAR(in.pointerPosition().y, 1500, 0.01);
  // A new movement, even one of only 20 units, is what hands the lead back to the mouse; its place
  // is then exact again, since mouse positions are whole pixels.
  mouse(SDL_MOUSEMOTION, {120, 100});
  frames(1);
  ASSERT_NE(in.primary(), nullptr);
  EXPECT_FALSE(in.primary()->touch);
  EXPECT_EQ(in.pointerPosition(), Vec2(120, 100));
}

}  // namespace
