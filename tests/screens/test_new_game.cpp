// The new-game screen on the shipped tables: the points and rolls, the advert buttons, the
// packs, "开始" making exactly one slot from what was chosen, slot keys that never overwrite,
// and the fresh offer the next game sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/ads.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/random.h"
#include "data/context.h"
#include "platform/ads/scripted_ads.h"
#include "platform/base/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/player/new_game.h"
#include "world/game_in_play.h"
#include "world/new_game_offer.h"
#include "world/requests.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }

class 新建游戏测试 : public 游戏测试基<启动游戏场景> {
 protected:
  static void SetUpTestSuite() {
    游戏测试基<启动游戏场景>::SetUpTestSuite();
    对局::单例().读取();
  }
  void SetUp() override {
    // A fresh offer per test, as a first start makes it.
    auto cd = std::make_shared<存档数据>();
    cd->初始化开局数据();
    对局::单例().存档 = cd;
    plat::Settings::setInt(免广告设置键, 1);
    世界请求::单例().清零();
  }
  void TearDown() override {
    if (存档::已创建()) 存档::单例().等待写完();
    游戏测试基<启动游戏场景>::TearDown();
  }

  存档数据& cd() { return *对局::单例().存档; }

  新建游戏* 打开() {
    auto* p = dynamic_cast<新建游戏*>(面板注册表::打开(新建游戏::模板, UI::单例().层级(0)));
    EXPECT_NE(p, nullptr);
    驱动.frames(2);
    return p;
  }

  // A real tap at the node's centre; false when something else is on top or it is disabled.
  bool 按(plat::Node& n) {
    auto* s = n.get<plat::Selectable>();
    EXPECT_NE(s, nullptr) << n.path();
    plat::Vec2 c = n.rect().worldRect().center();
    bool 到达 = plat::UiEvents::instance().controlAt(c) == s && s->isInteractable();
    驱动.tap(c);
    return 到达;
  }
  plat::Node& 属性行(const std::string& 技能) { return *驱动.find("属性列表").find(技能); }
  bool 加一(const std::string& 技能) { return 按(*属性行(技能).find("文本/按钮")); }
  std::string 行文本(const std::string& 技能) { return 属性行(技能).find("文本")->get<plat::Text>()->text; }
  // Wheels the page down until the row stands wholly inside its viewport.
  void 滚到(plat::Node& 行) {
    auto& 视口 = 驱动.find("内容视口");
    for (int i = 0; i < 40; ++i) {
      auto v = 视口.rect().worldRect();
      auto r = 行.rect().worldRect();
      if (r.y >= v.y && r.yMax() <= v.yMax()) return;
      驱动.wheel(v.center(), -1);
      驱动.frames(10);
    }
    ADD_FAILURE() << 行.name() << " never scrolled into view";
  }
  plat::Node& 礼包行(const std::string& 名称) { return *驱动.find("礼包列表").find(名称); }
  std::string 礼包文本(const std::string& 名称) { return 礼包行(名称).find("礼包文本")->get<plat::Text>()->text; }
  float 礼包透明度(const std::string& 名称) { return 礼包行(名称).get<plat::FadeGroup>()->alpha; }

  std::vector<int32_t> 属性值() const {
    std::vector<int32_t> v;
    for (const auto& [名, 值] : 对局::单例().存档->开局属性) v.push_back(值);
    return v;
  }
  // The ten values a roll in [lo, hi] draws from a source seeded with 种子.
  static std::vector<int32_t> 预期掷出(uint64_t 种子, int lo, int hi) {
    随机源 r(种子);
    std::vector<int32_t> v;
    for (int i = 0; i < 10; ++i) v.push_back(r.整数(lo, hi));
    return v;
  }
};

const std::vector<std::string> 技能顺序 = {"近战", "探索", "烹饪", "手工", "社交", "射击", "后勤", "医疗", "驾驶", "研究"};

