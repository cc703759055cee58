// The content check: a sound set passes with one summary line; each broken promise is named.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/check.h"
#include "data/context.h"
#include "fixture.h"

namespace {

// Changes only the first occurrence and returns the edited copy, so the caller has to assign the
// result back. If 旧 is not found, the test is marked failed and the text comes back unchanged;
// without that, a reworded fixture would let a case run on an unedited table.
std::string 替换(std::string s, const std::string& 旧, const std::string& 新) {
  auto p = s.find(旧);
  EXPECT_NE(p, std::string::npos) << 旧;
  if (p != std::string::npos) s.replace(p, 旧.size(), 新);
  return s;
}

// Every problem line leads to the spot as a table fault does: file, line when the row exists,
// and the element.
bool 指出元素(const std::string& q) {
  static const std::regex 形(R"(^XML/[^:]+\.xml(:[0-9]+)?: <[^>]+>( 属性 "|: ).*)");
  return std::regex_match(q, 形);
}

TEST(检查数据, 完整的表格通过并给出一行汇总) {
  表格夹具 夹具;
  std::ostringstream out;
  EXPECT_EQ(检查数据(out), 0) << out.str();
  auto s = out.str();
  EXPECT_EQ(s.rfind("data check passed: ", 0), 0u) << s;
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
  EXPECT_NE(s.find(" 8 maps,"), std::string::npos) << s;
  EXPECT_NE(s.find(" 101 player levels,"), std::string::npos) << s;
}

TEST(检查数据, 读取故障打印错误并返回非零) {
  表格夹具 夹具;
  夹具.删除("npc");
  std::ostringstream out;
  EXPECT_NE(检查数据(out), 0);
  EXPECT_NE(out.str().find("XML/npc.xml"), std::string::npos) << out.str();
}

TEST(检查数据, 逐条报出内容问题) {
  表格夹具 夹具;
  auto& t = 夹具.表;
  // Fuel and the level-2 loot are gone.
  t["道具"] = 替换(t["道具"], "<道具 索引=\"704\" 名字=\"材料704\" 重量=\"1\" 价值=\"3\"/>\n", "");
  t["道具"] = 替换(t["道具"], "<道具 索引=\"202\" 名字=\"碎片202\" 强化点=\"5\"/>\n", "");
  // Map 7 is missing; map 0 draws level-3 hordes, has an unknown lord and draws level-5 survivors.
  {
    auto& s = t["据点"];
    const std::string 尾 = "</地图>\n";
    auto p = s.find("<地图 索引=\"7\"");
    s.erase(p, s.find(尾, p) + 尾.size() - p);
    s = 替换(s, "<地图 索引=\"0\" 名字=\"城市0\" 路程=\"0\" 探索度=\"10\" 尸潮等级=\"1-2\"",
             "<地图 索引=\"0\" 名字=\"城市0\" 路程=\"0\" 探索度=\"10\" 尸潮等级=\"1-3\"");
    s = 替换(s, "<领主 怪物索引=\"100\"/>", "<领主 怪物索引=\"555\"/>");
    s = 替换(s, "npc等级=\"1-2\"", "npc等级=\"1-5\"");
  }
  // The weapon bench lacks its starting level, the medicine bench level 5.
  for (const char* 行 : {"<等级 索引=\"600\"", "<等级 索引=\"805\""}) {
    auto& w = t["工作台等级"];
    auto p = w.find(行);
    w.erase(p, w.find('\n', p) + 1 - p);
  }
  // A survivor rule whose value range holds no weapon and no armour.
  t["npc"] = 替换(t["npc"], "</数据>",
                  "<npc 索引=\"2\" 名称=\"乞丐\" 等级=\"3-3\" 价值范围=\"0-20\" 血量=\"10-20\" 移速=\"40\"/>\n</数据>");
  // Levelling stops at 50.
  t["等级"] = 替换(t["等级"], "<等级 索引=\"51\"", "<等级 索引=\"5100\"");
  夹具.写出();

  std::ostringstream out;
  EXPECT_NE(检查数据(out), 0);
  auto s = out.str();
  const char* 应报[] = {
      // A missing row has no line: the element and attribute to add.
      "XML/道具.xml: <道具> 属性 \"索引\": 缺少道具 704（燃油）",
      "XML/道具.xml: <道具> 属性 \"索引\": 缺少道具 202（2级僵尸的掉落）",
      "XML/据点.xml: <地图> 属性 \"索引\": 地图应当正好是索引 0 到 7 的八张",
      "XML/据点.xml:2: <地图> 属性 \"尸潮等级\": 会出现 3 级尸潮，但尸潮分级里没有索引 2",
      "XML/据点.xml:3: <领主> 属性 \"怪物索引\": 领主 555 不在僵尸表里",
      "XML/据点.xml:4: <据点> 属性 \"npc等级\": 会出现 5 级幸存者，但没有 npc 规则覆盖这个等级",
      "XML/家.xml:6: <卡牌> 属性 \"初始等级\": 工作台类型 6 缺少等级 0",
      "XML/家.xml:8: <卡牌> 属性 \"类型\": 工作台类型 8 缺少等级 5，升级时要用到",
      "XML/npc.xml:3: <npc> 属性 \"价值范围\": 价值范围 0-20 里没有伤害大于 0 的武器",
      "XML/npc.xml:3: <npc> 属性 \"价值范围\": 价值范围 0-20 里没有防御大于 0 的防具",
      "XML/等级.xml: <等级> 属性 \"索引\": 缺少索引 51 的等级",
  };
  for (const char* p : 应报) EXPECT_NE(s.find(p), std::string::npos) << "missing \"" << p << "\" in:\n" << s;
  std::istringstream 行(s);
  for (std::string q; std::getline(行, q);) EXPECT_TRUE(指出元素(q)) << q;
  EXPECT_EQ(s.find("data check passed"), std::string::npos);
  // The level-4 survivors are covered neither, but level 3 now is.
  EXPECT_EQ(s.find("会出现 3 级幸存者"), std::string::npos) << s;
}

