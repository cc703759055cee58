// Layout groups and content size fitters.

#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/size_fitter.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

// Checks where layout groups place children and how large they make them, with numbers worked out
// by hand. Each test sets up a group on a shared parent, adds children, runs a frame so that the
// layout happens, and then reads positions from the parent's top-left corner with y down, the
// direction in which lists and grids fill. The parent is rebuilt before each test, and a test may
// rebuild it again to try several setups.
struct LayoutTest : SceneTest {
  Node* parent = nullptr;
  void SetUp() override {
    SceneTest::SetUp();
    fresh();
  }
  void fresh() {
    // Resetting the scene comes first, so the new list is the only one; node pointers taken before
    // this call must not be used after it.
    clean();
    parent = box("列表", {500, 800});  // world (290, 770, 500, 800), top edge at 1570
  }
  // Left edge and top edge of a child, measured from the parent's top-left corner (y down).
  Vec2 place(Node* n) const {
    Rect p = parent->rect().worldRect(), r = n->rect().worldRect();
    // World y points up, so the top edges are subtracted in reverse: a child whose top is at 1540
    // under a parent top of 1570 gives 30.
    return {r.x - p.x, p.yMax() - r.yMax()};
  }
  Node* child(const std::string& name, Vec2 size) { return box(name, size, parent); }
  static LayoutElement* wants(Node* n, float minW, float prefW) {
    auto* e = n->add<LayoutElement>();
    e->minWidth = minW;
    e->preferredWidth = prefW;
    return e;
  }
};

TEST_F(LayoutTest, VerticalStacksWithPaddingSpacingAndAlignment) {
  auto* v = parent->add<VerticalLayout>();
  v->padding = {10, 20, 30, 40};
  v->spacing = 5;
  v->childAlignment = Alignment::UpperCenter;
  v->forceExpandWidth = v->forceExpandHeight = false;
  Node* a = child("a", {100, 50});
  Node* b = child("b", {200, 60});
  Node* hidden = child("hidden", {80, 80});
  hidden->setActive(false);
  Node* c = child("c", {50, 70});
  Node* free = child("free", {10, 10});
  free->add<LayoutElement>()->ignoreLayout = true;
  free->rect().anchoredPosition = {123, 45};
  frames(1);
  // The padding reads left, right, top, bottom, which leaves 500 - 10 - 20 = 470 across. Centring
  // gives x = 10 + (470 - 100) / 2 = 195, and y is the top padding.
  EXPECT_EQ(place(a), (Vec2{195, 30}));
  // Here x = 10 + (470 - 200) / 2 = 145 and y = 30 + 50 + 5 = 85; the next visible child then
  // starts at 85 + 60 + 5 = 150.
  EXPECT_EQ(place(b), (Vec2{145, 85}));
  EXPECT_EQ(place(c), (Vec2{220, 150})) << "the inactive child takes no room";
  EXPECT_EQ(free->rect().anchoredPosition, (Vec2{123, 45})) << "ignored by the group";
  EXPECT_EQ(b->rect().size(), (Vec2{200, 60})) << "sizes left alone without control";
}