// A fresh save: 20 points, ten rows in order showing the rolled values, the descriptions, and
// only the free packs at full strength.
TEST_F(新建游戏测试, 打开时显示新的开局) {
  cd().存档索引 = "某个旧档";
  auto* p = 打开();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(cd().存档索引, std::optional<std::string>(""));
  EXPECT_EQ(驱动.text("剩余通用点"), "剩余通用点：20");

  auto 行们 = 驱动.find("属性列表").children();
  ASSERT_EQ(行们.size(), 10u);
  for (std::size_t i = 0; i < 行们.size(); ++i) {
    const auto& 名 = 技能顺序[i];
    EXPECT_EQ(行们[i]->name(), 名);
    int32_t 值 = cd().开局属性.at(名);
    EXPECT_GE(值, 0);
    EXPECT_LE(值, 50);
    EXPECT_EQ(行文本(名), 名 + "：" + std::to_string(值));
  }

  const auto& 表 = 资源::单例().开局礼包列表;
  auto 礼包们 = 驱动.find("礼包列表").children();
  ASSERT_EQ(礼包们.size(), 表.size());
  for (std::size_t i = 0; i < 表.size(); ++i) {
    const auto& r = *表[i];
    SCOPED_TRACE(r.名称);
    EXPECT_EQ(礼包们[i]->name(), r.名称);
    std::string 标题 = r.免费 ? r.名称 : r.名称 + "　　(点击广告激活)";
    EXPECT_EQ(礼包文本(r.名称), 标题 + "\n" + r.礼包物品介绍);
    EXPECT_FLOAT_EQ(礼包透明度(r.名称), r.免费 ? 1.0f : 0.2f);
  }
  驱动.screenshot(截图("new_game_open.png"));

  // A skill's name shows its description over everything; a press anywhere puts it away.
  auto& 面板 = 驱动.find("属性介绍面板");
  EXPECT_EQ(面板.rect().anchoredPosition, p->隐藏位置);
  ASSERT_TRUE(按(*属性行("探索").find("文本")));
  EXPECT_EQ(面板.rect().anchoredPosition, p->显示位置);
  EXPECT_EQ(驱动.text("属性介绍文本"), 新建游戏::属性介绍("探索"));
  EXPECT_NE(驱动.text("属性介绍文本").find("暴击"), std::string::npos);
  驱动.screenshot(截图("new_game_description.png"));
  EXPECT_FALSE(驱动.press("开始")) << "the description covers the screen";
  EXPECT_EQ(面板.rect().anchoredPosition, p->隐藏位置) << "and a tap anywhere on it puts it away";
  EXPECT_EQ(cd().存档字典.size(), 0u);
  ASSERT_TRUE(按(*属性行("研究").find("文本")));
  EXPECT_EQ(驱动.text("属性介绍文本"), 新建游戏::属性介绍("研究"));
  EXPECT_EQ(驱动.text("介绍标题"), "研究") << "the box names the skill it describes";
  ASSERT_TRUE(驱动.press("属性介绍面板"));
  EXPECT_EQ(面板.rect().anchoredPosition, p->隐藏位置);
  for (const auto& 名 : 技能顺序) EXPECT_FALSE(新建游戏::属性介绍(名).empty()) << 名;
  EXPECT_EQ(新建游戏::属性介绍("飞行"), "");
  EXPECT_EQ(cd().存档字典.size(), 0u) << "looking makes no slot";
}

