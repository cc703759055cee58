/*
 * Exercises the game-wide services (方法, UI, 音效, 输入, 事件) and the panel registry inside a live
 * scene. A test builds the nodes it needs, calls a service, then reads the result at once or steps
 * frames with 走帧 until a queued callback has arrived. The services are singletons shared by the
 * whole process, so the key listeners and the link opener are put back by the tests that set them.
 * Settings are kept in a temporary directory that lives as long as one test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/boot.h"
#include "core/input.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "platform/base/app_services.h"
#include "platform/ui/text.h"
#include "platform/base/clock.h"
#include "platform/device/input.h"
#include "platform/base/settings.h"
#include "scene_fixture.h"

namespace {

class 服务测试 : public 场景测试 {
 protected:
  // The directory must exist before the settings file in it is opened. The process id in its name
  // keeps test runs going on at the same time apart.
  void SetUp() override {
    场景测试::SetUp();
    目录 = std::filesystem::temp_directory_path() / ("hf_core_services_" + std::to_string(::getpid()));
    std::filesystem::create_directories(目录);
    plat::Settings::open(目录 / "settings.txt");
  }
  // The scene is taken down first, while the directory is still there.
  void TearDown() override {
    场景测试::TearDown();
    std::filesystem::remove_all(目录);
  }
  std::filesystem::path 目录;
};

TEST_F(服务测试, 模板加载每次一个新实例_异步在以后的帧交付) {
  auto a = 方法::单例().加载<plat::NodePtr>("预制体/弹条");
  auto b = 方法::单例().加载<plat::NodePtr>("预制体/弹条");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(方法::单例().加载<plat::NodePtr>("预制体/没有"), nullptr);
  EXPECT_EQ(方法::单例().加载<plat::SpritePtr>("图片/没有这张"), nullptr);
  EXPECT_EQ(方法::单例().加载<plat::AudioClipPtr>("按钮音效/没有这个"), nullptr);

  int arrived = 0;
  // Starts as a real node, so finding it null later proves that the callback ran and delivered
  // null.
  plat::NodePtr got, missing = plat::Node::create("占位");
  方法::单例().加载<plat::NodePtr>("预制体/弹条", [&](plat::NodePtr n) {
    ++arrived;
    got = n;
  });
  方法::单例().加载<plat::NodePtr>("预制体/没有", [&](plat::NodePtr n) {
    ++arrived;
    missing = n;
  });
  EXPECT_EQ(arrived, 0);  // never within the call
  // Stops as soon as both have arrived. Ten frames is a ceiling, not the expected delay.
  for (int i = 0; i < 10 && arrived < 2; ++i) 走帧();
  EXPECT_EQ(arrived, 2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "弹条");
  EXPECT_EQ(missing, nullptr);
}

TEST_F(服务测试, 后台加载跨过场景切换仍会完成) {
  // An ordinary root node, which the scene change must destroy, unlike the node of 方法.
  auto screen = plat::Node::create("某个页面");
  screen->setParent(nullptr);
  plat::NodePtr got;
  // Started before the switch, so the load is still pending when the scene goes.
  方法::单例().加载<plat::NodePtr>("预制体/弹条", [&](plat::NodePtr n) { got = n; });
  bool switched = false;
  方法::单例().切换场景("主场景", [&] { switched = true; });
  EXPECT_FALSE(switched);
  走帧(3);
  EXPECT_TRUE(switched);
  EXPECT_TRUE(screen->isGone());
  EXPECT_FALSE(方法::单例().node().isGone());
  EXPECT_NE(got, nullptr);
}

class 登记面板 : public 面板 {
 public:
  // Declares the one name this panel may look up, which the last checks of the registry test
  // depend on.
  static constexpr 界面名 界面名称表[] = {{"文本", 名类::文本, "the toast's line"}};
  int 初始化次数 = 0;
  void 初始化() { ++初始化次数; }
};

TEST_F(服务测试, 面板注册表按模板路径打开正确的类) {
  面板注册表::登记<登记面板>("预制体/弹条", [](登记面板& p) { p.初始化(); });
  EXPECT_TRUE(面板注册表::已登记("预制体/弹条"));
  auto parent = plat::Node::create("父");
  parent->setParent(nullptr);
  // The registry returns a plain 面板 pointer, so the cast is what shows that the registered class
  // was created.
  auto* p = dynamic_cast<登记面板*>(面板注册表::打开("预制体/弹条", *parent));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->初始化次数, 1);
  EXPECT_EQ(p->node().parent(), parent.get());
  // Both offsets at zero mean that the panel fills its parent exactly.
  EXPECT_EQ(p->node().rect().offsetMin(), plat::Vec2(0, 0));
  EXPECT_EQ(p->node().rect().offsetMax(), plat::Vec2(0, 0));

  面板* later = nullptr;
  面板注册表::打开("预制体/弹条", *parent, [&](面板* q) { later = q; });
  走帧(3);
  ASSERT_NE(dynamic_cast<登记面板*>(later), nullptr);
  EXPECT_EQ(dynamic_cast<登记面板*>(later)->初始化次数, 1);

  // An unregistered path must throw without leaving a stray node under the parent.
  const int before = parent->childCount();
  EXPECT_THROW(面板注册表::打开("预制体/从未登记", *parent), std::logic_error);
  EXPECT_EQ(parent->childCount(), before);

  // Lookups are held to the declared names: a typo is an error, not a silent nothing.
  EXPECT_NE(p->获取组件<plat::Text>("文本"), nullptr);
  EXPECT_THROW(p->获取组件<plat::Text>("文字"), std::logic_error);
  // 弹条 is the name the template's root loads with, but it is not in the table, so the lookup is
  // still refused.
  EXPECT_THROW(p->获取对象("弹条"), std::logic_error);
}

TEST_F(服务测试, 未建成的界面打开共用的占位页面) {
  面板注册表::登记待建("预制体/尚无此页", "背包");
  auto parent = plat::Node::create("父");
  parent->setParent(nullptr);
  auto* p = dynamic_cast<待建页面*>(面板注册表::打开("预制体/尚无此页", *parent));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->获取组件<plat::Text>("界面名")->text, "背包");
  走帧();
  // Calls the handler directly, without going through a button press.
  p->点击("返回");
  EXPECT_TRUE(p->node().isGone());
}

TEST_F(服务测试, UI同名两次打开在加载中只留一个) {
  int calls = 0;
  // Neither call finds an open panel, because the first one is still loading when the second is
  // made. Both callbacks run, yet one panel remains in the layer.
  UI::单例().打开<面板>("预制体/弹条", 1, [&](面板*) { ++calls; });
  UI::单例().打开<面板>("预制体/弹条", 1, [&](面板*) { ++calls; });
  走帧(3);  // the second arrival is an error (logged by the task) and is thrown away
  EXPECT_EQ(calls, 2);
  走帧();
  EXPECT_EQ(UI::单例().层级(1).childCount(), 1);
  EXPECT_NE(UI::单例().调用<面板>("预制体/弹条"), nullptr);
}

TEST_F(服务测试, 启动设置帧率多点触控版本标签与声音) {
  // Set to values the boot must change, so the checks below cannot pass on settings left as they
  // were.
  plat::AppServices::setTargetFrameRate(30);
  plat::AppServices::setMultiTouch(true);
  auto boot = plat::Node::create("初始化游戏");
  boot->setParent(nullptr);
  boot->add<初始化游戏>();
  EXPECT_EQ(plat::AppServices::targetFrameRate(), 60);
  EXPECT_FALSE(plat::AppServices::multiTouch());
  EXPECT_NE(UI::单例().层级(4).find("版本信息"), nullptr);
  EXPECT_NE(音效::单例().播放器, nullptr);
  EXPECT_TRUE(plat::Settings::has("音乐"));
  方法::单例().设置游戏帧数(45);
  EXPECT_EQ(plat::AppServices::targetFrameRate(), 45);
}

TEST_F(服务测试, 一键加群打开配置里的链接) {
  // A config of its own, searched first, and an opener that writes down what it was given.
  std::ofstream(目录 / "config.xml") << "<配置><群链接>https://example.org/加入?g=7</群链接></配置>";
  const auto out = 目录 / "opened.txt";
  const auto opener = 目录 / "opener.sh";
  // The opener stores its first argument with no newline added, so the file can be compared with
  // the link character for character.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  plat::Resources::setRoots({目录, HF_SOURCE_RESOURCES});
  plat::AppServices::setUrlOpener(opener.string());
  方法::单例().一键加群();
  // The opener is a separate process, so the test polls for its file for up to 200 x 10 ms, or two
  // seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the file before printf fills it, so its existence alone does not mean that
  // the link has been written.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, "https://example.org/加入?g=7");
  plat::AppServices::setUrlOpener("xdg-open");
}

TEST_F(服务测试, 时间与旋转) {
  EXPECT_EQ(方法::单例().当前时间("yyyy"), std::to_string(plat::Clock::now().year()));
  auto past = plat::Clock::now() - plat::TimeSpan::fromSeconds(90);
  auto d = 方法::单例().计算当前时间与参数时间的差(past);
  // The tolerance covers the time that passes between taking `past` and the call.
  EXPECT_NEAR(d.totalSeconds(), 90, 5);
  auto future = plat::Clock::now() + plat::TimeSpan::fromSeconds(60);
  EXPECT_GT(方法::单例().计算当前时间与参数时间的差(future).totalSeconds(), 50);  // absolute
  // Degrees run counter-clockwise from straight up: left is 90, right is -90. Length does not
  // matter, as {0, -3} shows, and a zero vector gives 0.
  const std::vector<std::pair<plat::Vec2, float>> 表 = {
      {{0, 1}, 0}, {{-1, 0}, 90}, {{1, 0}, -90}, {{0, -3}, 180}, {{1, 1}, -45}, {{0, 0}, 0}};
  for (auto [dir, deg] : 表) EXPECT_NEAR(方法::旋转角度(dir), deg, 1e-4f) << dir.x << "," << dir.y;
}

// The node really turns: its own up direction ends up along the given one, on the canvas too.
TEST_F(服务测试, 计算旋转角度让节点的上方指向给的方向) {
  auto 箭头 = plat::Node::create("箭头");
  箭头->setParent(nullptr);
  箭头->rect().sizeDelta = {20, 100};
  const std::vector<std::pair<plat::Vec2, float>> 表 = {{{1, 0}, -90}, {{0, -1}, 180}, {{-2, 2}, 45}};
  for (auto [dir, deg] : 表) {
    EXPECT_NEAR(方法::单例().计算旋转角度(*箭头, dir), deg, 1e-4f);
    EXPECT_NEAR(箭头->rect().rotation, deg, 1e-4f);
    // {0, 50} is the middle of the top edge of a node 100 high. Less the node's position, it
    // leaves an arrow of length 50: for {-2, 2} about {-35.4, 35.4}.
    plat::Vec2 上 = 箭头->rect().localToWorld({0, 50}) - 箭头->rect().position();
    EXPECT_NEAR(上.x, 50 * dir.normalized().x, 1e-2f) << dir.x << "," << dir.y;
    EXPECT_NEAR(上.y, 50 * dir.normalized().y, 1e-2f) << dir.x << "," << dir.y;
  }
}

TEST_F(服务测试, 键盘转成按下与抬起事件) {
  std::vector<std::string> 记录;
  // A lambda cannot be compared with another, so the listener is filed under a key made of the
  // list's address and a tag, and is removed by an equal key.
  事件::单例().添加监听事件<plat::KeyCode>("按下", 监听键{&记录, "下"},
                                            [&](const plat::KeyCode& k) { 记录.push_back("下" + std::to_string(k)); });
  事件::单例().添加监听事件<plat::KeyCode>("抬起", 监听键{&记录, "上"},
                                            [&](const plat::KeyCode& k) { 记录.push_back("上" + std::to_string(k)); });
  auto& in = plat::InputState::instance();
  in.reset();
  in.injectKey('a', true);
  in.pump();
  // One method reports both directions: 'a' (code 97) fires 按下 here and 抬起 after its release,
  // while the untouched 'b' fires nothing.
  输入::单例().检测键盘按下('a');
  输入::单例().检测键盘按下('b');
  in.injectKey('a', false);
  in.pump();
  输入::单例().检测键盘按下('a');
  EXPECT_EQ(记录, (std::vector<std::string>{"下97", "上97"}));
  // The lambdas refer to the local 记录, so they must be gone before it is.
  事件::单例().移除监听事件<plat::KeyCode>("按下", 监听键{&记录, "下"});
  事件::单例().移除监听事件<plat::KeyCode>("抬起", 监听键{&记录, "上"});
}

}  // namespace
