// Rect transforms, the node tree, deferred destruction and handles.

#include <gtest/gtest.h>

#include "platform/scene/behaviour.h"
#include "platform/ui/image.h"
#include "scene_fixture.h"

using namespace plat;
using scenetest::SceneTest;

namespace {

// Checks rect arithmetic, the node tree and the lifetime of nodes and components. Expected rects
// are worked out by hand in canvas units with y pointing up, and are compared within a small
// tolerance because they pass through float scaling. The tree tests separate two moments:
// destroy() or remove() hides an object from queries at once, while its onDestroy() and the
// release of its memory wait for the end of the frame, reached through frames(1) or
// flushDestroyed(). Probe and Watcher report from inside onDestroy(), and weak pointers show when
// the memory has really gone.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.w, want.w, 1e-3) << what;
  EXPECT_NEAR(got.h, want.h, 1e-3) << what;
}

class RectTest : public SceneTest {
 protected:
  // A 1000 x 500 parent centred on the 1080 x 2340 canvas: world rect (40, 920, 1000, 500).
  Node* parent = nullptr;
  void SetUp() override {
    SceneTest::SetUp();
    parent = box("父", {1000, 500});
  }
};

// The middle fields are copied unchanged into a RectTransform; world is the expected result for a
// child of the 1000 x 500 parent.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect world;
};

// The off-centre pivot row, step by step: the anchor is the parent's centre (540, 1170), and pos
// moves the pivot point to (550, 1170). A pivot of .25, .75 on a 100 x 40 box puts the left edge
// 25 to the left and the bottom 30 below, which gives (525, 1140). With stretched anchors the size
// is added to the parent's, so -40, -60 gives 960 x 440.
TEST_F(RectTest, AnchorsPivotAndOffsetsPlaceTheRect) {
  const RectCase cases[] = {
      {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 1145, 100, 50}},
      {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {40, 920, 1000, 500}},
      {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {50, 940, 960, 440}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {60, 1290, 200, 100}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-100, 80}, {90, 930, 900, 80}},
      {"right edge", {1, .5f}, {1, .5f}, {1, .5f}, {-5, 0}, {50, 50}, {985, 1145, 50, 50}},
      {"middle quarter", {.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}, {290, 1045, 500, 250}},
      {"off-centre pivot", {.5f, .5f}, {.5f, .5f}, {.25f, .75f}, {10, 0}, {100, 40}, {525, 1140, 100, 40}},
  };
  for (const auto& c : cases) {
    Node* n = box(c.name, {}, parent);
    RectTransform& r = n->rect();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.pos;
    r.sizeDelta = c.size;
    expectRect(r.worldRect(), c.world, c.name);
    // edge = offset + anchor x parent size, from the parent's lower-left corner
    Rect w = r.worldRect();
    // 40 and 920 are the parent's lower-left corner in world units. For the inset row
    // offsetMin().x is -10 - (-40 x .5) = 10, and 50 - 40 gives the same 10.
    EXPECT_NEAR(w.x - 40, r.offsetMin().x + r.anchorMin.x * 1000, 1e-3) << c.name;
    EXPECT_NEAR(w.xMax() - 40, r.offsetMax().x + r.anchorMax.x * 1000, 1e-3) << c.name;
    EXPECT_NEAR(w.y - 920, r.offsetMin().y + r.anchorMin.y * 500, 1e-3) << c.name;
    EXPECT_NEAR(w.yMax() - 920, r.offsetMax().y + r.anchorMax.y * 500, 1e-3) << c.name;
  }
}

TEST_F(RectTest, OffsetSettersMoveOneEdgeOnly) {
  Node* n = box("n", {}, parent);
  n->rect().stretch();
  // An uneven pivot makes this a real check: moving one edge has to change both the size and the
  // anchored position, or the opposite edge would drift.
  n->rect().pivot = {0.3f, 0.8f};
  // On x the size becomes -10 and the position 10 + (-10 x 0.3) = 7, so the max offset is 7 + (-10
  // x 0.7) = 0 and the right edge stays where it was.
  n->rect().setOffsetMin({10, 20});
  expectRect(n->rect().worldRect(), {50, 940, 990, 480}, "min moved");
  n->rect().setOffsetMax({-30, -40});
  expectRect(n->rect().worldRect(), {50, 940, 960, 440}, "max moved, min kept");
  EXPECT_NEAR(n->rect().offsetMin().x, 10, 1e-4);
  EXPECT_NEAR(n->rect().offsetMax().y, -40, 1e-4);
  n->rect().stretch();
  expectRect(n->rect().worldRect(), parent->rect().worldRect(), "stretch covers the parent");
}