// "+" spends points one by one and stops at none; the rolls give the points back and draw
// every skill from the game's source in their ranges; "通用加十" points outlast the rolls.
TEST_F(新建游戏测试, 加点与随机) {
  ASSERT_NE(打开(), nullptr);
  const int32_t 探索 = cd().开局属性.at("探索");
  ASSERT_TRUE(加一("探索"));
  ASSERT_TRUE(加一("探索"));
  EXPECT_EQ(cd().通用点, 18);
  EXPECT_EQ(cd().开局属性.at("探索"), 探索 + 2);
  EXPECT_EQ(驱动.text("剩余通用点"), "剩余通用点：18");
  EXPECT_EQ(行文本("探索"), "探索：" + std::to_string(探索 + 2));
  EXPECT_EQ(世界请求::单例().保存请求数, 1 + 2) << "opening, then every point, saved at once";

  for (int i = 0; i < 18; ++i) 加一("研究");
  EXPECT_EQ(cd().通用点, 0);
  const auto 用尽 = 属性值();
  const auto 请求 = 世界请求::单例().保存请求数;
  EXPECT_FALSE(加一("近战")) << "with no point left the \"+\" is off";
  EXPECT_EQ(属性值(), 用尽);
  EXPECT_EQ(cd().通用点, 0);
  EXPECT_EQ(世界请求::单例().保存请求数, 请求);
  驱动.screenshot(截图("new_game_no_points.png"));
  EXPECT_FALSE(行动::开局加点(cd(), "近战")) << "and the rule refuses as well";
  cd().通用点 = 5;
  EXPECT_THROW(行动::开局加点(cd(), "飞行"), std::invalid_argument) << "a skill the offer lacks";
  EXPECT_EQ(cd().通用点, 5);
  cd().通用点 = 0;

  struct 例 {
    const char* 按钮;
    int 下限, 上限;
    int32_t 通用点;  // after the press
  };
  const 例 例表[] = {
      {"普通随机", 0, 50, 20},
      {"通用加十", -1, -1, 30},  // no roll: the points only
      {"普通随机", 0, 50, 30},
      {"高级随机", 20, 80, 30},
      {"通用加十", -1, -1, 40},
      {"高级随机", 20, 80, 40},
  };
  uint64_t 种子 = 11;
  for (const auto& e : 例表) {
    SCOPED_TRACE(e.按钮);
    随机源::全局().设种子(++种子);
    const auto 之前 = 属性值();
    const auto 请求前 = 世界请求::单例().保存请求数;
    ASSERT_TRUE(驱动.press(e.按钮));
    EXPECT_EQ(cd().通用点, e.通用点);
    EXPECT_EQ(驱动.text("剩余通用点"), "剩余通用点：" + std::to_string(e.通用点));
    EXPECT_EQ(属性值(), e.下限 < 0 ? 之前 : 预期掷出(种子, e.下限, e.上限));
    EXPECT_EQ(世界请求::单例().保存请求数, 请求前 + 1);
    for (const auto& 名 : 技能顺序) EXPECT_EQ(行文本(名), 名 + "：" + std::to_string(cd().开局属性.at(名)));
    EXPECT_TRUE(属性行("近战").find("文本/按钮")->get<plat::Button>()->isInteractable()) << "points to spend again";
  }
  EXPECT_EQ(cd().广告通用点, 20);
  EXPECT_EQ(cd().基础通用点, 20);
}

// With adverts on and no video ready, the three advert buttons change nothing; a watched video
// rewards on the next frame; with adverts off each reward comes at once and no video is counted.
TEST_F(新建游戏测试, 广告按钮) {
  auto& 替身 = dynamic_cast<plat::ScriptedAdService&>(plat::AdService::instance());
  struct 复原 {
    plat::ScriptedAdService& s;
    ~复原() { s.setNext(plat::ScriptedAdService::Outcome::Reward); }
  } 复原{替身};
  替身.setNext(plat::ScriptedAdService::Outcome::Unready);
  plat::Settings::setInt(免广告设置键, 0);
  ASSERT_NE(打开(), nullptr);
  const auto 属性 = 属性值();
  const int 播放次数 = plat::Settings::getInt("广告播放次数", 0);
  ASSERT_TRUE(驱动.press("高级随机"));
  ASSERT_TRUE(驱动.press("通用加十"));
  ASSERT_TRUE(按(礼包行("老兵的遗物")));
  驱动.frames(3);
  EXPECT_EQ(属性值(), 属性);
  EXPECT_EQ(cd().通用点, 20);
  EXPECT_EQ(cd().广告通用点, 0);
  EXPECT_FALSE(cd().开局礼包列表[2]->已激活);
  EXPECT_FLOAT_EQ(礼包透明度("老兵的遗物"), 0.2f);

  // A video watched to the end: the points come with the next frame, and the video counts.
  替身.setNext(plat::ScriptedAdService::Outcome::Reward);
  ASSERT_TRUE(驱动.press("通用加十"));
  驱动.frames(1);
  EXPECT_EQ(cd().通用点, 30);
  EXPECT_EQ(plat::Settings::getInt("广告播放次数", 0), 播放次数 + 1);

  plat::Settings::setInt(免广告设置键, 1);
  ASSERT_TRUE(驱动.press("通用加十"));
  EXPECT_EQ(cd().通用点, 40);
  EXPECT_EQ(cd().广告通用点, 20);
  ASSERT_TRUE(驱动.press("高级随机"));
  for (int32_t v : 属性值()) {
    EXPECT_GE(v, 20);
    EXPECT_LE(v, 80);
  }
  EXPECT_EQ(plat::Settings::getInt("广告播放次数", 0), 播放次数 + 1) << "adverts off: nothing more counted";
}

