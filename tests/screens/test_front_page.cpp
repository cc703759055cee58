// The front page as the game's start-up point, and the save list it opens.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/ads.h"
#include "core/events.h"
#include "core/panel_registry.h"
#include "core/placeholder.h"
#include "core/sound.h"
#include "data/context.h"
#include "platform/base/app_services.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"
#include "platform/base/settings.h"
#include "platform/templates/templates.h"
#include "platform/ui/button.h"
#include "core/disabled_look.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/player/front_page.h"
#include "screens/player/save_select.h"
#include "world/game_in_play.h"
#include "world/save_data.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }

class 首页测试 : public 游戏测试基<启动游戏场景> {
 protected:
  plat::Node& 底层() { return UI::单例().层级(0); }

  // The front page as the game opens it, through its first showing.
  首页* 打开首页() {
    auto* p = dynamic_cast<首页*>(面板注册表::打开(首屏模板, 底层()));
    EXPECT_NE(p, nullptr);
    驱动.frames(2);
    return p;
  }

  // Slots made as a new game makes them, saved one after another so the store hands out the
  // weights; the last one saved is the most recent. Without 逐个保存 the weights are set here.
  void 存入存档(const std::vector<std::pair<std::string, int>>& 键与小时, bool 逐个保存 = true) {
    auto& cd = *对局::单例().存档;
    cd.存档字典.clear();
    int 级 = 1;
    for (const auto& [键, 小时] : 键与小时) {
      auto p = std::make_shared<玩家>();
      p->初始化();
      p->开档时间 = 键;
      p->时间(小时);
      if (资源::单例().主角等级字典.contains(级)) p->等级 = p->更新主角等级(级);
      级 += 6;
      cd.存档字典.insert(键, p);
      if (!逐个保存) {
        p->权重 = 级;
        continue;
      }
      ASSERT_TRUE(cd.选择存档(键));
      驱动.frames(2);  // one save a frame
    }
    存档::单例().等待写完();
  }

  // "继续游戏" greyed (it takes no press) and telling why.
  bool 继续灰(首页& page) {
    plat::Node& b = page.获取对象("继续游戏");
    return 显示为禁用(b) && b.find("无存档提示")->activeSelf();
  }

  选择存档* 存档列表() {
    for (auto& n : 底层().children())
      if (auto* p = n->get<选择存档>()) return p;
    return nullptr;
  }
  std::vector<plat::NodePtr> 行(选择存档& s) { return s.获取对象("存档列表").children(); }
  static std::string 介绍(plat::Node& 行) { return 行.find("存档介绍")->get<plat::Text>()->text; }
  static void 按(plat::Node& 行, const char* 按钮) { ASSERT_TRUE(行.find(按钮)->get<plat::Button>()->click()); }
  static bool 在显示(面板& p, const char* 名称) {
    return p.获取对象(名称).rect().anchoredPosition == p.显示位置;
  }
};

// The first showing reads the tables and the saves and creates the global settings that are
// missing, keeping those already there.
TEST_F(首页测试, 首次显示读表读档并补齐全局设置) {
  for (const char* 键 : 首页::全局设置) plat::Settings::remove(键);
  plat::Settings::setInt("全地图解锁", 1);
  对局::单例().存档 = nullptr;

  auto* page = 打开首页();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(资源::单例().道具字典.empty());
  EXPECT_FALSE(资源::单例().主角等级字典.empty());
  ASSERT_NE(对局::单例().存档, nullptr);
  EXPECT_EQ(plat::Settings::getInt("全地图解锁", -1), 1);
  EXPECT_TRUE(plat::Settings::has("广告播放次数"));
  EXPECT_EQ(plat::Settings::getInt("广告播放次数", -1), 0);
  EXPECT_EQ(plat::Settings::getInt(免广告设置键, -1), 0);
  EXPECT_FALSE(plat::AppServices::multiTouch());
  EXPECT_EQ(plat::AppServices::targetFrameRate(), 60);
  ASSERT_NE(音效::单例().播放器, nullptr);
  ASSERT_NE(音效::单例().播放器->clip(), nullptr);
  EXPECT_EQ(驱动.text("版本号"), "版本 v" + plat::AppServices::versionText());
  EXPECT_NE(驱动.findControl("新建游戏"), nullptr);
  驱动.screenshot(截图("front_page_title.png"));
  plat::Settings::setInt("全地图解锁", 0);
}