TEST_F(RectTest, ScaleActsAroundThePivotAndDownTheTree) {
  Node* n = box("n", {100, 100}, parent);
  n->rect().anchoredPosition = {100, 0};
  n->rect().localScale = {2, 2};
  // The pivot point is at (640, 1170). Doubling 100 to 200 around it puts the lower-left corner at
  // (540, 1070).
  expectRect(n->rect().worldRect(), {540, 1070, 200, 200}, "own scale");
  parent->rect().localScale = {0.5f, 0.5f};
  // The parent shrinks around its own pivot (540, 1170); the child's offset halves too.
  expectRect(n->rect().worldRect(), {540, 1120, 100, 100}, "parent scale");
}

TEST_F(RectTest, KeepWorldReparentKeepsTheScreenRect) {
  Node* a = box("甲", {400, 300});
  a->rect().anchoredPosition = {-200, 300};
  a->rect().localScale = {1.5f, 1.5f};
  Node* b = box("乙", {200, 200}, parent);
  b->rect().anchoredPosition = {250, -100};
  b->rect().localScale = {0.5f, 2};

  Node* n = box("n", {}, a);
  // Stretched anchors, an uneven pivot and unequal offsets are combined on purpose, so that a
  // mistake in any one term of the conversion would shift the rect.
  n->rect().setAnchors({0, 0}, {1, 0.5f});
  n->rect().pivot = {0.2f, 0.7f};
  n->rect().setOffsetMin({12, 7});
  n->rect().setOffsetMax({-30, 20});
  Rect before = n->rect().worldRect();

  // The old parent scales by 1.5 on both axes and the new one by 0.5 and 2, so the node's local
  // values have to absorb a different factor on each axis.
  n->setParent(b, true);
  EXPECT_EQ(n->parent(), b);
  expectRect(n->rect().worldRect(), before, "after keep-world move");

  Node* m = box("m", {50, 50}, a);
  m->rect().anchoredPosition = {30, 30};
  Rect mb = m->rect().worldRect();
  // Under 甲 the left edge is at 340 + 30 x 1.5 - 37.5 = 347.5. With the same local values under 乙
  // it lands at 790 + 30 x 0.5 - 12.5 = 792.5.
  m->setParent(b, false);
  EXPECT_NE(m->rect().worldRect().x, mb.x) << "a plain move keeps the local values instead";
}

TEST_F(RectTest, WorldPositionRoundTripsThroughAnyParent) {
  Node* n = box("n", {10, 10}, parent);
  parent->rect().localScale = {2, 0.5f};
  parent->rect().anchoredPosition = {33, -12};
  n->rect().setPosition({700, 1500});
  EXPECT_NEAR(n->rect().position().x, 700, 1e-3);
  EXPECT_NEAR(n->rect().position().y, 1500, 1e-3);
  // Local coordinates count from the node's pivot and are divided by the inherited scale: 5 units
  // across become 2.5, and 1 unit up becomes 2.
  Vec2 local = n->rect().worldToLocal({705, 1501});
  EXPECT_NEAR(local.x, 5 / 2.0f, 1e-3);
  EXPECT_NEAR(local.y, 1 / 0.5f, 1e-3);
}

// ---- the tree ----

struct TreeTest : SceneTest {
  std::vector<std::string> log;  // outlives the scene's reset in TearDown
};

TEST_F(TreeTest, FindsByPathIncludingInactiveAndKeepsSiblingOrder) {
  Node* bg = box("背景", {});
  Node* intro = box("介绍", {}, bg);
  Node* text = box("介绍文本", {}, intro);
  intro->setActive(false);
  EXPECT_EQ(bg->find("介绍/介绍文本"), text);
  EXPECT_EQ(Scene::current().find("背景/介绍/介绍文本"), text);
  EXPECT_EQ(bg->find("介绍/没有"), nullptr);
  // Only the parent was switched off. The node's own flag stays on, and its effective state
  // follows from the ancestors.
  EXPECT_FALSE(text->activeInHierarchy());
  EXPECT_TRUE(text->activeSelf());
  EXPECT_EQ(text->path(), "背景/介绍/介绍文本");

  Node* a = box("a", {}, bg);
  Node* b = box("b", {}, bg);
  // 介绍 was added first and holds index 0, although it is inactive.
  EXPECT_EQ(a->siblingIndex(), 1);
  b->setSiblingIndex(0);
  EXPECT_EQ(bg->child(0), b);
  // The order goes from 介绍, a, b to b, 介绍, a and then to 介绍, a, b, so b ends at index 2.
  b->setAsLastSibling();
  EXPECT_EQ(bg->child(2), b);
  // text is a descendant of bg, so this move would close the tree into a loop.
  EXPECT_THROW(bg->setParent(text), std::invalid_argument);
}