// A faded pack opens by its advert (and is saved at once); an open pack ignores presses.
TEST_F(新建游戏测试, 礼包激活) {
  ASSERT_NE(打开(), nullptr);
  auto 包 = [&](const std::string& 名) {
    for (const auto& r : cd().开局礼包列表)
      if (r->名称 == 名) return r;
    return std::shared_ptr<开局礼包>();
  };
  auto 老兵 = 包("老兵的遗物");
  ASSERT_TRUE(老兵);
  ASSERT_FALSE(老兵->已激活);
  auto 请求 = 世界请求::单例().保存请求数;
  ASSERT_TRUE(按(礼包行("老兵的遗物")));
  EXPECT_TRUE(老兵->已激活);
  EXPECT_FLOAT_EQ(礼包透明度("老兵的遗物"), 1.0f);
  EXPECT_EQ(礼包文本("老兵的遗物"), "老兵的遗物\n" + 老兵->礼包物品介绍);
  EXPECT_EQ(世界请求::单例().保存请求数, 请求 + 1);

  请求 = 世界请求::单例().保存请求数;
  ASSERT_TRUE(按(礼包行("老兵的遗物")));
  ASSERT_TRUE(按(礼包行("幸存者行囊")));
  EXPECT_EQ(世界请求::单例().保存请求数, 请求) << "open packs change nothing";
  EXPECT_TRUE(包("幸存者行囊")->已激活);
  for (const auto& r : cd().开局礼包列表) {
    if (r->名称 != "老兵的遗物") {
      EXPECT_EQ(r->已激活, r->免费) << r->名称;
    }
  }

  // The list scrolls to the last pack, and that one opens too.
  滚到(礼包行("自驾游旅客"));
  ASSERT_TRUE(按(礼包行("自驾游旅客"))) << "the last pack is reachable once scrolled";
  EXPECT_TRUE(包("自驾游旅客")->已激活);
  驱动.screenshot(截图("new_game_packs_scrolled.png"));
}