TEST(检查数据, 分类名不对时指出分类的行) {
  表格夹具 夹具;
  夹具.表["据点"] = 替换(夹具.表["据点"], "<医疗 概率=\"1\"/>", "<装备 概率=\"1\"/>");
  夹具.写出();
  资源::单例().读取表格();
  auto 问题 = 检查内容(资源::单例());
  auto 有 = [&](const std::string& p) {
    for (const auto& q : 问题)
      if (q.find(p) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(有("XML/据点.xml:7: <装备>: 分类 \"装备\" 不是任何道具的类别"));
}

// What the rules draw from the item table, and what a battle needs of weapons and zombies. Each
// case edits the complete set; an empty list means the edit is sound.
TEST(检查数据, 抽取与战斗的承诺) {
  struct 改动 {
    const char* 表;
    std::string 旧, 新;
  };
  struct 用例 {
    const char* 名;
    std::vector<改动> 改;
    std::vector<std::string> 应报;
  };
  const std::string 柜子分类 = "<消耗品 概率=\"0.6\"/>\n    <医疗 概率=\"1\"/>";
  const std::string 药品台3级 =
      "索引=\"803\" 等级=\"3\" 升级=\"13\" 可以使用=\"1\" 制作时间=\"2\" 消耗=\"2\" 最小倍率=\"0\" 最大倍率=\"100\"";
  const std::string 药品台3级窄 =
      "索引=\"803\" 等级=\"3\" 升级=\"13\" 可以使用=\"1\" 制作时间=\"2\" 消耗=\"2\" 最小倍率=\"2\" 最大倍率=\"2\"";
  const std::string 拳头 = "<道具 索引=\"301\" 名字=\"拳头\" 伤害=\"0\" 射程=\"140\" 冷却=\"0.7\" 飞行文字=\"拳\" "
                         "飞行速度=\"1500\"/>";
  const std::string 城市0载具 = "载具价值=\"50-100\" 载具概率=\"0.1\"";
  const 用例 用例表[] = {
      {"柜子的价值范围里没有这一类",
       {{"据点", "物品价值范围=\"0-60\"", "物品价值范围=\"0-20\""}},
       {"XML/据点.xml:5: <卡牌> 属性 \"物品价值范围\": 物品价值范围 0-20 里没有类别 \"医疗\" 的道具，这一类只会搜到道具 0"}},
      {"不升高的概率抽不到",
       {{"据点", 柜子分类, "<消耗品 概率=\"1\"/>\n    <医疗 概率=\"0.6\"/>"}},
       {"XML/据点.xml:7: <医疗> 属性 \"概率\": 分类 \"医疗\" 的概率 0.6 不高于前面的 1，这一类抽不到"}},
      {"概率为 0 的第一类抽不到",
       {{"据点", 柜子分类, "<医疗 概率=\"0\"/>\n    <消耗品 概率=\"1\"/>"}},
       {"XML/据点.xml:6: <医疗> 属性 \"概率\": 分类 \"医疗\" 的概率 0 不大于 0，这一类抽不到"}},
      {"落到消耗品却没有这一类",
       {{"据点", 柜子分类, "<医疗 概率=\"0.7\"/>"}},
       {"XML/据点.xml:5: <卡牌>: 分类的概率最高只到 0.7，抽到更大的数会落到 \"消耗品\"，但这张表没有 \"消耗品\" 这一类"}},
      {"阈值压住的消耗品仍由兜底抽到", {{"据点", 柜子分类, "<医疗 概率=\"0.5\"/>\n    <消耗品 概率=\"0.4\"/>"}}, {}},
      {"兜底的消耗品也要在价值范围里",
       {{"据点", 柜子分类, "<医疗 概率=\"0.5\"/>\n    <消耗品 概率=\"0.4\"/>"},
        {"据点", "物品价值范围=\"0-60\"", "物品价值范围=\"30-30\""}},
       {"<卡牌> 属性 \"物品价值范围\": 物品价值范围 30-30 里没有类别 \"消耗品\" 的道具"}},
      {"载具上限的下端低于最便宜的载具",
       {{"据点", 城市0载具, "载具价值=\"30-100\" 载具概率=\"0.1\""}},
       {"XML/据点.xml:2: <地图> 属性 \"载具价值\": 载具价值 30-100 抽到 30-49 的上限时没有载具可出（最便宜的载具是 820（自行车），价值 "
        "50），那一次就不出载具"}},
      {"载具上限容不下任何载具",
       {{"据点", 城市0载具, "载具价值=\"10-40\" 载具概率=\"0.1\""}},
       {"XML/据点.xml:2: <地图> 属性 \"载具价值\": 载具价值 10-40 容不下任何载具"}},
      {"不出载具的地图不看上限", {{"据点", 城市0载具, "载具价值=\"10-40\" 载具概率=\"0\""}}, {}},
      // Medicine is worth 30 and 80, so the window [2s, 2s] only holds one at skill 15 and 40; the
      // skill goes up to 100 from the starting roll and points plus 2 for each of levels 1-100.
      {"制作窗口有空档",
       {{"工作台等级", 药品台3级, 药品台3级窄}},
       {"XML/工作台等级.xml:58: <等级> 属性 \"最小倍率\"、\"最大倍率\": 类型 8（药品台）等级 3: 医疗 1-14、16-39、41-302 时制作窗口 [医疗×2, 医疗×2] 里没有类别 "
        "\"医疗\" 的道具，只会做出道具 0（医疗最高可到 302）"}},
      {"技能上限随等级表的技能点变化",
       {{"工作台等级", 药品台3级, 药品台3级窄},
        {"等级", "<等级 索引=\"100\" 等级=\"100\" 最大强化点=\"10100\" 可分配点=\"2\"",
         "<等级 索引=\"100\" 等级=\"100\" 最大强化点=\"10100\" 可分配点=\"52\""}},
       {"医疗 1-14、16-39、41-352 时", "（医疗最高可到 352）"}},
      {"远程武器没有射击需求",
       {{"道具", "伤害=\"12\" 射击需求=\"1\"", "伤害=\"12\""}},
       {"XML/道具.xml:32: <道具> 属性 \"射击需求\": 远程武器的射击需求是 0，至少要 1"}},
      {"近战武器有射击需求",
       {{"道具", "近战需求=\"1\"", "近战需求=\"1\" 射击需求=\"2\""}},
       {"XML/道具.xml:31: <道具> 属性 \"射击需求\": 近战武器的射击需求是 2，会被当成远程武器"}},
      {"武器打不出去",
       {{"道具", 拳头, "<道具 索引=\"301\" 名字=\"拳头\" 射程=\"0\" 冷却=\"0\" 飞行速度=\"0\"/>"}},
       {"XML/道具.xml:30: <道具> 属性 \"射程\": 射程 0 不是正数", "XML/道具.xml:30: <道具> 属性 \"飞行速度\": 飞行速度 0 不是正数",
        "XML/道具.xml:30: <道具> 属性 \"冷却\": 冷却 0 不是正数", "XML/道具.xml:30: <道具> 属性 \"飞行文字\": 没有飞行文字"}},
      {"僵尸和最短的武器一样远",
       {{"僵尸", "射程=\"80\"", "射程=\"140\""}},
       {"XML/僵尸.xml:2: <僵尸> 属性 \"射程\": 射程 140 不低于最短的武器射程 140（301 拳头）"}},
      {"僵尸比最短的武器近一点", {{"僵尸", "射程=\"80\"", "射程=\"139\""}}, {}},
      {"射程被封顶的僵尸按 1200 比",
       {{"僵尸", "射程=\"80\"", "射程=\"5000\""}, {"道具", "射程=\"140\"", "射程=\"1300\""},
        {"道具", "射程=\"160\"", "射程=\"1300\""}, {"道具", "射程=\"600\"", "射程=\"1300\""}},
       {}},
  };
  for (const auto& c : 用例表) {
    SCOPED_TRACE(c.名);
    表格夹具 夹具;
    for (const auto& g : c.改) 夹具.表[g.表] = 替换(夹具.表[g.表], g.旧, g.新);
    夹具.写出();
    资源::单例().读取表格();
    auto 问题 = 检查内容(资源::单例());
    std::string 全部;
    for (const auto& q : 问题) {
      全部 += q + "\n";
      EXPECT_TRUE(指出元素(q)) << q;
      EXPECT_EQ(q.find('\n'), std::string::npos) << q;
    }
    if (c.应报.empty()) {
      EXPECT_TRUE(问题.empty()) << 全部;
    }
    for (const auto& p : c.应报) EXPECT_NE(全部.find(p), std::string::npos) << "missing \"" << p << "\" in:\n" << 全部;
  }
}

TEST(检查数据, 没有载具的免费礼包) {
  表格夹具 夹具;
  // The free pack has no vehicle and the pack with vehicle 820 is not free, so neither meets both
  // conditions by itself.
  夹具.表["开局"] = "<数据>\n<礼包 礼包名称=\"基础\" 免费=\"1\">\n<道具 索引=\"3\" 数量=\"1\"/>\n</礼包>\n"
                    "<礼包 礼包名称=\"车\" 免费=\"0\">\n<道具 索引=\"820\" 数量=\"1\"/>\n</礼包>\n</数据>\n";
  夹具.写出();
  资源::单例().读取表格();
  auto 问题 = 检查内容(资源::单例());
  // ASSERT ends the test here if the count is wrong, so 问题[0] is not read from an empty list.
  ASSERT_EQ(问题.size(), 1u);
  EXPECT_NE(问题[0].find("没有含载具的免费礼包"), std::string::npos);
}

}  // namespace