TEST_F(TreeTest, TagQueryReturnsLiveActiveNodesInTreeOrder) {
  Node* field = box("战场", {});
  Node* u1 = box("u1", {}, field);
  Node* u2 = box("u2", {}, field);
  Node* u3 = box("u3", {}, field);
  Node* hidden = box("u4", {}, field);
  for (Node* n : {u1, u2, u3, hidden}) n->setTag("单位0");
  hidden->setActive(false);
  // Tagged and active, but not attached to the scene, so the query must not return it.
  auto detached = Node::create("外");
  detached->setTag("单位0");

  EXPECT_EQ(Scene::current().findByTag("单位0"), (std::vector<Node*>{u1, u2, u3}));
  u2->destroy();
  EXPECT_EQ(Scene::current().findByTag("单位0"), (std::vector<Node*>{u1, u3})) << "gone at once, not at frame end";
}

// Writes to a log it does not own, so the log must outlive the component. The suffix tells the two
// routes apart: "gone" when the whole node was destroyed, "live" when only the component was
// removed.
struct Probe : Behaviour {
  std::vector<std::string>* log;
  std::string name;
  Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void onDestroy() override { log->push_back(name + ".destroy:" + (node().isGone() ? "gone" : "live")); }
};

TEST_F(TreeTest, DestroyIsDeferredButGoneAtOnceForEveryQuery) {
  Node* panel = box("面板", {});
  Node* child = box("子", {}, panel);
  child->add<Probe>(&log, "child");
  auto* img = child->add<Image>();
  NodeRef pref = panel->ref(), cref = child->ref();
  // Watches the node's memory without keeping it alive; a NodePtr here would prevent the release
  // that is checked below.
  std::weak_ptr<Node> memory = child->self();

  panel->destroy();
  EXPECT_TRUE(panel->isGone());
  EXPECT_TRUE(child->isGone());
  EXPECT_FALSE(pref.alive());
  EXPECT_FALSE(cref.alive());
  EXPECT_EQ(cref.get(), nullptr);
  EXPECT_FALSE(img->alive());
  EXPECT_EQ(Scene::current().find("面板"), nullptr);
  EXPECT_EQ(Scene::current().root().childCount(), 0);
  EXPECT_TRUE(log.empty()) << "destroy steps wait for the end of the frame";
  EXPECT_FALSE(memory.expired());

  // From here on panel, child and img are dangling, and only the log and the weak pointer may be
  // used.
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"child.destroy:gone"}));
  EXPECT_TRUE(memory.expired()) << "freed after the frame";
}

TEST_F(TreeTest, DestroyingChildrenWhileWalkingThemIsSafe) {
  Node* list = box("列表", {});
  for (int i = 0; i < 5; ++i) box("项" + std::to_string(i), {}, list);
  for (auto& c : list->children()) c->destroy();
  EXPECT_EQ(list->childCount(), 0);
  // Added while the five destroyed items still wait for the end of the frame. The clean-up must
  // take those and leave this one.
  box("新", {}, list);
  frames(1);
  EXPECT_EQ(list->childCount(), 1);
  EXPECT_EQ(list->child(0)->name(), "新");
}

TEST_F(TreeTest, ComponentsAreFoundByTypeAndRemovedAtFrameEnd) {
  Node* n = box("n", {});
  auto* p = n->add<Probe>(&log, "p");
  n->add<Image>();
  // Asking for a base type finds the derived component, which here is the Probe.
  EXPECT_EQ(n->get<Behaviour>(), p);
  EXPECT_EQ(n->getAll<Component>().size(), 2u);
  n->remove(p);
  EXPECT_EQ(n->get<Probe>(), nullptr);
  EXPECT_FALSE(p->alive());
  EXPECT_TRUE(log.empty());
  frames(1);
  // The node itself stays, so it still counts as live inside onDestroy().
  EXPECT_EQ(log, (std::vector<std::string>{"p.destroy:live"}));
  EXPECT_EQ(n->components().size(), 1u);
}