// "开始": exactly one new slot, current, made from the chosen points, skills and packs (the
// most valuable car driven, the others parked on the map), the main screen in this panel's
// place, the next game's offer fresh, and all of it on disk.
TEST_F(新建游戏测试, 开始游戏) {
  auto& 图 = *资源::单例().地图字典.at(0);
  const float 载具概率 = 图.载具概率;
  图.载具概率 = 0;  // only the packs' cars stand on the map

  auto* p = 打开();
  ASSERT_NE(p, nullptr);
  const auto 时刻 = *plat::DateTime::make(2024, 5, 6, 14, 7, 9);
  p->时钟 = [时刻] { return 时刻; };
  加一("探索");
  加一("探索");
  加一("驾驶");
  滚到(礼包行("加油站老板的摩托"));
  ASSERT_TRUE(按(礼包行("加油站老板的摩托")));
  const auto 选定 = cd().开局属性;
  const auto 礼包 = cd().开局礼包列表;
  cd().存档字典.insert("旧档", std::make_shared<玩家>());

  驱动.frames(1);
  ASSERT_TRUE(驱动.press("开始"));
  图.载具概率 = 载具概率;
  驱动.frames(2);
  ASSERT_EQ(cd().存档字典.size(), 2u) << "exactly one new slot";
  const std::string 键 = "2024-05-06 02:07:09";
  ASSERT_TRUE(cd().存档字典.contains(键));
  EXPECT_EQ(cd().存档索引, std::optional<std::string>(键));
  auto q = cd().存档字典.at(键);
  EXPECT_EQ(cd().玩家(), q);
  EXPECT_EQ(q->开档时间, 键);
  EXPECT_EQ(q->主页类型, 主页类型::据点列表);
  EXPECT_EQ(q->通用点, 17) << "unspent points go with the survivor";
  for (const auto& [名, 值] : 选定) EXPECT_EQ(*q->整数字段(名), 值) << 名;

  // Items of the open packs, each counted once per pack that holds it.
  std::map<int32_t, int32_t> 预期;
  for (const auto& r : 礼包) {
    if (!r->已激活) continue;
    for (const auto& [k, n] : r->道具索引_道具数量_字典)
      if (资源::单例().道具字典.at(k)->类别 != "载具") 预期[k] += n;
  }
  ASSERT_FALSE(预期.empty());
  for (const auto& [k, n] : 预期) EXPECT_EQ(q->背包.at(k)->数量, n) << k;
  EXPECT_EQ(q->背包.at(307)->数量, 0) << "a pack left faded gives nothing";
  ASSERT_NE(q->载具, nullptr);
  EXPECT_EQ(q->载具->索引, 804) << "the motorbike (300) beats the tricycle (80) and the bicycle (60)";
  std::multiset<int32_t> 停着;
  for (const auto& [k, j] : q->据点列表)
    if (j->类型 == 据点类型::载具) 停着.insert(j->d->索引);
  EXPECT_EQ(停着, (std::multiset<int32_t>{801, 802}));

  // The main screen took the panel's place on the same layer.
  EXPECT_EQ(驱动.tryFind("创建角色页面"), nullptr);
  auto 层 = UI::单例().层级(0).children();
  ASSERT_EQ(层.size(), 1u);
  const std::string 主页 = 面板注册表::实际模板(新建游戏::主页模板);
  EXPECT_EQ(层[0]->name(), 主页.substr(主页.rfind('/') + 1)) << "whatever the registry opens for the main screen";

  // The next game is offered afresh.
  EXPECT_EQ(cd().通用点, 20);
  EXPECT_EQ(cd().基础通用点, 20);
  EXPECT_EQ(cd().广告通用点, 0);
  ASSERT_EQ(cd().开局礼包列表.size(), 资源::单例().开局礼包列表.size());
  for (const auto& r : cd().开局礼包列表) EXPECT_EQ(r->已激活, r->免费) << r->名称;
  EXPECT_NE(cd().开局礼包列表[5], 礼包[5]) << "fresh copies, not the packs the survivor took";
  for (int32_t v : 属性值()) EXPECT_LE(v, 50);

  // And it is on disk as it is in memory.
  存档::单例().等待写完();
  auto 读回 = 存档::单例().读取存档文件(存档::单例().获取存档路径());
  ASSERT_NE(读回, nullptr);
  ASSERT_TRUE(读回->存档字典.contains(键));
  EXPECT_EQ(读回->存档索引, std::optional<std::string>(键));
  EXPECT_EQ(读回->存档字典.at(键)->探索, 选定.at("探索"));
  EXPECT_EQ(读回->存档字典.at(键)->载具->索引, 804);
  EXPECT_EQ(读回->通用点, 20);

  // Reopened: 20 points and only the free packs.
  UI::单例().层级(0).destroyChildren();
  驱动.frames(1);
  ASSERT_NE(打开(), nullptr);
  EXPECT_EQ(驱动.text("剩余通用点"), "剩余通用点：20");
  EXPECT_FLOAT_EQ(礼包透明度("加油站老板的摩托"), 0.2f);
  EXPECT_FLOAT_EQ(礼包透明度("幸存者行囊"), 1.0f);
}

// A key that names a slot already moves on a second at a time; no slot is ever replaced.
TEST_F(新建游戏测试, 存档键不覆盖旧档) {
  auto at = [](int h, int m, int s, int d = 6) { return *plat::DateTime::make(2024, 5, d, h, m, s); };
  struct 例 {
    std::vector<std::string> 已有;
    plat::DateTime 时刻;
    std::string 键;
  };
  const 例 例表[] = {
      {{}, at(14, 7, 9), "2024-05-06 02:07:09"},
      {{"2024-05-06 02:07:09"}, at(14, 7, 9), "2024-05-06 02:07:10"},
      {{"2024-05-06 02:07:09"}, at(2, 7, 9), "2024-05-06 02:07:10"},  // the morning's game at the same 12-hour time
      {{"2024-05-06 02:07:09", "2024-05-06 02:07:10", "2024-05-06 02:07:11"}, at(14, 7, 9), "2024-05-06 02:07:12"},
      {{"2024-05-06 02:07:10"}, at(14, 7, 9), "2024-05-06 02:07:09"},  // a later key taken is no reason to move
      {{"2024-05-06 11:59:59"}, at(23, 59, 59), "2024-05-07 12:00:00"},  // over midnight
  };
  for (const auto& e : 例表) {
    存档数据 d;
    for (const auto& k : e.已有) d.存档字典.insert(k, std::make_shared<玩家>());
    EXPECT_EQ(行动::空闲存档键(d, e.时刻), e.键) << e.键;
  }

  // Through the screen: two games in one second leave two slots, the first untouched.
  auto* p = 打开();
  ASSERT_NE(p, nullptr);
  p->时钟 = [&] { return at(14, 7, 9); };
  ASSERT_TRUE(驱动.press("开始"));
  驱动.frames(1);
  auto 第一 = cd().存档字典.at("2024-05-06 02:07:09");
  UI::单例().层级(0).destroyChildren();
  驱动.frames(1);
  p = 打开();
  ASSERT_NE(p, nullptr);
  p->时钟 = [&] { return at(2, 7, 9); };
  ASSERT_TRUE(驱动.press("开始"));
  驱动.frames(1);
  ASSERT_EQ(cd().存档字典.size(), 2u);
  EXPECT_EQ(cd().存档字典.at("2024-05-06 02:07:09"), 第一);
  EXPECT_EQ(cd().存档索引, std::optional<std::string>("2024-05-06 02:07:10"));
  EXPECT_EQ(cd().存档字典.at("2024-05-06 02:07:10")->开档时间, "2024-05-06 02:07:10");
}

