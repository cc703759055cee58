#include <gtest/gtest.h>

#include "core/events.h"
#include "core/panel.h"
#include "core/pool.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

namespace {

class 记录面板 : public 面板 {
 public:
  std::vector<std::string> 按下;
  void 点击(const std::string& 名称) override { 按下.push_back(名称); }
};

plat::Node& 子(plat::Node& parent, const std::string& name) {
  auto n = plat::Node::create(name);
  n->setParent(&parent);
  return *n;
}

class 面板测试 : public 场景测试 {
 protected:
  // 根
  //   甲 (text "文本" A inside)
  //     文本 [Text A]
  //   文本 [Text B, Button]
  //   关 (inactive)
  //     暗钮 [Button]
  //   图 [Image]
  plat::Node& 建树() {
    auto root = plat::Node::create("根");
    root->setParent(nullptr);
    auto& 甲 = 子(*root, "甲");
    auto& a = 子(甲, "文本");
    a.add<plat::Text>()->text = "A";
    auto& b = 子(*root, "文本");
    b.add<plat::Text>()->text = "B";
    b.add<plat::Button>();
    auto& off = 子(*root, "关");
    子(off, "暗钮").add<plat::Button>();
    off.setActive(false);
    子(*root, "图").add<plat::Image>();
    根_ = root;
    return *root;
  }
  plat::NodePtr 根_;
};

TEST_F(面板测试, 深度优先首个同名节点胜出_组件全收) {
  auto& root = 建树();
  auto* p = root.add<记录面板>();
  EXPECT_EQ(&p->获取对象("文本"), root.find("甲/文本"));  // depth first: 甲's child comes first
  EXPECT_EQ(&p->获取对象("根"), &root);                  // the panel's own node is indexed
  ASSERT_EQ(p->UI组件.at("文本").size(), 3u);             // two texts and the button
  EXPECT_EQ(p->获取组件<plat::Text>("文本")->text, "A");
  EXPECT_EQ(p->自身节点, &root);
  EXPECT_EQ(&p->rect(), &root.rect());
  root.find("文本")->get<plat::Button>()->click();
  EXPECT_EQ(p->按下, (std::vector<std::string>{"文本"}));
}

TEST_F(面板测试, 未激活子树不被索引_其按钮按下无反应) {
  auto& root = 建树();
  auto* p = root.add<记录面板>();
  EXPECT_FALSE(p->有对象("关"));
  EXPECT_FALSE(p->有对象("暗钮"));
  EXPECT_THROW(p->获取对象("暗钮"), 界面名称错误);
  EXPECT_THROW(p->获取组件<plat::Button>("暗钮"), 界面名称错误);
  root.find("关")->setActive(true);
  root.find("关/暗钮")->get<plat::Button>()->click();
  EXPECT_TRUE(p->按下.empty());
}

TEST_F(面板测试, 已销毁的图片取不到_名字仍在索引里) {
  auto& root = 建树();
  auto* p = root.add<记录面板>();
  ASSERT_NE(p->获取组件<plat::Image>("图"), nullptr);
  EXPECT_EQ(p->获取组件<plat::Text>("图"), nullptr);  // wrong type: nothing, no error
  root.find("图")->destroy();
  EXPECT_EQ(p->获取组件<plat::Image>("图"), nullptr);
  走帧();  // memory released at the end of the frame: still nothing, still no crash
  EXPECT_EQ(p->获取组件<plat::Image>("图"), nullptr);
  EXPECT_THROW(p->获取对象("图"), 界面名称错误);
}

TEST_F(面板测试, 隐藏显示与关闭) {
  auto& root = 建树();
  auto* p = root.add<记录面板>();
  p->隐藏();
  EXPECT_EQ(root.rect().anchoredPosition, plat::Vec2(3000, 3000));
  p->显示();
  EXPECT_EQ(root.rect().anchoredPosition, plat::Vec2(0, 0));
  auto* button = root.find("文本")->get<plat::Button>();
  p->关闭();
  EXPECT_TRUE(root.isGone());
  button->click();  // the button is still in memory this frame; its press must not reach the panel
  走帧();
}

// Two panels whose listeners close each other. Whichever runs first closes the other, which
// must not be called again: not later in the same firing, not in a second firing that frame,
// and not after the frame. Each listener reads its own node, which throws once it is gone.
class 互关面板 : public 面板 {
 public:
  互关面板* 对方 = nullptr;
  int 调用 = 0;
  void onStart() override {
    事件::单例().添加监听事件("互关", this, &互关面板::收到);
    事件::单例().添加监听事件("再关", this, &互关面板::收到);
  }
  void onDestroy() override {
    事件::单例().移除监听事件("互关", this, &互关面板::收到);
    事件::单例().移除监听事件("再关", this, &互关面板::收到);
  }
  void 收到() {
    ++调用;
    获取对象(自身节点->name());  // "was destroyed" if this panel were called after closing
    if (对方) 对方->关闭();
    对方 = nullptr;
  }
};

TEST_F(面板测试, 被监听者关掉的面板不再收到事件) {
  for (const char* 第二次 : {"互关", "再关"}) {
    SCOPED_TRACE(第二次);
    事件::单例().清空事件中心();
    auto 造 = [](const char* name) {
      auto n = plat::Node::create(name);
      n->setParent(nullptr);
      return n->add<互关面板>();
    };
    auto* 甲 = 造("甲");
    auto* 乙 = 造("乙");
    甲->对方 = 乙;
    乙->对方 = 甲;
    走帧();  // onStart: both listen
    ASSERT_EQ(事件::单例().监听数量("互关"), 2u);

    EXPECT_NO_THROW(事件::单例().触发事件("互关"));
    EXPECT_EQ(甲->调用, 1);
    EXPECT_EQ(乙->调用, 0) << "closed by the listener before it, in the same firing";
    EXPECT_NO_THROW(事件::单例().触发事件(第二次));
    EXPECT_EQ(甲->调用, 2);
    EXPECT_EQ(乙->调用, 0) << "closed earlier this frame";
    EXPECT_EQ(事件::单例().监听数量("互关"), 1u) << "the closed panel's entry is dropped";
    走帧();
    EXPECT_NO_THROW(事件::单例().触发事件("互关"));
    甲->关闭();
    走帧();
    EXPECT_EQ(事件::单例().监听数量("互关"), 0u);
    EXPECT_EQ(事件::单例().监听数量("再关"), 0u);
  }
}

// A panel inside a subtree that goes is gone too, though nobody called its 关闭.
TEST_F(面板测试, 祖先被销毁的面板也不再收到事件) {
  事件::单例().清空事件中心();
  auto 外 = plat::Node::create("外");
  外->setParent(nullptr);
  auto 内 = plat::Node::create("内");
  内->setParent(外.get());
  auto* p = 内->add<互关面板>();
  走帧();
  外->destroy();
  EXPECT_FALSE(p->活着());
  EXPECT_NO_THROW(事件::单例().触发事件("互关"));
  EXPECT_EQ(p->调用, 0);
  走帧();
}

TEST_F(面板测试, 清理只删孙辈或全部子节点) {
  auto list = plat::Node::create("列表");
  list->setParent(nullptr);
  for (int i = 0; i < 3; ++i) 子(子(*list, "行"), "图标");
  方法::单例().清理(*list, 清理范围::孙节点);
  EXPECT_EQ(list->childCount(), 3);
  for (auto& row : list->children()) EXPECT_EQ(row->childCount(), 0);
  方法::单例().清理(*list, 清理范围::子节点);
  EXPECT_EQ(list->childCount(), 0);
}

TEST_F(面板测试, 服务节点被销毁后重建) {
  方法& first = 方法::单例();
  plat::Node* node = &first.node();
  EXPECT_EQ(node->name(), "方法");
  EXPECT_TRUE(node->dontDestroyOnLoad);
  EXPECT_EQ(&方法::单例(), &first);
  plat::Scene::current().unloadNonPersistent();
  走帧();
  EXPECT_EQ(&方法::单例().node(), node);  // survives a scene change
  node->destroy();
  方法& fresh = 方法::单例();
  EXPECT_EQ(fresh.node().name(), "方法");
  EXPECT_FALSE(fresh.node().isGone());
  EXPECT_NE(&fresh.node(), node);
}

TEST_F(面板测试, 对象池先给存入的再给新的) {
  auto stored = plat::Node::create("弹条");
  stored->setParent(nullptr);
  对象池::单例().存入对象("预制体/弹条", stored);
  EXPECT_FALSE(stored->activeSelf());
  EXPECT_EQ(stored->parent()->name(), "弹条");
  EXPECT_EQ(stored->parent()->parent()->name(), "对象池");
  auto first = 对象池::单例().取出对象("预制体/弹条");
  auto second = 对象池::单例().取出对象("预制体/弹条");
  EXPECT_EQ(first, stored);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->parent(), nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, stored);
  EXPECT_EQ(对象池::单例().取出对象("预制体/没有这个"), nullptr);

