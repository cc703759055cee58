/*
 * Runs the shared interface pieces in a live scene: toast messages, the quantity picker, a sliding
 * icon, the error view and the small status labels. Tests place a widget under a UI layer and step
 * a frame so that its first-shown work, such as registering listeners, has happened. They then
 * fire events, press buttons or change settings and read the result back from the node tree.
 * Several also destroy the widget and repeat the trigger, since listeners must not outlive their
 * node.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/device/graphics.h"
#include "platform/ui/input_field.h"
#include "platform/base/app_services.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "scene_fixture.h"

namespace {

// The process id keeps test runs in parallel processes out of each other's folders. The folder is
// created here, but removing it is left to the caller.
std::filesystem::path 临时目录(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

class 小部件测试 : public 场景测试 {
 protected:
  void SetUp() override {
    场景测试::SetUp();
    数据目录 = 临时目录("hf_core_widgets");
    plat::Settings::open(数据目录 / "settings.txt");
    // Starts from an empty store, so that a setting written by one test is not seen by the next.
    plat::Settings::store().clear();
  }
  void TearDown() override {
    场景测试::TearDown();
    std::filesystem::remove_all(数据目录);
  }
  std::filesystem::path 数据目录;
};

TEST_F(小部件测试, 同一帧三条弹条各自约二点五秒后移除) {
  auto* host = 弹条::创建容器(UI::单例().层级(4));
  走帧();  // first-shown step registers the listener
  事件::单例().触发事件("弹条", "负重已满");
  事件::单例().触发事件("弹条", "材料不足");
  事件::单例().触发事件("弹条", "道具数量不足");
  // No frame has run since the events, so the toasts must be created inside the event call itself,
  // in the order fired.
  ASSERT_EQ(host->node().childCount(), 3);
  EXPECT_EQ(host->node().child(1)->findDeep("文本")->get<plat::Text>()->text, "材料不足");
  走帧(150);  // 2.5 s
  EXPECT_EQ(host->node().childCount(), 3);
  // At 60 frames a second the toasts are due right at frame 150. The three extra frames leave room
  // for rounding and for the removal.
  走帧(3);
  EXPECT_EQ(host->node().childCount(), 0);
}

TEST_F(小部件测试, 弹条容器销毁后不再收听) {
  auto* host = 弹条::创建容器(UI::单例().层级(4));
  走帧();
  EXPECT_EQ(事件::单例().监听数量("弹条"), 1u);
  host->node().destroy();
  // The listener count is read only after a frame, which gives the destroyed node time to finish
  // its clean-up.
  走帧();
  EXPECT_EQ(事件::单例().监听数量("弹条"), 0u);
  EXPECT_NO_THROW(事件::单例().触发事件("弹条", "x"));
}

class 数量测试 : public 小部件测试 {
 protected:
  // Opens the picker with the given maximum and collects every confirmed amount in 确定次数, so an
  // empty list means that nothing was confirmed.
  操作数量* 开(int 最高) {
    auto* p = 打开面板<操作数量>("预制体/数量面板", UI::单例().层级(3));
    p->初始化([this](int n) { 确定次数.push_back(n); }, 最高);
    走帧();
    return p;
  }
  void 按(操作数量* p, const std::string& name) {
    // An empty name stands for the panel's own node, whose button is the backdrop.
    plat::Node* n = name.empty() ? &p->node() : p->node().findDeep(name);
    ASSERT_NE(n, nullptr) << name;
    ASSERT_TRUE(n->get<plat::Button>()->click()) << name;
  }
  std::string 框(操作数量* p) { return p->获取组件<plat::InputField>("输入框")->text(); }
  std::vector<int> 确定次数;
};

TEST_F(数量测试, 输入被限制在范围内_非数字为零) {
  auto* p = 开(12);
  EXPECT_EQ(框(p), "1");
  auto* field = p->获取组件<plat::InputField>("输入框");
  // Text that is no number counts as 0, and numbers are clamped to 0-12. The long one does not fit
  // an int, yet it must end at the maximum and not at 0.
  const std::vector<std::pair<std::string, std::string>> 表 = {
      {"999", "12"}, {"5", "5"}, {"-3", "0"}, {"abc", "0"}, {"", "0"}, {"99999999999", "12"}, {" 7", "7"}};
  for (const auto& [typed, shown] : 表) {
    field->setText(typed);
    EXPECT_EQ(框(p), shown) << typed;
  }
  field->setText("abc");
  // Confirming an amount of 0 closes the panel without calling back.
  按(p, "确定");
  EXPECT_TRUE(确定次数.empty());
  EXPECT_TRUE(p->node().isGone());
}

TEST_F(数量测试, 按钮在边界处不越界) {
  auto* p = 开(3);
  按(p, "减一");
  // The picker starts at 1, so the first press reaches 0 and the second has to stay there.
  EXPECT_EQ(p->当前, 0);
  按(p, "减一");
  EXPECT_EQ(p->当前, 0);
  EXPECT_EQ(框(p), "0");
  按(p, "拉满");
  按(p, "加一");
  EXPECT_EQ(p->当前, 3);
  EXPECT_EQ(框(p), "3");
  按(p, "最低");
  EXPECT_EQ(p->当前, 0);
  按(p, "加一");
  按(p, "加一");
  按(p, "确定");
  // From 0, two presses of 加一 give 2, and the callback runs once with that amount.
  EXPECT_EQ(确定次数, (std::vector<int>{2}));
}

// The picker says the most there is, and which item, once the opener names one.
TEST_F(数量测试, 说明上限与物品) {
  auto* p = 开(7);
  EXPECT_EQ(p->获取组件<plat::Text>("上限")->text, "最多 7");
  EXPECT_FALSE(p->获取对象("物品").activeSelf()) << "no item named: no empty row";
  p->显示物品("纯净水", "图片/0");
  EXPECT_TRUE(p->获取对象("物品").activeSelf());
  EXPECT_EQ(p->获取组件<plat::Text>("物品名")->text, "纯净水");
}

TEST_F(数量测试, 背板与取消关闭而不确定) {
  auto* p = 开(5);
  按(p, "");
  EXPECT_TRUE(p->node().isGone());
  走帧();
  auto* q = 开(5);
  按(q, "取消");
  EXPECT_TRUE(q->node().isGone());
  EXPECT_TRUE(确定次数.empty());
}

TEST_F(数量测试, 没有可用数量时从零开始) {
  auto* p = 开(0);
  // The usual start of 1 would exceed a maximum of 0, so the start is limited as well.
  EXPECT_EQ(p->当前, 0);
  EXPECT_EQ(框(p), "0");
  按(p, "确定");
  EXPECT_TRUE(确定次数.empty());
}

TEST_F(小部件测试, 图标半秒内滑到原点后移除) {
  auto icon = plat::Node::create("图标");
  icon->setParent(&UI::单例().层级(2));
  icon->rect().anchoredPosition = {400, 0};
  auto* move = icon->add<图标移动>();
  走帧(5);
  EXPECT_EQ(icon->rect().anchoredPosition, plat::Vec2(400, 0));  // waits for 初始化
  move->初始化();
  走帧(29);
  EXPECT_FALSE(icon->isGone());
  // The slide is linear over 30 frames, so after 29 of them one thirtieth of the way is left: 400
  // / 30, or about 13.3.
  EXPECT_NEAR(icon->rect().anchoredPosition.x, 400.0f / 30, 0.01f);
  走帧(2);
  EXPECT_TRUE(icon->isGone());
}

TEST_F(小部件测试, 报错面板只收错误与异常) {
  auto log = plat::Node::create("报错");
  log->setParent(&UI::单例().层级(4));
  log->rect().stretch();
  log->add<plat::Button>();
  auto text = plat::Node::create("内容");
  text->setParent(log.get());
  text->add<plat::Text>();
  auto* view = log->add<检测报错>();
  走帧();
  plat::Log::warn("只是警告");
  plat::Log::info("只是消息");
  plat::Log::exception(std::runtime_error("坏了"), "读档");
  // The view is read after another frame, so the test does not depend on the text changing during
  // the log call.
  走帧();
  const std::string shown = view->debug_text->text;
  EXPECT_EQ(shown.find("只是警告"), std::string::npos);
  EXPECT_EQ(shown.find("只是消息"), std::string::npos);
  EXPECT_NE(shown.find("坏了"), std::string::npos);
  // Each entry ends with a blank line, which keeps successive errors apart.
  EXPECT_EQ(shown.substr(shown.size() - 2), "\n\n");

  log->get<plat::Button>()->click();
  EXPECT_TRUE(view->b1);
  // Opened, the view fills its parent, so both offsets are zero.
  EXPECT_EQ(log->rect().offsetMin(), plat::Vec2(0, 0));
  EXPECT_EQ(log->rect().offsetMax(), plat::Vec2(0, 0));
  log->get<plat::Button>()->click();
  EXPECT_FALSE(view->b1);
  // Folded, it keeps to the top left corner: the bottom edge is raised by 2100 and the right edge
  // pulled in by 910, which leaves 170 of a 1080-wide canvas.
  EXPECT_EQ(log->rect().offsetMin(), plat::Vec2(0, 2100));
  EXPECT_EQ(log->rect().offsetMax(), plat::Vec2(-910, 0));

  log->destroy();
  走帧();
  // Logging after the view is gone must not reach the destroyed node.
  EXPECT_NO_THROW(plat::Log::error("after the view went"));
}

// Players see the version alone; the frame rate only for whoever asks for it.
TEST_F(小部件测试, 版本标签只在要求时带帧率) {
  方法::单例().显示游戏版本信息();
  plat::Node* label = UI::单例().层级(4).find("版本信息");
  ASSERT_NE(label, nullptr);
  // These steps are long enough for a frame rate to appear when the setting is on, so its absence
  // is not a matter of timing.
  走帧(2, 0.25f);
  EXPECT_EQ(label->get<plat::Text>()->text, "版本v" + plat::AppServices::versionText());
  label->destroy();
  走帧();
}

TEST_F(小部件测试, 版本与帧率标签) {
  plat::Settings::setInt(游戏信息::帧率设置, 1);
  方法::单例().显示游戏版本信息();
  plat::Node* label = UI::单例().层级(4).find("版本信息");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->rect().pivot, plat::Vec2(1, 0));
  auto* text = label->get<plat::Text>();
  EXPECT_FALSE(text->raycastTarget);
  走帧(2, 0.25f);  // half a second in two frames: 4 frames per second
  // No frame runs between this and the next check, so the label still shows the rate measured
  // above.
  plat::Settings::setInt(游戏信息::帧率设置, 0);
  EXPECT_EQ(text->text, "版本v" + plat::AppServices::versionText() + "　FPS:4");
  // Clear of the canvas's edges even with a three-digit rate.
  text->setText("版本v" + plat::AppServices::versionText() + "　FPS:120");
  走帧();
  const plat::Vec2 角 = label->rect().position();  // its lower-right corner (the pivot), y up
  EXPECT_LE(角.x, 1080 - 16);
  EXPECT_GE(角.y, 8);
}

TEST_F(小部件测试, 广告次数标签跟随事件) {
  plat::Settings::setInt("广告播放次数", 3);
  auto n = plat::Node::create("次数");
  n->setParent(&UI::单例().层级(1));
  auto* text = n->add<plat::Text>();
  n->add<广告次数显示>();
  走帧();
  EXPECT_EQ(text->text, "3");
  plat::Settings::setInt("广告播放次数", 5);
  // The label reads the setting again when the event fires, with no frame needed in between.
  事件::单例().触发事件("更新广告播放次数");
  EXPECT_EQ(text->text, "5");
  n->destroy();
  走帧();
  EXPECT_NO_THROW(事件::单例().触发事件("更新广告播放次数"));
}

TEST_F(小部件测试, 分辨率标签报目标帧率) {
  plat::AppServices::setTargetFrameRate(60);
  auto n = plat::Node::create("分辨率");
  n->setParent(&UI::单例().层级(1));
  auto* text = n->add<plat::Text>();
  n->add<分辨率显示>();
  走帧();
  // The size is taken from the graphics layer, so the test holds for whatever output it runs on.
  auto size = plat::Graphics::instance().outputSize();
  EXPECT_EQ(text->text, "分辨率:" + std::to_string(size.w) + "×" + std::to_string(size.h) + "　版本：" +
                            plat::AppServices::versionText() + "　帧率：60");
}

}  // namespace