// A second "开始" before the panel is gone starts nothing; "返回" closes and changes nothing.
TEST_F(新建游戏测试, 开始只一次与返回) {
  auto* p = 打开();
  ASSERT_NE(p, nullptr);
  p->点击("开始");
  p->点击("开始");
  驱动.frames(1);
  EXPECT_EQ(cd().存档字典.size(), 1u);
  EXPECT_EQ(UI::单例().层级(0).children().size(), 1u) << "one main screen";

  UI::单例().层级(0).destroyChildren();
  驱动.frames(1);
  ASSERT_NE(打开(), nullptr);
  const auto 属性 = 属性值();
  ASSERT_TRUE(驱动.press("返回"));
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("创建角色页面"), nullptr);
  EXPECT_EQ(UI::单例().层级(0).children().size(), 0u) << "nothing opened in its place";
  EXPECT_EQ(cd().存档字典.size(), 1u);
  EXPECT_EQ(属性值(), 属性);
  EXPECT_EQ(cd().通用点, 20);
}

// Packs saved by an older version that name items the tables no longer hold: "开始" makes no
// slot, says so, and offers a fresh set instead of a button that can never work.
TEST_F(新建游戏测试, 失效的开局数据) {
  auto 坏 = std::make_shared<开局礼包>();
  坏->名称 = "旧版礼包";
  坏->已激活 = true;
  坏->道具索引_道具数量_字典.insert(4242, 1);
  cd().开局礼包列表.push_back(坏);
  cd().通用点 = 17;
  cd().存档索引 = "旧档";
  const auto 属性 = 属性值();
  EXPECT_THROW(行动::开始游戏(cd(), plat::Clock::now()), std::invalid_argument);
  EXPECT_EQ(cd().存档字典.size(), 0u);
  EXPECT_EQ(cd().存档索引, std::optional<std::string>("旧档"));
  EXPECT_EQ(cd().通用点, 17);
  EXPECT_EQ(属性值(), 属性);
  EXPECT_EQ(cd().开局礼包列表.back(), 坏) << "the operation itself leaves everything as it was";

  ASSERT_NE(打开(), nullptr);
  ASSERT_NE(驱动.find("礼包列表").find("旧版礼包"), nullptr);
  ASSERT_TRUE(驱动.press("开始"));
  驱动.frames(1);
  EXPECT_EQ(cd().存档字典.size(), 0u);
  EXPECT_EQ(驱动.text("画布/弹层/弹条/弹条/文本"), 新建游戏::数据失效提示);
  ASSERT_NE(驱动.tryFind("创建角色页面"), nullptr) << "the panel stays";
  EXPECT_EQ(cd().开局礼包列表.size(), 资源::单例().开局礼包列表.size());
  EXPECT_EQ(驱动.find("礼包列表").find("旧版礼包"), nullptr);
  EXPECT_EQ(驱动.find("礼包列表").children().size(), 资源::单例().开局礼包列表.size());

  ASSERT_TRUE(驱动.press("开始"));
  驱动.frames(1);
  EXPECT_EQ(cd().存档字典.size(), 1u) << "the fresh offer starts";
}

}  // namespace