TEST_F(TreeTest, UnloadKeepsPersistentRoots) {
  Node* keep = box("方法", {});
  keep->dontDestroyOnLoad = true;
  box("页面", {});
  Scene::current().unloadNonPersistent();
  frames(1);
  ASSERT_EQ(Scene::current().root().childCount(), 1);
  EXPECT_EQ(Scene::current().root().child(0), keep);
}

// ---- component handles ----

// Reads a handle to another component from its own destroy step.
struct Watcher : Behaviour {
  ComponentRef<Image> other;
  // Starts as true, so a false value can come only from onDestroy() having run and found the
  // handle dead.
  bool sawOther = true;
  void onDestroy() override { sawOther = other.alive(); }
};

TEST_F(TreeTest, ComponentHandleGoesNullWithItsNodeAndStaysNullAfterTheMemoryGoes) {
  Node* panel = box("面板", {});
  Node* child = box("子", {}, panel);
  auto* img = child->add<Image>();
  ComponentRef<Image> ref = img;
  // A handle converts to one of a base type and keeps its identity, so the two still compare
  // equal.
  ComponentRef<Component> base = ref;
  std::weak_ptr<Node> memory = child->self();
  ASSERT_EQ(ref.get(), img);
  EXPECT_EQ(base.get(), img);
  EXPECT_TRUE(ref == base);

  panel->destroy();  // the parent: the child is marked gone with it
  EXPECT_FALSE(ref.alive()) << "gone at once, not at the end of the frame";
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(base);
  EXPECT_FALSE(memory.expired());

  frames(1);
  // The checks that follow mean something only once the memory is released, so the test stops here
  // if it is not.
  ASSERT_TRUE(memory.expired());
  EXPECT_EQ(ref.get(), nullptr) << "safe to ask after the component's memory is gone";
  EXPECT_TRUE(ref == base) << "still names the same component";
}

TEST_F(TreeTest, ComponentHandleSeesNoSiblingWhileItsNodeIsTornDown) {
  bool saw = true;
  struct Reporter : Watcher {
    bool* out = nullptr;
    // Samples the handle through the base class first, then copies the answer to a variable of the
    // test, because the component is freed before the test could read it.
    void onDestroy() override {
      Watcher::onDestroy();
      *out = sawOther;
    }
  };
  Node* n = box("n", {});
  n->add<Image>();
  auto* r = n->add<Reporter>();
  r->out = &saw;
  r->other = n->get<Image>();
  n->destroy();
  frames(1);
  EXPECT_FALSE(saw) << "a destroy step must not reach a component of a node that is gone";

  // A detached tree dropped without destroy() runs its destroy steps from the node's destructor.
  saw = true;
  ComponentRef<Image> outside;
  {
    // The only owner of the tree. Leaving the block drops it, while the handle declared outside
    // lives on to be asked afterwards.
    NodePtr loose = Node::create("loose");
    outside = loose->add<Image>();
    auto* r2 = loose->add<Reporter>();
    r2->out = &saw;
    r2->other = outside;
    ASSERT_TRUE(outside.alive());
  }
  EXPECT_FALSE(saw);
  EXPECT_EQ(outside.get(), nullptr);
}

TEST_F(TreeTest, ComponentHandleGoesNullWhenTheComponentIsRemoved) {
  Node* n = box("n", {});
  auto* img = n->add<Image>();
  auto* keep = n->add<Watcher>();
  ComponentRef<Image> ref = img;
  ComponentRef<Watcher> kept = keep;

  n->remove(img);
  EXPECT_EQ(ref.get(), nullptr) << "hidden at once, like get<>()";
  EXPECT_EQ(kept.get(), keep) << "the other component is untouched";

  // Runs the deferred destruction directly, without stepping a whole frame.
  Scene::current().flushDestroyed();
  EXPECT_EQ(ref.get(), nullptr);
  // The freed block is the likeliest home of the next Image; the old handle must not see it.
  auto* again = n->add<Image>();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(ref == ComponentRef<Image>(again));
  EXPECT_EQ(ComponentRef<Image>(again).get(), again);
  EXPECT_EQ(kept.get(), keep);

  ComponentRef<Image> empty;
  EXPECT_EQ(empty.get(), nullptr);
  // A handle that was never set and one made from a null pointer count as equal.
  EXPECT_TRUE(empty == ComponentRef<Image>(nullptr));
}

}  // namespace