// Without a slot "继续游戏" is greyed with the reason and a press opens nothing; with one it
// opens the list.
TEST_F(首页测试, 没有存档时继续游戏变灰说明原因且无反应) {
  auto* page = 打开首页();
  存入存档({});
  page->初始化();
  EXPECT_TRUE(继续灰(*page));
  EXPECT_FALSE(驱动.press("继续游戏")) << "it takes no press";
  驱动.frames(3);
  EXPECT_EQ(存档列表(), nullptr);
  EXPECT_EQ(底层().childCount(), 1);

  存入存档({{"2024-05-01 09:00:00", 5}});
  page->初始化();
  EXPECT_FALSE(继续灰(*page));
  ASSERT_TRUE(驱动.press("继续游戏"));
  驱动.frames(3);
  ASSERT_NE(存档列表(), nullptr);
  EXPECT_EQ(行(*存档列表()).size(), 1u);
}

// Slots saved A, B, C show C, B, A: the most recently saved first, each with its two lines.
TEST_F(首页测试, 存档按权重从高到低排列) {
  auto* page = 打开首页();
  存入存档({{"A", 1 * 24 + 3}, {"B", 12}, {"C", 40 * 24 + 23}});
  page->初始化();
  ASSERT_TRUE(驱动.press("继续游戏"));
  驱动.frames(3);
  auto* s = 存档列表();
  ASSERT_NE(s, nullptr);
  auto rows = 行(*s);
  ASSERT_EQ(rows.size(), 3u);
  const auto& 字典 = 对局::单例().存档->存档字典;
  const char* 期望[] = {"C", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    const auto& p = *字典.at(期望[i]);
    EXPECT_EQ(介绍(*rows[i]), "生存时间：" + p.时间文本() + "\n主角等级：" + std::to_string(p.等级->等级) + "级");
  }
  EXPECT_EQ(介绍(*rows[0]).substr(0, std::string("生存时间：40日23时").size()), "生存时间：40日23时");
  驱动.screenshot(截图("front_page_saves.png"));
}

// A long list scrolls: a drag upwards brings the lower rows into view.
TEST_F(首页测试, 存档多了可以滚动) {
  auto* page = 打开首页();
  std::vector<std::pair<std::string, int>> 档;
  for (int i = 0; i < 9; ++i) 档.emplace_back("档" + std::to_string(i), i * 7);
  存入存档(档, false);
  page->初始化();
  ASSERT_TRUE(驱动.press("继续游戏"));
  驱动.frames(3);
  auto* s = 存档列表();
  ASSERT_NE(s, nullptr);
  auto& 列表 = s->获取对象("存档列表");
  ASSERT_EQ(行(*s).size(), 9u);
  EXPECT_GT(列表.rect().sizeDelta.y, 2340 - 300) << "the rows are taller than the screen";
  驱动.drag({540, 600}, {540, 1500});
  驱动.frames(2);
  EXPECT_GT(列表.rect().anchoredPosition.y, 400);
}

// Equal weights keep the dictionary's order.
TEST_F(首页测试, 同权重保持字典顺序) {
  存档数据 cd;
  for (auto [键, 权重] : std::vector<std::pair<const char*, int>>{{"a", 1}, {"b", 3}, {"c", 2}, {"d", 3}}) {
    auto p = std::make_shared<玩家>();
    p->权重 = 权重;
    cd.存档字典.insert(键, p);
  }
  std::string 顺序;
  for (const auto& [键, p] : 选择存档::排序存档(cd)) 顺序 += 键;
  EXPECT_EQ(顺序, "bdca");
}