  plat::NodePtr later;
  对象池::单例().取出对象("预制体/弹条", [&](plat::NodePtr n) { later = n; });
  EXPECT_EQ(later, nullptr);  // empty pool: arrives on a later frame
  走帧(2);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->name(), "预制体/弹条");
}

TEST_F(面板测试, UI打开已开的面板直接回调同一个) {
  int calls = 0;
  记录面板* got = nullptr;
  UI::单例().打开<记录面板>("预制体/弹条", 2, [&](记录面板* p) {
    ++calls;
    got = p;
  });
  EXPECT_EQ(calls, 0);
  走帧(2);
  ASSERT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->node().name(), "预制体/弹条");
  EXPECT_EQ(got->node().parent(), &UI::单例().层级(2));
  EXPECT_EQ(UI::单例().调用<记录面板>("预制体/弹条"), got);

  const int children = UI::单例().层级(2).childCount();
  记录面板* again = nullptr;
  UI::单例().打开<记录面板>("预制体/弹条", 2, [&](记录面板* p) { again = p; });
  EXPECT_EQ(again, got);  // at once, nothing new
  走帧(2);
  EXPECT_EQ(UI::单例().层级(2).childCount(), children);

  UI::单例().关闭("预制体/弹条");
  EXPECT_EQ(UI::单例().调用<记录面板>("预制体/弹条"), nullptr);
  EXPECT_TRUE(got->node().isGone());
  EXPECT_THROW(UI::单例().层级(5), std::out_of_range);
}

TEST_F(面板测试, UI画布的五层) {
  auto& canvas = UI::单例().画布();
  EXPECT_TRUE(canvas.dontDestroyOnLoad);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(UI::单例().层级(i).name(), UI::层级名称[static_cast<std::size_t>(i)]);
  // Later layers draw above earlier ones.
  EXPECT_LT(UI::单例().层级(0).siblingIndex(), UI::单例().层级(4).siblingIndex());
}

}  // namespace
