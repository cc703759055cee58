// The character sheet on a slot's survivor: the level line (with the top level), the points,
// fourteen rows in order with their explanations, the "+" that spends general points first and
// saves, and the advert for ten more.

#include <gtest/gtest.h>

#include <string>

#include "core/panel_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "save/store.h"
#include "screens/player/character_sheet.h"
#include "slot_fixture.h"

namespace {

class 角色属性测试 : public 测试::存档测试 {
 protected:
  // Opens the sheet through the registry on UI layer 1, then runs one frame before anything is
  // read. Tests put their values into p before calling this.
  玩家属性* 打开() {
    auto* s = dynamic_cast<玩家属性*>(面板注册表::打开(玩家属性::模板, UI::单例().层级(1)));
    EXPECT_NE(s, nullptr);
    驱动.frames(1);
    return s;
  }
  plat::Node& 行(const std::string& 字段) { return *驱动.find("属性列表").find(字段); }
  std::string 行文本(const std::string& 字段) { return 行(字段).find("文本")->get<plat::Text>()->text; }
  // The "+" button is a child of the row's text node, and that text node is itself a button which
  // opens the explanation. The result is what click() returns, so a disabled button gives false.
  bool 加一(const std::string& 字段) { return 行(字段).find("文本/按钮")->get<plat::Button>()->click(); }
  // Waits for pending writes to finish before reading the counter, so counts taken before and
  // after an action can be compared.
  int64_t 保存次数() {
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }
  // Points p at the level table's own row, found by scanning for the number. With no match p keeps
  // its old row and the assertion fails; being in a helper, ASSERT_EQ leaves only this function,
  // not the calling test.
  void 设等级(int32_t 等级) {
    for (const auto& [k, r] : 资源::单例().主角等级字典)
      if (r->等级 == 等级) p->等级 = r;
    ASSERT_EQ(p->等级->等级, 等级);
  }
};

TEST_F(角色属性测试, 十四行按顺序显示字段的值) {
  p->近战 = 7;
  p->研究 = 3;
  p->生命上限 = 100;
  p->水分上限 = 95;
  打开();
  auto 行们 = 驱动.find("属性列表").children();
  ASSERT_EQ(行们.size(), 14u);
  for (size_t i = 0; i < 行们.size(); ++i) {
    EXPECT_EQ(行们[i]->name(), 玩家属性::属性顺序名称[i]);
    // rfind with position 0 matches only at the start, so this is a prefix check: label and
    // full-width colon, whatever the value.
    EXPECT_EQ(行文本(玩家属性::属性顺序名称[i]).rfind(std::string(玩家属性::属性展示名称[i]) + "：", 0), 0u);
  }
  EXPECT_EQ(行文本("近战"), "近战：7");
  EXPECT_EQ(行文本("研究"), "研究：3");
  EXPECT_EQ(行文本("生命上限"), "生命：100");
  EXPECT_EQ(行文本("水分上限"), "水分：95");
  EXPECT_EQ(驱动.find("属性介绍面板").rect().anchoredPosition.x, 3000) << "the explanation starts hidden";
  驱动.screenshot(截图("character_sheet.png"));
}

TEST_F(角色属性测试, 等级行在满级时显示已满级) {
  struct 例 {
    int32_t 等级;
    int64_t 强化点;
    bool 满级;
  };
  for (const 例& e : {例{1, 5, false}, 例{50, 12, false}, 例{100, 777, true}}) {
    SCOPED_TRACE(e.等级);
    设等级(e.等级);
    p->_强化点 = e.强化点;
    auto* s = 打开();
    // Level 100 should read "等级：100(777/已满级)"; lower levels show the row's own maximum after the
    // slash.
    const std::string 末 = e.满级 ? "已满级" : std::to_string(p->等级->最大强化点);
    EXPECT_EQ(驱动.text("等级"), "等级：" + std::to_string(e.等级) + "(" + std::to_string(e.强化点) + "/" + 末 + ")");
    // Each pass opens a new sheet, so the old one is closed and given a frame to go before the
    // next lookup by name.
    s->关闭();
    驱动.frames(1);
  }
}

TEST_F(角色属性测试, 一个通用点两个分配点只够三次加点) {
  p->通用点 = 1;
  p->分配点 = 2;
  p->近战 = 10;
  const int32_t 生命 = p->生命();
  打开();
  EXPECT_EQ(驱动.text("强化点"), "可分配点：3");
  const auto 存前 = 保存次数();

  // 近战 goes from 10 to 11 on the general point, then to 12 on the first 分配点; 生命上限 takes the
  // second.
  ASSERT_TRUE(加一("近战"));
  EXPECT_EQ(p->通用点, 0) << "general points go first";
  EXPECT_EQ(p->分配点, 2);
  ASSERT_TRUE(加一("近战"));
  ASSERT_TRUE(加一("生命上限"));
  EXPECT_EQ(p->分配点, 0);
  EXPECT_EQ(行文本("近战"), "近战：12");
  EXPECT_EQ(行文本("生命上限"), "生命：101");
  EXPECT_EQ(p->生命(), 生命) << "a raised maximum leaves the stat as it was";
  EXPECT_EQ(驱动.text("强化点"), "可分配点：0");
  驱动.frames(1);
  EXPECT_GT(保存次数(), 存前) << "points spent are saved at once";

  EXPECT_FALSE(加一("近战")) << "no point left: the + buttons are off";
  EXPECT_EQ(p->近战, 12) << "a fourth press has no point to spend";
  EXPECT_EQ(行文本("近战"), "近战：12");
  EXPECT_EQ(驱动.text("强化点"), "可分配点：0");
}

// The box is titled with the row's label and explains it, the four maxima included.
TEST_F(角色属性测试, 点属性名显示介绍) {
  打开();
  auto& 面板 = 驱动.find("属性介绍面板");
  struct 例 {
    const char* 字段;
    const char* 标签;
    std::string 介绍;
  };
  for (const 例& e : {例{"研究", "研究", "升级工作台时降低建材消耗。"}, 例{"社交", "社交", "与npc交易时获得更多优惠。"},
                      例{"饥饿上限", "饥饿", "饥饿的上限。\n每加一点，上限加1，当前饥饿不变。\n饥饿不够时，欠下的会从生命里扣。"},
                      例{"生命上限", "生命", "生命的上限。\n每加一点，上限加1，当前生命不变。\n生命耗尽，游戏就结束了。"}}) {
    SCOPED_TRACE(e.字段);
    ASSERT_TRUE(行(e.字段).find("文本")->get<plat::Button>()->click());
    EXPECT_EQ(驱动.text("属性介绍文本"), e.介绍);
    EXPECT_EQ(驱动.text("介绍标题"), e.标签);
    // The panel is shown and hidden by position: x is 0 when open and 3000 when put away.
    EXPECT_EQ(面板.rect().anchoredPosition.x, 0);
    if (std::string(e.字段) == "研究") 驱动.screenshot(截图("character_sheet_explanation.png"));
    ASSERT_TRUE(驱动.press("属性介绍面板"));
    EXPECT_EQ(面板.rect().anchoredPosition.x, 3000);
  }
}

TEST_F(角色属性测试, 广告给十个通用点并保存) {
  p->通用点 = 2;
  p->分配点 = 1;
  打开();
  const auto 存前 = 保存次数();
  ASSERT_TRUE(驱动.press("分配点增加"));
  驱动.frames(1);
  EXPECT_EQ(p->通用点, 12);
  // The label adds both pools: 2 + 10 general and 1 分配点 make 13.
  EXPECT_EQ(驱动.text("强化点"), "可分配点：13");
  EXPECT_GT(保存次数(), 存前);
}

TEST_F(角色属性测试, 关闭按钮关掉页面) {
  打开();
  ASSERT_TRUE(驱动.press("关闭按钮"));
  驱动.frames(1);
  EXPECT_EQ(驱动.tryFind("玩家属性"), nullptr);
}

}  // namespace