// "删除" asks first: "取消" keeps the slot, "确定" drops it from the data and from the file.
// The last one gone, the list says so, and the front page keeps its opacity until it is
// initialised again.
TEST_F(首页测试, 删档先确认取消则保留) {
  auto* page = 打开首页();
  存入存档({{"老档", 30}, {"新档", 60}});
  page->初始化();
  ASSERT_TRUE(驱动.press("继续游戏"));
  驱动.frames(3);
  auto* s = 存档列表();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->获取对象("空存档提示").activeSelf());

  按(*行(*s)[1], "删档按钮");
  EXPECT_TRUE(在显示(*s, "删档面板"));
  EXPECT_EQ(s->删除存档索引, "老档");
  驱动.screenshot(截图("front_page_delete.png"));
  ASSERT_TRUE(驱动.press("取消"));
  EXPECT_FALSE(在显示(*s, "删档面板"));
  EXPECT_EQ(对局::单例().存档->存档字典.size(), 2u);
  驱动.frames(1);
  EXPECT_EQ(行(*s).size(), 2u);

  按(*行(*s)[1], "删档按钮");
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(2);
  EXPECT_FALSE(在显示(*s, "删档面板"));
  EXPECT_FALSE(对局::单例().存档->存档字典.contains("老档"));
  ASSERT_EQ(行(*s).size(), 1u);
  EXPECT_EQ(介绍(*行(*s)[0]), 选择存档::存档介绍(*对局::单例().存档->存档字典.at("新档")));
  存档::单例().等待写完();
  auto 盘上 = 存档::单例().读取存档();
  EXPECT_FALSE(盘上->存档字典.contains("老档"));
  EXPECT_TRUE(盘上->存档字典.contains("新档"));

  按(*行(*s)[0], "删档按钮");
  ASSERT_TRUE(驱动.press("确定"));
  驱动.frames(2);
  EXPECT_TRUE(对局::单例().存档->存档字典.empty());
  EXPECT_TRUE(s->获取对象("空存档提示").activeSelf());
  ASSERT_TRUE(驱动.press("返回"));
  驱动.frames(1);
  EXPECT_EQ(存档列表(), nullptr);
  EXPECT_FALSE(继续灰(*page));
  page->初始化();
  EXPECT_TRUE(继续灰(*page));
}

// "继续" makes the row's slot the current one, saves, opens the main screen beside the
// front page and closes the list.
TEST_F(首页测试, 继续进入所选存档) {
  auto* page = 打开首页();
  存入存档({{"甲", 10}, {"乙", 20}, {"丙", 30}});
  page->初始化();
  ASSERT_TRUE(驱动.press("继续游戏"));
  驱动.frames(3);
  auto* s = 存档列表();
  ASSERT_NE(s, nullptr);
  const auto 保存前 = 存档::单例().统计数据().保存次数;
  按(*行(*s)[1], "继续按钮");  // 乙: saved second, listed second
  驱动.frames(2);
  EXPECT_EQ(对局::单例().存档->存档索引, "乙");
  EXPECT_GT(存档::单例().统计数据().保存次数, 保存前);
  EXPECT_EQ(存档列表(), nullptr);
  // What the registry loads for the main screen (the placeholder until it is built).
  const auto 主页根 =
      plat::Templates::instance().instantiate(面板注册表::实际模板(选择存档::主页模板))->name();
  auto children = 底层().children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->name(), "首页");
  EXPECT_EQ(children[1]->name(), 主页根);
  EXPECT_NE(children[1]->get<面板>(), nullptr);
}