TEST_F(LayoutTest, HorizontalSharesRoomByPreferredThenFlexibleSize) {
  struct Case {
    const char* what;
    float width;
    bool expand;
    std::vector<std::pair<float, float>> minPref;
    std::vector<float> widths;
  } cases[] = {
      {"surplus shared by flexibility", 1000, true, {{0, 100}, {0, 200}, {0, 100}}, {300, 400, 300}},
      {"no flexibility: preferred sizes", 1000, false, {{0, 100}, {0, 200}, {0, 100}}, {100, 200, 100}},
      {"between min and preferred", 250, false, {{50, 150}, {50, 150}}, {125, 125}},
      {"below min: min wins", 60, false, {{50, 150}, {50, 150}}, {50, 50}},
  };
  // In the first case 600 is left over and splits into 200 for each child. In the third, 250 lies
  // three quarters of the way from the minimum total 100 to the preferred total 300, so each child
  // gets 50 + 0.75 * 100 = 125. In the last, the children keep 50 each and run past the 60
  // available.
  for (auto& k : cases) {
    fresh();
    parent->rect().sizeDelta = {k.width, 200};
    auto* h = parent->add<HorizontalLayout>();
    h->controlChildWidth = true;
    h->forceExpandWidth = k.expand;
    std::vector<Node*> kids;
    for (auto [mn, pr] : k.minPref) {
      kids.push_back(child("k", {1, 1}));
      wants(kids.back(), mn, pr);
    }
    frames(1);
    float x = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_NEAR(kids[i]->rect().size().x, k.widths[i], 1e-3) << k.what << " child " << i;
      EXPECT_NEAR(place(kids[i]).x, x, 1e-3) << k.what << " child " << i;
      x += k.widths[i];
    }
  }
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
  parent->rect().sizeDelta = {300, 300};
  auto* g = parent->add<GridLayout>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->constraint = GridLayout::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  std::vector<Node*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(child("格" + std::to_string(i), {7, 7}));
  frames(1);
  EXPECT_EQ(place(kids[0]), (Vec2{0, 0}));
  // Index 3 is the second column of the second row: x = 100 + 10 and y = 50 + 10.
  EXPECT_EQ(place(kids[3]), (Vec2{110, 60}));
  EXPECT_EQ(place(kids[4]), (Vec2{0, 120}));
  EXPECT_EQ(kids[4]->rect().size(), (Vec2{100, 50}));
  // Axis 1 is the vertical one: 3 * 50 + 2 * 10 = 170.
  EXPECT_EQ(Layout::sizesOf(*parent, 1).preferred, 170) << "three rows";
}

TEST_F(LayoutTest, FitterSizesAListToItsContent) {
  // Anchored across the whole top edge with no extra size, the list is as wide as the canvas; the
  // pivot on its top edge makes it grow downwards.
  parent->rect().setAnchors({0, 1}, {1, 1});
  parent->rect().pivot = {0.5f, 1};
  parent->rect().sizeDelta = {0, 0};
  auto* v = parent->add<VerticalLayout>();
  v->padding = {0, 0, 10, 10};
  v->spacing = 5;
  v->controlChildWidth = true;
  v->forceExpandHeight = false;
  parent->add<ContentSizeFitter>()->vertical = ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 3; ++i) child("行", {0, 50});
  frames(1);
  // Three rows, two gaps and the padding: 150 + 10 + 20 = 180. The fourth row adds 50 + 5.
  EXPECT_EQ(parent->rect().size().y, 180);
  EXPECT_EQ(parent->child(2)->rect().size().x, 1080) << "rows take the list's width";
  child("行", {0, 50});
  frames(1);
  EXPECT_EQ(parent->rect().size().y, 235);
}

TEST_F(LayoutTest, TextHeightFollowsTheWidthItIsGiven) {
  auto* v = parent->add<VerticalLayout>();
  v->controlChildWidth = v->controlChildHeight = true;
  v->forceExpandHeight = false;
  Node* label = child("说明", {});
  auto* t = label->add<Text>();
  t->text = "幸存者在废墟中寻找食物和水，每一个小时都很宝贵。";
  t->fontSize = 44;
  parent->rect().sizeDelta = {2000, 800};
  frames(1);
  float oneLine = label->rect().size().y;
  parent->rect().sizeDelta = {300, 800};
  frames(1);
  // The 24 full-width characters at size 44 need roughly 1056, which fits in 2000; at 300 wide
  // only about six fit on a line.
  EXPECT_GT(label->rect().size().y, oneLine * 3) << "narrow: the same text wraps onto more lines";
  EXPECT_EQ(label->rect().size().x, 300);
}

}  // namespace
