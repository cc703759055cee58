// How each table is read into its records.

#include <gtest/gtest.h>

#include "data/context.h"
#include "fixture.h"

namespace {

// Each test swaps in its own rows for one table and leaves the rest of the complete set in place,
// so a full load still works. The records live in a singleton, and each load puts new ones in
// place of those from earlier tests.
class 读取 : public ::testing::Test {
 protected:
  // Writes the whole fixture, so a test that needs a second table changed edits 夹具.表 before
  // calling this. Only the loader runs, not the content check, which is why a set with a single
  // map is fine here.
  void 读(const std::string& 表名, const std::string& 内容) {
    夹具.表[表名] = "<数据>\n" + 内容 + "</数据>\n";
    夹具.写出();
    r.读取表格();
  }
  表格夹具 夹具;
  资源& r = 资源::单例();
};

TEST_F(读取, 道具的类别速度属性字典与耐久上限) {
  // Reading the packs looks up item names, and the item table below holds only 0 and 820, so the
  // standard packs are removed first.
  夹具.表["开局"] = "<数据/>";
  读("道具",
     "<消耗品>\n  <道具 索引=\"0\" 名字=\"水\" 水分=\"-5\" 价值=\"5000000000\"/>\n</消耗品>\n"
     "<载具>\n  <道具 名字=\"车\" 速度=\"2.5\" 索引=\"820\" 耐久=\"40\" 冷却=\"0.75\" 油耗=\"3\"/>\n</载具>\n");
  const auto& 水 = *r.道具字典.at(0);
  EXPECT_EQ(水.类别, "消耗品");
  EXPECT_EQ(水.水分, -5);
  EXPECT_EQ(水.价值, 5000000000LL);
  // The index and the name are left out of the attribute map; other attributes keep their text.
  EXPECT_TRUE(*水.属性字典 == (有序字典<std::string, std::string>{{"水分", "-5"}, {"价值", "5000000000"}}));

  const auto& 车 = *r.道具字典.at(820);
  EXPECT_EQ(车.类别, "载具");
  EXPECT_FLOAT_EQ(车._速度, 2.5f);
  EXPECT_FLOAT_EQ(车.冷却, 0.75f);
  // The row has no such attribute: the limit is taken from 耐久.
  EXPECT_EQ(车.耐久上限, 40);
  // Texts as written, in document order, 速度 included.
  有序字典<std::string, std::string> 期望{{"速度", "2.5"}, {"耐久", "40"}, {"冷却", "0.75"}, {"油耗", "3"}};
  EXPECT_TRUE(*车.属性字典 == 期望);
  std::vector<int32_t> 键;
  for (const auto& [k, d] : r.道具字典) 键.push_back(k);
  EXPECT_EQ(键, (std::vector<int32_t>{0, 820}));
}

TEST_F(读取, 地图的领主据点与卡牌规则) {
  读("据点",
     "<地图 索引=\"3\" 名字=\"港口\" 路程=\"40\" 探索度=\"25\" 尸潮等级=\"2-4\" 尸潮概率=\"0.25\" 载具价值=\"10-90\">\n"
     "  <领主 怪物索引=\"101\"/>\n"
     "  <据点 名字=\"医院\" 层数=\"2-3\" npc数量=\"1.5\">\n"
     "    <卡牌 名字=\"药柜\" 类型=\"0\" 个数=\"1-2\">\n"
     "      <医疗 概率=\"0.7\"/>\n      <消耗品 概率=\"1\"/>\n"
     "    </卡牌>\n"
     "    <卡牌 名字=\"病床\" 类型=\"2\" 休息倍率=\"4\">\n"
     "      <随便什么 不是字段=\"x\"/>\n"
     "    </卡牌>\n"
     "  </据点>\n"
     "  <领主 怪物索引=\"102\"/>\n"
     "  <据点 名字=\"码头\"/>\n"
     "</地图>\n");
  const auto& m = *r.地图字典.at(3);
  EXPECT_EQ(m.名字, "港口");
  // Ranges stay as text in the record and are not split while loading.
  EXPECT_EQ(m.尸潮等级, "2-4");
  EXPECT_FLOAT_EQ(m.尸潮概率, 0.25f);
  EXPECT_EQ(m.当前探索度, 0);
  // Lords are gathered in document order even when a 据点 stands between them.
  EXPECT_EQ(m.领主索引列表, (std::vector<int32_t>{101, 102}));
  EXPECT_TRUE(m.已出现领主.empty());
  ASSERT_EQ(m.据点字典.size(), 2u);
  EXPECT_EQ(m.据点字典.front().first, "医院");
  const auto& 医院 = *m.据点字典.at("医院");
  EXPECT_FLOAT_EQ(医院.npc数量, 1.5f);
  const auto& 药柜 = *医院.据点规则字典.at("药柜");
  EXPECT_TRUE(*药柜.道具概率 == (地图据点内卡牌刷新规则::概率表{{"医疗", 0.7f}, {"消耗品", 1.0f}}));
  // Only cabinets read their children.
  const auto& 病床 = *医院.据点规则字典.at("病床");
  EXPECT_EQ(病床.休息倍率, 4);
  // The unknown child with its unknown attribute raises no error, and the table is present but
  // empty, not null.
  EXPECT_TRUE(病床.道具概率->empty());
}

TEST_F(读取, 家取最后一个据点规则) {
  读("家", "<家 名字=\"旧家\"/>\n<家 名字=\"新家\" 层数=\"1-1\">\n  <卡牌 名字=\"床\" 类型=\"2\"/>\n</家>\n");
  ASSERT_TRUE(r.家);
  EXPECT_EQ(r.家->名字, "新家");
  EXPECT_TRUE(r.家->据点规则字典.contains("床"));
}

TEST_F(读取, 开局礼包的免费与介绍) {
  // The pack descriptions are built from item names, so this table has to supply A and B.
  夹具.表["道具"] = "<数据>\n<消耗品>\n<道具 索引=\"1\" 名字=\"A\"/>\n<道具 索引=\"5\" 名字=\"B\"/>\n</消耗品>\n</数据>\n";
  读("开局",
     "<礼包 礼包名称=\"一\" 免费=\"1\">\n  <道具 索引=\"1\" 数量=\"2\"/>\n  <道具 索引=\"5\" 数量=\"1\"/>\n</礼包>\n"
     "<礼包 礼包名称=\"二\" 免费=\"true\">\n  <道具 索引=\"5\" 数量=\"3\"/>\n  <道具 索引=\"1\" 数量=\"1\"/>\n</礼包>\n"
     "<礼包 礼包名称=\"三\"/>\n");
  ASSERT_EQ(r.开局礼包列表.size(), 3u);
  EXPECT_EQ(r.开局礼包列表[0]->名称, "一");
  EXPECT_TRUE(r.开局礼包列表[0]->免费);
  EXPECT_EQ(r.开局礼包列表[0]->礼包物品介绍, "A*2,B*1");
  EXPECT_FALSE(r.开局礼包列表[1]->免费);  // only the text "1" is free
  // The parts follow the order in the document, not the item index: 5 was written before 1.
  EXPECT_EQ(r.开局礼包列表[1]->礼包物品介绍, "B*3,A*1");
  EXPECT_FALSE(r.开局礼包列表[2]->免费);
  EXPECT_EQ(r.开局礼包列表[2]->礼包物品介绍, "");
  EXPECT_FALSE(r.开局礼包列表[0]->已激活);
}

TEST_F(读取, 尸潮僵尸与分级) {
  读("尸潮分级",
     "<尸潮 索引=\"2\" 名字=\"三级\" 绕路=\"6\">\n  <僵尸 僵尸等级=\"3\" 数量=\"2-4\"/>\n  <僵尸 僵尸等级=\"1\" 数量=\"5-9\"/>\n"
     "</尸潮>\n");
  const auto& h = *r.尸潮字典.at(2);
  EXPECT_EQ(h.名字, "三级");
  EXPECT_EQ(h.绕路, 6);
  // Level 3 stays ahead of level 1 as written, and the amounts remain range texts.
  EXPECT_TRUE(h.僵尸等级_僵尸数量_字典 == (有序字典<int32_t, std::string>{{3, "2-4"}, {1, "5-9"}}));

  读("僵尸",
     "<僵尸 索引=\"7\" 等级=\"2\" 血量=\"40\" 飞行速度=\"12.5\"/>\n<僵尸 索引=\"3\" 等级=\"1\" 血量=\"10\"/>\n"
     "<僵尸 索引=\"5\" 等级=\"2\" 血量=\"45\" 血量上限=\"1\"/>\n");
  EXPECT_EQ(r.僵尸字典.at(7)->血量上限, 40);
  // The limit follows 血量 even where the row gives its own 血量上限: the 1 is replaced by 45.
  EXPECT_EQ(r.僵尸字典.at(5)->血量上限, 45);
  EXPECT_FLOAT_EQ(r.僵尸字典.at(7)->飞行速度, 12.5f);
  ASSERT_EQ(r.等级_索引_僵尸.size(), 2u);
  std::vector<int32_t> 二级;
  for (const auto& [k, z] : r.等级_索引_僵尸.at(2)) 二级.push_back(k);
  // Within a level the rows keep document order, so 7 comes before 5.
  EXPECT_EQ(二级, (std::vector<int32_t>{7, 5}));
  EXPECT_EQ(r.等级_索引_僵尸.at(2).at(7), r.僵尸字典.at(7));  // the same rows, not copies
}

TEST_F(读取, 工作台按类型再按等级) {
  读("工作台等级",
     "<工作台 类型=\"6\">\n  <等级 等级=\"1\" 升级=\"20\" 最小倍率=\"2\"/>\n  <等级 等级=\"0\" 豪华套餐=\"0.125\"/>\n"
     "</工作台>\n<工作台 类型=\"4\"/>\n");
  ASSERT_EQ(r.工作台类型_等级_字典.size(), 2u);
  // A bench without levels still gets an entry, with an empty table.
  EXPECT_TRUE(r.工作台类型_等级_字典.at(4).empty());
  const auto& 六 = r.工作台类型_等级_字典.at(6);
  EXPECT_EQ(六.front().first, 1);
  EXPECT_EQ(六.at(1)->升级, 20);
  EXPECT_FLOAT_EQ(六.at(0)->豪华套餐, 0.125f);
  EXPECT_TRUE(六.at(0)->烹饪列表.empty());

  夹具.表["工作台等级"] = "<数据>\n<工作台 类型=\"4\"/>\n<工作台 类型=\"4\"/>\n</数据>\n";
  夹具.写出();
  // Two benches of the same type make the load fail; the second neither replaces the first nor
  // merges with it.
  EXPECT_THROW(r.读取表格(), 表错误);
}

TEST_F(读取, npc与主角等级) {
  读("npc", "<npc 索引=\"4\" 名称=\"医生\" 等级=\"3-8\" 价值范围=\"20-200\" 血量=\"60-90\" 移速=\"-2\"/>\n");
  const auto& n = *r.npc生成规则字典.at(4);
  EXPECT_EQ(n.名称, "医生");
  EXPECT_EQ(n.移速, -2);
  EXPECT_EQ(n.最小等级(), 3);
  EXPECT_EQ(n.最大等级(), 8);
  EXPECT_EQ(n.最小价值(), 20);
  EXPECT_EQ(n.最大价值(), 200);

  读("等级", "<等级 索引=\"0\" 等级=\"1\" 最大强化点=\"9000000000\" 可分配点=\"3\" 四属性增加=\"5\"/>\n");
  // The value is above the 32-bit range, so the field has to be 64 bits wide.
  EXPECT_EQ(r.主角等级字典.at(0)->最大强化点, 9000000000LL);
  EXPECT_EQ(r.主角等级字典.at(0)->四属性增加, 5);
}

}  // namespace