// "回首页" from a running game destroys every screen beside the front page and puts it on
// top, at its place, with the developer page put away.
TEST_F(首页测试, 回首页拆掉其余界面并回到最上) {
  auto* page = 打开首页();
  存入存档({{"档", 5}});
  ASSERT_TRUE(驱动.press("开发人员"));
  EXPECT_TRUE(在显示(*page, "开发人员页面"));
  驱动.screenshot(截图("front_page_developers.png"));
  面板注册表::打开(选择存档::主页模板, 底层());
  面板注册表::打开("预制体/设置", 底层());
  page->rect().anchoredPosition = page->隐藏位置;
  page->rect().localScale = {0.5f, 0.5f};
  ASSERT_EQ(底层().childCount(), 3);

  事件::单例().触发事件("回首页");
  驱动.frames(1);
  auto children = 底层().children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].get(), &page->node());
  EXPECT_EQ(page->rect().anchoredPosition, page->显示位置);
  EXPECT_EQ(page->rect().localScale, (plat::Vec2{1, 1}));
  EXPECT_FALSE(在显示(*page, "开发人员页面"));
  EXPECT_FALSE(继续灰(*page));
  EXPECT_TRUE(驱动.press("新建游戏")) << "nothing covers the page any more";
  驱动.frames(3);
  EXPECT_EQ(底层().childCount(), 2);
}

// The group link goes to the platform; an opener that fails, or none at all, never brings
// the game down, and a link that could not be handed on says so.
TEST_F(首页测试, 一键加群失败不崩溃) {
  const auto 目录 = 数据目录 / "opener";
  std::filesystem::create_directories(目录);
  // A build that names a group (the shipped configuration names none).
  std::ofstream(目录 / "config.xml") << "<配置><群链接>https://hourfall.invalid/join-group</群链接></配置>";
  plat::Resources::setRoots({目录, HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
  打开首页();
  const auto 失败者 = 目录 / "fails.sh";
  std::ofstream(失败者) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(失败者, std::filesystem::perms::owner_all);

  plat::AppServices::setUrlOpener(失败者.string());
  EXPECT_TRUE(驱动.press("一键加群"));
  驱动.frames(2);
  EXPECT_NE(驱动.tryFind("首页"), nullptr);

  std::atomic<int> 警告 = 0;
  const int hook = plat::Log::addHook([&](plat::LogKind k, const std::string& msg, const std::string&) {
    if (k == plat::LogKind::Warning && msg.find("cannot open link") != std::string::npos) ++警告;
  });
  plat::AppServices::setUrlOpener((目录 / "no-such-opener").string());
  EXPECT_TRUE(驱动.press("一键加群"));
  驱动.frames(1);
  plat::Log::removeHook(hook);
  EXPECT_EQ(警告, 1);
  EXPECT_EQ(驱动.text("画布/弹层/弹条/弹条/文本"), 首页::加群失败提示);
  plat::AppServices::setUrlOpener("xdg-open");
  plat::Resources::setRoots({HF_SOURCE_RESOURCES, HF_GENERATED_RESOURCES});
}

// Without a group link there is nothing to join: the button goes, and 开发人员 takes the row.
TEST_F(首页测试, 没有群链接就不显示一键加群) {
  打开首页();
  EXPECT_EQ(驱动.findControl("一键加群"), nullptr);
  const auto* 行 = 驱动.tryFind("小按钮行");
  ASSERT_NE(行, nullptr);
  EXPECT_FLOAT_EQ(驱动.find("开发人员").rect().worldRect().w, 行->rect().worldRect().w);
  EXPECT_TRUE(驱动.press("开发人员"));
}

// "退出游戏" ends the application (the desktop game; the browser build has no such button).
TEST_F(首页测试, 退出游戏) {
  打开首页();
  ASSERT_FALSE(plat::AppServices::quitRequested());
  ASSERT_TRUE(驱动.press("退出游戏"));
  EXPECT_TRUE(plat::AppServices::quitRequested());
  plat::AppServices::clearQuit();
}

}  // namespace
