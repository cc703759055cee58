// Turned rects: the transform down the tree, pointer hits in the turned shape, turned hit boxes.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/app/driver.h"
#include "platform/ui/image.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

::testing::AssertionResult near(Vec2 got, Vec2 want, float tol = 1e-2f) {
  // Each axis is compared on its own, so the tolerance is a square around the wanted point and not
  // a circle.
  if (std::abs(got.x - want.x) <= tol && std::abs(got.y - want.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << "," << got.y << ") is not (" << want.x << "," << want.y << ")";
}

// Whether every corner of `a` is one of `b` (the order may differ under a mirror).
bool sameCorners(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
  // Checking one direction is enough for real rects: four corners of `a` that lie well apart
  // cannot share a match in `b`.
  return std::all_of(a.begin(), a.end(), [&](Vec2 p) {
    return std::any_of(b.begin(), b.end(), [&](Vec2 q) { return Vec2::distance(p, q) < 1e-2f; });
  });
}

// The corners go round from the minimum, first along x, then up.
std::array<Vec2, 4> cornersOf(const Rect& r) { return {r.min(), Vec2{r.xMax(), r.y}, r.max(), Vec2{r.x, r.yMax()}}; }

struct RotationTest : SceneTest {};

TEST_F(RotationTest, ATurnCarriesDownTheTreeAroundEachPivot) {
  Node* parent = box("父", {1000, 500});  // pivot at the canvas centre (540, 1170)
  parent->rect().rotation = 90;
  Node* child = box("子", {200, 100}, parent);
  child->rect().anchoredPosition = {300, 0};
  child->rect().rotation = 30;

  EXPECT_EQ(parent->rect().worldRect(), (Rect{290, 670, 500, 1000})) << "a quarter turn swaps the bounds exactly";
  // The child's offset (300, 0) becomes (0, 300) after the quarter turn, and 1170 + 300 is 1470.
  EXPECT_TRUE(near(child->rect().position(), {540, 1470})) << "the parent's +x now points up";
  EXPECT_NEAR(child->rect().worldRotation(), 120, 1e-3);
  EXPECT_TRUE(near(child->rect().localToWorld({100, 0}), Vec2{540, 1470} + Mat2::rotation(120).apply({100, 0})));
  Vec2 local{37, -21};
  EXPECT_TRUE(near(child->rect().worldToLocal(child->rect().localToWorld(local)), local, 1e-3f));
  // Setting a world position has to undo the parent's turn: the target is (60, -170) from the
  // parent's pivot, which is (-170, -60) along its turned axes.
  child->rect().setPosition({600, 1000});
  EXPECT_TRUE(near(child->rect().position(), {600, 1000}));
}

// What the renderer relies on: the upright rect turned by the world rotation around the pivot
// is exactly the rect's corners on the canvas, whatever the scales and turns above.
TEST_F(RotationTest, TheUprightRectTurnedAroundThePivotIsTheTurnedRect) {
  // Every scale here has the same size on both axes, with only the sign differing. Unequal scales
  // above a turned child could skew it, and no turned upright rect matches a skewed shape.
  struct Case {
    const char* what;
    Vec2 parentScale;
    float parentTurn;
    Vec2 childScale;
    float childTurn;
  } cases[] = {
      {"turned in a turned parent", {1, 1}, 25, {1, 1}, 40},
      {"uniformly scaled parent", {0.5f, 0.5f}, -60, {2, 2}, 15},
      {"mirrored parent", {-1, 1}, 0, {1, 1}, 30},
      {"mirrored child", {1, 1}, 10, {1, -1}, 30},
      {"quarter turns", {1, 1}, 90, {1, 1}, 180},
      {"no turn, mirrored", {-1, 1}, 0, {1, 1}, 0},
  };
  for (const auto& c : cases) {
    Scene::current().reset();
    Node* parent = box("父", {600, 400});
    parent->rect().anchoredPosition = {-120, 300};
    parent->rect().localScale = c.parentScale;
    parent->rect().rotation = c.parentTurn;
    Node* child = box("子", {240, 80}, parent);
    // An off-centre pivot makes a turn around the rect's middle give different corners, so the two
    // cannot be confused.
    child->rect().pivot = {0.2f, 0.7f};
    child->rect().anchoredPosition = {90, -40};
    child->rect().localScale = c.childScale;
    child->rect().rotation = c.childTurn;

    RectTransform::Placement at = child->rect().placement();
    std::array<Vec2, 4> drawn = cornersOf(at.upright);
    // Turns the upright corners the way the renderer is expected to, for comparison with corners
    // taken through the whole transform.
    for (Vec2& p : drawn) p = rotateAround(p, at.pivot, at.rotation);
    EXPECT_TRUE(sameCorners(drawn, child->rect().worldCorners())) << c.what;
    EXPECT_EQ(at.bounds, child->rect().worldRect()) << c.what;
  }
}

TEST_F(RotationTest, KeepWorldReparentKeepsTheTurnedCorners) {
  Node* a = box("甲", {400, 300});
  a->rect().anchoredPosition = {-200, 300};
  a->rect().rotation = 37;
  a->rect().localScale = {1.5f, 1.5f};
  Node* b = box("乙", {200, 200});
  b->rect().anchoredPosition = {250, -400};
  b->rect().rotation = -20;
  b->rect().localScale = {0.5f, 0.5f};
  Node* n = box("n", {120, 60}, a);
  n->rect().pivot = {0.3f, 0.6f};
  n->rect().anchoredPosition = {40, 25};
  n->rect().rotation = 10;

  auto before = n->rect().worldCorners();
  // With true, the node stays where it is on the canvas and its local values are worked out anew.
  // Its scale has to go from 1 to 3, as 1.5 under the old parent must equal 3 * 0.5 under the new
  // one.
  n->setParent(b, true);
  EXPECT_NEAR(n->rect().worldRotation(), 47, 1e-3);
  // The world turn is 37 + 10 = 47, and under a parent turned by -20 that takes a local 67.
  EXPECT_NEAR(n->rect().rotation, 67, 1e-3);
  EXPECT_TRUE(sameCorners(n->rect().worldCorners(), before));
}

TEST_F(RotationTest, ATurnedNodeCatchesThePointerOnlyInsideItsShape) {
  int clicks = 0;
  Node* bar = box("斜杆", {600, 60});
  bar->add<Image>();
  bar->add<Button>()->onClick([&] { ++clicks; });
  bar->rect().rotation = 45;
  const Vec2 c{540, 1170};
  UiEvents& ui = UiEvents::instance();
  EXPECT_TRUE(bar->rect().worldRect().contains(c + Vec2{200, -200}));
  // The bar's bounds reach about 233 each way, so 200 is inside them. This point is about 283 off
  // the bar's long axis, though, and the bar is only 30 thick on each side.
  EXPECT_EQ(ui.raycast(c + Vec2{200, -200}), nullptr) << "inside the bounds, outside the bar";
  // The same distance of 283, now along the axis, is still within the half length of 300.
  EXPECT_EQ(ui.raycast(c + Vec2{-200, -200}), bar) << "along the bar";
  Driver d;
  EXPECT_TRUE(d.press("斜杆"));
  EXPECT_EQ(clicks, 1);

  // A child of a turned parent catches where it is shown.
  Node* arm = box("臂", {100, 100});
  arm->rect().rotation = 90;
  Node* hand = box("手", {80, 80}, arm);
  hand->rect().anchoredPosition = {300, 0};
  hand->add<Image>();
  EXPECT_EQ(ui.raycast(c + Vec2{0, 300}), hand);
  // The hand would be here if its parent's turn were ignored.
  EXPECT_EQ(ui.raycast(c + Vec2{300, 0}), nullptr);
}

TEST_F(RotationTest, TurnedHitBoxesOverlapOnlyWhereTheyReallyMeet) {
  std::vector<std::string> log;
  Node* a = box("甲", {400, 20});
  Node* b = box("乙", {400, 20});
  a->rect().rotation = b->rect().rotation = 45;
  a->add<HitBox>()->onTriggerEnter = [&](HitBox& o) { log.push_back("甲碰" + o.node().name()); };
  HitBox* hb = b->add<HitBox>();
  const Vec2 across = Mat2::rotation(45).apply({0, 1});  // across the two parallel bars
  // The bars are 20 thick, so moving one centre 60 across leaves a gap of 40, while the long
  // diagonal bounds still overlap.
  b->rect().anchoredPosition = across * 60;
  frames(1);
  EXPECT_TRUE(a->get<HitBox>()->worldBox().overlaps(hb->worldBox())) << "their bounds overlap";
  EXPECT_FALSE(a->get<HitBox>()->overlaps(*hb));
  EXPECT_TRUE(log.empty()) << "but the bars are 40 apart";

  b->rect().anchoredPosition = across * 15;
  // At 15 apart the bars overlap by 5. The enter event comes from the app loop, so a frame must
  // run before the log is read.
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"甲碰乙"}));

  // A hit box sized by hand turns with its node's parent too.
  Node* arm = box("臂", {10, 10});
  arm->rect().anchoredPosition = {0, -600};
  arm->rect().rotation = 90;
  Node* tip = box("尖", {10, 10}, arm);
  tip->rect().anchoredPosition = {200, 0};
  HitBox* t = tip->add<HitBox>();
  t->size = {100, 10};
  Rect w = t->worldBox();
  // The arm's pivot is at height 1170 - 600 = 570, and its quarter turn sends the tip's 200 along
  // x upwards to 770.
  EXPECT_TRUE(near(w.center(), {540, 1170 - 600 + 200}));
  // The tip has no turn of its own, so the swap from 100 by 10 to 10 by 100 comes from the arm
  // alone.
  EXPECT_NEAR(w.w, 10, 1e-3);
  EXPECT_NEAR(w.h, 100, 1e-3);
}

}  // namespace
