// The content check: a sound set passes with one summary line; each broken promise is named.

#include <gtest/gtest.h>

#include <sstream>

#include "data/check.h"
#include "data/context.h"
#include "fixture.h"

namespace {

std::string 替换(std::string s, const std::string& 旧, const std::string& 新) {
  auto p = s.find(旧);
  EXPECT_NE(p, std::string::npos) << 旧;
  if (p != std::string::npos) s.replace(p, 旧.size(), 新);
  return s;
}

TEST(检查数据, 完整的表格通过并给出一行汇总) {
  表格夹具 夹具;
  std::ostringstream out;
  EXPECT_EQ(检查数据(out), 0) << out.str();
  auto s = out.str();
  EXPECT_EQ(s.rfind("数据检查通过", 0), 0u) << s;
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
  EXPECT_NE(s.find("地图 8"), std::string::npos) << s;
  EXPECT_NE(s.find("主角等级 101"), std::string::npos) << s;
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
  // The weapon bench starts at a level its kind lacks; a card rule of a kind no rule may make.
  t["家"] = 替换(t["家"], "<卡牌 名字=\"设施6\" 类型=\"6\" 出现概率=\"1\" 初始等级=\"0\"/>",
                 "<卡牌 名字=\"设施6\" 类型=\"6\" 出现概率=\"1\" 初始等级=\"11\"/>");
  t["家"] = 替换(t["家"], "<卡牌 名字=\"床\"", "<卡牌 名字=\"幸存者\" 类型=\"3\"/>\n<卡牌 名字=\"床\"");
  t["工作台等级"] = 替换(t["工作台等级"], "<等级 索引=\"805\" 等级=\"5\"", "<等级 索引=\"805\" 等级=\"55\"");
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
      "缺少道具 704（燃油）",
      "缺少道具 202（2级僵尸的掉落）",
      "地图应当正好是索引 0 到 7 的八张",
      "地图 0（城市0）: 会出现 3 级尸潮，但尸潮分级里没有索引 2",
      "地图 0（城市0）: 领主 555 不在僵尸表里",
      "会出现 5 级幸存者，但没有 npc 规则覆盖这个等级",
      "家/设施6: 工作台类型 6 缺少等级 11",
      "家/幸存者: 类型 3 不能由卡牌规则生成",
      "工作台类型 8 缺少等级 5",
      "npc规则 2（乞丐）: 价值范围 0-20 里没有伤害大于 0 的武器",
      "npc规则 2（乞丐）: 价值范围 0-20 里没有防御大于 0 的防具",
      "等级.xml: 缺少索引 51 的等级",
  };
  for (const char* p : 应报) EXPECT_NE(s.find(p), std::string::npos) << "missing \"" << p << "\" in:\n" << s;
  EXPECT_EQ(s.find("数据检查通过"), std::string::npos);
  // The level-4 survivors are covered neither, but level 3 now is.
  EXPECT_EQ(s.find("会出现 3 级幸存者"), std::string::npos) << s;
}

TEST(检查数据, 范围文本与分类名不对时指出字段) {
  表格夹具 夹具;
  夹具.表["家"] = 替换(夹具.表["家"], "层数=\"1-1\"", "层数=\"3\"");
  夹具.表["尸潮分级"] = 替换(夹具.表["尸潮分级"], "数量=\"1-2\"", "数量=\"5-2\"");
  夹具.表["据点"] = 替换(夹具.表["据点"], "<医疗 概率=\"1\"/>", "<装备 概率=\"1\"/>");
  夹具.写出();
  资源::单例().读取表格();
  auto 问题 = 检查内容(资源::单例());
  auto 有 = [&](const std::string& p) {
    for (const auto& q : 问题)
      if (q.find(p) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(有("家.xml: 家: 层数 \"3\" 不是范围 a-b"));
  EXPECT_TRUE(有("尸潮 1（大尸潮）: 数量 \"5-2\" 的下限大于上限"));
  EXPECT_TRUE(有("地图 0（城市0）/超市/柜子: 分类 \"装备\" 不是任何道具的类别"));
}

TEST(检查数据, 没有载具的免费礼包) {
  表格夹具 夹具;
  夹具.表["开局"] = "<数据>\n<礼包 礼包名称=\"基础\" 免费=\"1\">\n<道具 索引=\"3\" 数量=\"1\"/>\n</礼包>\n"
                    "<礼包 礼包名称=\"车\" 免费=\"0\">\n<道具 索引=\"820\" 数量=\"1\"/>\n</礼包>\n</数据>\n";
  夹具.写出();
  资源::单例().读取表格();
  auto 问题 = 检查内容(资源::单例());
  ASSERT_EQ(问题.size(), 1u);
  EXPECT_NE(问题[0].find("没有含载具的免费礼包"), std::string::npos);
}

}  // namespace
