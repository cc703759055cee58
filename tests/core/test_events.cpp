/*
 * Checks the event center's rules for adding, removing and firing listeners by name. Recorders
 * append to one shared log, and each test compares that log with the calls it expects, so order,
 * count and arguments are checked together. The center is a singleton, which is why the fixture
 * empties it before and after each test. The later tests cover changes and exceptions during a
 * firing, signature checks, and typed events that share the center with plain names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"

namespace {

// Records calls so the order and count of listeners can be checked.
struct 记录者 {
  // Not owned: it points at the fixture's log, which must outlive every call to the recorder.
  std::vector<std::string>* 日志;
  std::string 名;
  void 无参() { 日志->push_back(名); }
  void 一参(const std::string& s) { 日志->push_back(名 + ":" + s); }
  // Logs with "=" where 一参 logs with ":", so the log shows which of the two ran.
  void 值参(std::string s) { 日志->push_back(名 + "=" + s); }
  void 二参(int a, float b) { 日志->push_back(名 + ":" + std::to_string(a) + "," + std::to_string(int(b))); }
  void 三参(int a, int b, int c) { 日志->push_back(名 + ":" + std::to_string(a + b + c)); }
};

class 事件中心 : public ::testing::Test {
 protected:
  void SetUp() override { 事件::单例().清空事件中心(); }
  // Listeners hold pointers to recorders inside this fixture, so leaving them registered would let
  // a later firing reach destroyed objects.
  void TearDown() override { 事件::单例().清空事件中心(); }
  事件& e = 事件::单例();
  std::vector<std::string> 日志;
  记录者 甲{&日志, "甲"}, 乙{&日志, "乙"}, 丙{&日志, "丙"};
};

// One row per sequence of operations before a single firing of "名".
struct 用例 {
  const char* 说明;
  std::vector<std::string> 操作;  // "+甲" add, "-甲" remove
  std::vector<std::string> 期望;
};

TEST_F(事件中心, 添加与移除的次序和次数) {
  const std::vector<用例> 表 = {
      {"same listener twice is called twice", {"+甲", "+甲"}, {"甲", "甲"}},
      {"removing once leaves one call", {"+甲", "+甲", "-甲"}, {"甲"}},
      {"order of adding", {"+乙", "+甲", "+丙"}, {"乙", "甲", "丙"}},
      {"remove takes the last occurrence", {"+甲", "+乙", "+甲", "-甲"}, {"甲", "乙"}},
      {"remove never added changes nothing", {"+甲", "-乙"}, {"甲"}},
      {"all removed: firing does nothing", {"+甲", "-甲"}, {}},
      {"empty holder is filled again", {"+甲", "-甲", "+乙"}, {"乙"}},
  };
  for (const auto& c : 表) {
    // Each row reuses the event "名", so listeners left by the previous row would be called again.
    e.清空事件中心();
    日志.clear();
    for (const auto& op : c.操作) {
      // Dropping the one-byte sign leaves the whole UTF-8 name; anything other than 甲 or 乙 means
      // 丙.
      记录者* r = op.substr(1) == "甲" ? &甲 : op.substr(1) == "乙" ? &乙 : &丙;
      if (op[0] == '+') e.添加监听事件("名", r, &记录者::无参);
      else e.移除监听事件("名", r, &记录者::无参);
    }
    e.触发事件("名");
    EXPECT_EQ(日志, c.期望) << c.说明;
  }
}

TEST_F(事件中心, 识别靠接收者与操作而不是回调对象) {
  e.添加监听事件("弹条", &甲, &记录者::一参);
  e.添加监听事件("弹条", &乙, &记录者::一参);
  // A different operation of the same receiver is a different listener.
  e.移除监听事件("弹条", &甲, &记录者::值参);
  e.触发事件("弹条", "x");
  EXPECT_EQ(日志, (std::vector<std::string>{"甲:x", "乙:x"}));
  日志.clear();
  e.移除监听事件("弹条", &甲, &记录者::一参);
  e.触发事件("弹条", std::string("y"));
  EXPECT_EQ(日志, (std::vector<std::string>{"乙:y"}));
}

TEST_F(事件中心, 自由回调用显式的键) {
  int n = 0;
  // A lambda cannot be compared with another, so the key of address and text identifies it; an
  // equal key built later removes it. Only the 3 is added, since the 4 is fired after removal.
  e.添加监听事件<int>("小时已过", 监听键{&n, "加"}, [&](const int& h) { n += h; });
  e.触发事件("小时已过", 3);
  e.移除监听事件<int>("小时已过", 监听键{&n, "加"});
  e.触发事件("小时已过", 4);
  EXPECT_EQ(n, 3);
}

TEST_F(事件中心, 从未注册的名称) {
  EXPECT_NO_THROW(e.触发事件("没有"));
  EXPECT_NO_THROW(e.触发事件("没有", 1, 2, 3));
  EXPECT_NO_THROW(e.移除监听事件("没有", &甲, &记录者::无参));
  // Neither firing nor removing an unknown name creates an entry for it.
  EXPECT_FALSE(e.有名称("没有"));
}

TEST_F(事件中心, 触发中的增删只影响以后的触发) {
  struct 自撤者 {
    事件* e;
    std::vector<std::string>* 日志;
    记录者* 新;
    void 跑() {
      // The listener removes itself and adds 丙 while the firing is under way. That firing still
      // calls 甲 and 乙, skipping neither, and does not reach 丙; the next one runs 甲, 乙, 丙.
      日志->push_back("自撤");
      e->移除监听事件("名", this, &自撤者::跑);
      e->添加监听事件("名", 新, &记录者::无参);
    }
  } 撤{&e, &日志, &丙};
  e.添加监听事件("名", &撤, &自撤者::跑);
  e.添加监听事件("名", &甲, &记录者::无参);
  e.添加监听事件("名", &乙, &记录者::无参);
  e.触发事件("名");
  EXPECT_EQ(日志, (std::vector<std::string>{"自撤", "甲", "乙"}));
  日志.clear();
  e.触发事件("名");
  EXPECT_EQ(日志, (std::vector<std::string>{"甲", "乙", "丙"}));
}

TEST_F(事件中心, 监听者抛错中止本次触发并传给调用者) {
  e.添加监听事件("名", &甲, &记录者::无参);
  e.添加监听事件<>("名", 监听键{nullptr, "抛"}, [] { throw std::runtime_error("坏"); });
  e.添加监听事件("名", &乙, &记录者::无参);
  EXPECT_THROW(e.触发事件("名"), std::runtime_error);
  // 甲 ran before the throw and stays logged; 乙, added after the throwing listener, is not reached.
  EXPECT_EQ(日志, (std::vector<std::string>{"甲"}));
}

TEST_F(事件中心, 签名不符被拒绝且不改变什么) {
  // This first listener fixes the signature of the name as (int, float), which the calls below are
  // checked against.
  e.添加监听事件("更换载具", &甲, &记录者::二参);
  EXPECT_THROW(e.触发事件("更换载具", 1), std::logic_error);
  EXPECT_THROW(e.添加监听事件("更换载具", &乙, &记录者::一参), std::logic_error);
  // Removal checks the signature too, so it throws here, whereas removing from an unknown name
  // does nothing.
  EXPECT_THROW(e.移除监听事件("更换载具", &甲, &记录者::无参), std::logic_error);
  EXPECT_THROW(e.触发事件("更换载具", 1.0f, 2), std::logic_error);  // same arity, other types
  // The refused add of 乙 left no listener behind, and the refused removal kept 甲.
  EXPECT_EQ(e.监听数量("更换载具"), 1u);
  e.触发事件("更换载具", 7, 2.0f);
  EXPECT_EQ(日志, (std::vector<std::string>{"甲:7,2"}));
  try {
    e.触发事件("更换载具", 1);
  } catch (const std::logic_error& err) {
    EXPECT_NE(std::string(err.what()).find("更换载具"), std::string::npos) << err.what();
  }
}

TEST_F(事件中心, 引用与值参数是同一签名_字面量按字符串触发) {
  e.添加监听事件("弹条", &甲, &记录者::一参);
  e.添加监听事件("弹条", &乙, &记录者::值参);
  e.触发事件("弹条", "负重已满");
  EXPECT_EQ(日志, (std::vector<std::string>{"甲:负重已满", "乙=负重已满"}));
}

TEST_F(事件中心, 三个参数) {
  e.添加监听事件("生成道具图标", &甲, &记录者::三参);
  e.触发事件("生成道具图标", 1, 2, 3);
  EXPECT_EQ(日志, (std::vector<std::string>{"甲:6"}));
}

// A typed event takes only listeners of its own arguments (reference or value alike) and fires
// through the same center as its name.
constexpr 类型事件<std::string> 有字{"有字"};
static_assert(类型事件<std::string>::接得住<decltype(&记录者::一参)>);
static_assert(类型事件<std::string>::接得住<decltype(&记录者::值参)>);
static_assert(!类型事件<std::string>::接得住<decltype(&记录者::无参)>);
// Types must match exactly: an int would convert to float, but the listener is still refused.
static_assert(!类型事件<int, int>::接得住<decltype(&记录者::二参)>);
static_assert(类型事件<int, float>::接得住<decltype(&记录者::二参)>);

TEST_F(事件中心, 类型事件按名字进出同一个中心) {
  有字.监听(&甲, &记录者::一参);
  e.添加监听事件("有字", &乙, &记录者::值参);
  // Reaches 乙 as well, though it was added by plain name; once 甲 is removed through the typed
  // event, only 乙 hears 油.
  有字.触发("水");
  有字.移除(&甲, &记录者::一参);
  e.触发事件("有字", std::string("油"));
  EXPECT_EQ(日志, (std::vector<std::string>{"甲:水", "乙=水", "乙=油"}));
}

}  // namespace
