// The save graph to bytes and back: every value, every sharing, the .NET member layout, and
// the faults of files that are well-formed NRBF but not a save graph.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "game_graphs.h"
#include "graph_edit.h"
#include "save/codec.h"
#include "save/save_report.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/writer.h"
#include "save/records.h"
#include "data/context.h"

namespace {

using nrbf::Value;

std::shared_ptr<存档数据> 往返(const 存档数据& d) { return 解码存档(编码存档(d)); }

// The message of the fault decoding these bytes, "" when they load.
std::string 解码结果(const std::vector<uint8_t>& b) {
  try {
    解码存档(b);
    return "";
  } catch (const nrbf::Error& e) {
    return e.what();
  }
}

std::string 改后结果(const std::shared_ptr<存档数据>& d, const 图改写& x) {
  nrbf::Graph g = nrbf::read(编码存档(*d));
  return 解码结果(nrbf::write(x.执行(g)));
}

const 据点2& 卡牌(const 玩家& p, int32_t 据点, int32_t 层, int32_t 卡) {
  return *p.据点列表.at(据点)->据点内卡牌.at(层).at(卡);
}

TEST(SaveCodec, FixtureComesBackWithEveryValue) {
  auto d = 样例存档();
  auto r = 往返(*d);
  EXPECT_EQ(存档JSON(*r), 存档JSON(*d));
  EXPECT_EQ(存档指纹(*r), 存档指纹(*d));

  // Values the JSON cannot tell apart from their neighbours.
  const auto& 台 = *卡牌(*r->玩家(), 1, 0, 22).工作台;
  EXPECT_TRUE(std::isnan(台.豪华套餐));
  EXPECT_TRUE(std::signbit(台.精品套餐));
  EXPECT_EQ(r->下次可领取每日礼包时间, d->下次可领取每日礼包时间);
  EXPECT_EQ(r->下次可领取每日礼包时间.类型, 日期时间::本地);
  EXPECT_FALSE(r->存档key列表.has_value());
  EXPECT_EQ(r->技能名称(), d->技能名称());
}

TEST(SaveCodec, SharingComesBack) {
  auto r = 往返(*样例存档());
  const 玩家& a = *r->存档字典.at("2024-03-05 09:15:30");
  const 玩家& b = *r->存档字典.at("2023-12-31 11:59:59");
  EXPECT_EQ(a.等级, b.等级);
  EXPECT_EQ(a.遭遇尸潮, a.据点列表.at(4));
  EXPECT_EQ(a.遭遇丧尸.get(), &卡牌(a, 2, 1, 33));
  EXPECT_EQ(a.参战npc.at(12), a.npc列表.at(12));
  // Cabinets read their rule's own category table.
  const auto& 规则 = a.所在地图->据点字典.at("镇上超市")->据点规则字典.at("货架");
  EXPECT_EQ(卡牌(a, 2, 0, 31).道具_概率, 规则->道具概率);
  EXPECT_EQ(卡牌(a, 2, 1, 34).道具_概率, 规则->道具概率);
  const auto& 列 = 卡牌(a, 2, 1, 34).道具字典预处理字典.at("消耗品");
  ASSERT_EQ(列.size(), 2u);
  EXPECT_EQ(列[0], 列[1]);
  EXPECT_EQ(列[0], 卡牌(a, 2, 0, 31).道具字典预处理字典.at("消耗品")[0]);
  // Copies are copies: the backpack's water is not the table row in the cabinet lists.
  EXPECT_NE(a.背包.at(0), 列[0]);
}

TEST(SaveCodec, WorldGraphComesBack) {
  载入游戏数据表();
  auto d = 合成存档({.槽数 = 2, .据点数 = 3, .层数 = 2, .好友数 = 4, .种子 = 7});
  auto r = 往返(*d);
  EXPECT_EQ(存档JSON(*r), 存档JSON(*d));
  EXPECT_EQ(存档指纹(*r), 存档指纹(*d));
}

// A load lets go of the file's values as it builds the records from them: the game's graph
// comes back whole, and so does an object the file leads to from two places, read twice.
TEST(SaveCodec, ValuesLetGoDuringALoadAreNotWantedAgain) {
  载入游戏数据表();
  auto d = 合成存档({.槽数 = 2, .据点数 = 8, .层数 = 3, .好友数 = 6, .种子 = 3});
  const auto bytes = 编码存档(*d);
  auto 交出 = [](const std::vector<uint8_t>& b) { return 解码存档(std::string(b.begin(), b.end())); };
  EXPECT_EQ(存档JSON(*交出(bytes)), 存档JSON(*d));

  // The second slot's backpack on the first one's array of entries.
  nrbf::Graph g = nrbf::read(bytes);
  std::vector<nrbf::Ref> 包;
  std::string 键;
  for (nrbf::Ref r = 0; r < g.object_count(); ++r)
    if (g.object(r).kind == nrbf::ObjectKind::Instance && g.class_of(r).name == "玩家") {
      包.push_back(g.get(r, uint32_t(成员槽(g, r, "背包"))).ref());
      if (键.empty()) 键 = g.text(g.get(r, uint32_t(成员槽(g, r, "开档时间"))).ref());
    }
  ASSERT_EQ(包.size(), 2u);
  for (const char* m : {"KeyValuePairs", "HashSize"}) {
    auto k = uint32_t(成员槽(g, 包[0], m));
    g.set(包[1], k, g.get(包[0], k));
  }
  auto r = 交出(nrbf::write(g));
  const auto& 原 = d->存档字典.at(键)->背包;
  ASSERT_FALSE(原.empty());
  for (const auto& [名, p] : r->存档字典) {
    SCOPED_TRACE(名);
    ASSERT_EQ(p->背包.size(), 原.size());
    for (const auto& [v, 件] : 原) {
      const auto& 读回 = p->背包.at(v);
      ASSERT_TRUE(读回);
      EXPECT_EQ(读回->名字, 件->名字);
      EXPECT_EQ(读回->数量, 件->数量);
      EXPECT_EQ(*读回->属性字典, *件->属性字典);
    }
  }
}

TEST(SaveCodec, SameGraphSameBytes) {
  auto d = 样例存档();
  存档编码器 e;
  std::vector<uint8_t> a, b;
  e.编码(*d, a);
  e.编码(*d, b);  // the second save reuses every table of the first
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, 编码存档(*d));
}

// The encoder writes records straight to bytes; the general writer, given what a reader makes
// of those bytes, must lay out the very same file: the same records, ids and order, over
// graphs with every member kind (nulls, shared records, empty lists and maps, pairs).
TEST(SaveCodec, BytesAreWhatTheGeneralWriterLaysOut) {
  载入游戏数据表();
  const nrbf::WriteOptions 同样{.share_equal_strings = false, .inline_first_use = true};
  for (const auto& d : {样例存档(), 合成存档({.槽数 = 2, .据点数 = 3, .层数 = 2, .好友数 = 4, .种子 = 7}),
                        std::make_shared<存档数据>()}) {
    const auto 字节 = 编码存档(*d);
    EXPECT_EQ(nrbf::write(nrbf::read(字节), 同样), 字节);
  }
}

// Each record class is described once with its fields in declaration order and the member
// types .NET declares for them.
TEST(SaveCodec, ClassRecordsHaveTheGameLayout) {
  载入游戏数据表();
  nrbf::Graph g = nrbf::read(编码存档(*合成存档({.槽数 = 1, .据点数 = 2, .层数 = 1, .好友数 = 2})));
  std::set<std::string> 见;
  遍历存档记录([&]<class R>() {
    for (std::size_t c = 0; c < g.class_count(); ++c) {
      const auto& info = g.class_info(nrbf::ClassId(c));
      if (info.name != 记录类名<R>) continue;
      见.insert(info.name);
      std::vector<std::string> 名, 期望;
      for (const auto& m : info.members) 名.push_back(m.name);
      遍历字段定义<R>([&](const auto& f) { 期望.emplace_back(f.名称); });
      EXPECT_EQ(名, 期望) << info.name;
      EXPECT_EQ(g.library_name(info.library), 存档程序集);
    }
  });
  EXPECT_EQ(见.size(), 存档记录数);

  // System arguments bare, record arguments with the game's library name.
  const std::string lib = std::string(存档程序集);
  struct 例 {
    const char* 类;
    const char* 成员;
    nrbf::BinaryType 形;
    nrbf::PrimitiveType 基本 = nrbf::PrimitiveType::Null;
    std::string 名 = {};
  };
  using B = nrbf::BinaryType;
  using P = nrbf::PrimitiveType;
  const std::vector<例> 例表 = {
      {"道具", "价值", B::Primitive, P::Int64},
      {"道具", "_速度", B::Primitive, P::Single},
      {"道具", "名字", B::String},
      {"道具", "属性字典", B::SystemClass, P::Null, "System.Collections.Generic.Dictionary`2[System.String,System.String]"},
      {"玩家", "等级", B::Class, P::Null, "主角等级"},
      {"玩家", "初始地图", B::Primitive, P::Boolean},
      {"玩家", "生长据点", B::SystemClass, P::Null,
       "System.Collections.Generic.Dictionary`2[System.Int32,System.ValueTuple`2[System.Int32,System.Int32]]"},
      {"玩家", "礼包列表", B::SystemClass, P::Null, "System.Collections.Generic.List`1[System.String]"},
      {"据点", "僵尸列表", B::SystemClass, P::Null, "System.Collections.Generic.List`1[[僵尸, " + lib + "]]"},
      {"据点", "据点内卡牌", B::SystemClass, P::Null,
       "System.Collections.Generic.Dictionary`2[System.Int32,System.Collections.Generic.Dictionary`2[System.Int32,[据点2, " +
           lib + "]]]"},
      {"存档数据", "下次可领取每日礼包时间", B::Primitive, P::DateTime},
      {"存档数据", "属性名称", B::StringArray},
      {"存档数据", "存档key列表", B::SystemClass, P::Null, "System.Collections.Generic.List`1[System.String]"},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(std::string(e.类) + "." + e.成员);
    nrbf::Ref r = 首个实例(g, e.类);
    ASSERT_NE(r, nrbf::kNoRef);
    const auto& info = g.class_of(r);
    int k = info.find(e.成员);
    ASSERT_GE(k, 0);
    const auto& t = info.members[std::size_t(k)].type;
    EXPECT_EQ(t.binary, e.形);
    EXPECT_EQ(t.primitive, e.基本);
    EXPECT_EQ(t.name, e.名);
  }
}

// Equal texts are one string object, and every item copy of one table row shares one
// attribute map: the bulk of a late-game file.
TEST(SaveCodec, TextsAndAttributeMapsAreWrittenOnce) {
  载入游戏数据表();
  auto d = 合成存档({.槽数 = 1, .据点数 = 3, .层数 = 2, .好友数 = 3});
  nrbf::Graph g = nrbf::read(编码存档(*d));
  std::set<std::string_view> 文本;
  std::size_t 串数 = 0, 属性表数 = 0, 道具数 = 0;
  for (nrbf::Ref r = 0; r < g.object_count(); ++r) {
    const auto& o = g.object(r);
    if (o.kind == nrbf::ObjectKind::String) {
      ++串数;
      文本.insert(g.text(r));
    } else if (o.kind == nrbf::ObjectKind::Instance) {
      if (g.class_of(r).name == "道具") ++道具数;
      if (g.class_of(r).name.starts_with("System.Collections.Generic.Dictionary`2[[System.String") &&
          g.class_of(r).name.find("],[System.String") != std::string::npos)
        ++属性表数;
    }
  }
  EXPECT_EQ(串数, 文本.size());
  EXPECT_GT(道具数, 1000u);
  EXPECT_LE(属性表数, 资源::单例().道具字典.size() + 1);

  // A copy whose map was changed keeps its own.
  auto 改 = 往返(*d);
  auto& 背包 = 改->玩家()->背包;
  背包.at(0)->加属性("备注", "改过");
  auto r = 往返(*改);
  EXPECT_EQ(r->玩家()->背包.at(0)->属性字典->at("备注"), "改过");
  EXPECT_FALSE(r->玩家()->背包.at(1)->属性字典->contains("备注"));
}

// Files that are NRBF but not what the game wrote: each names the fault, none loads.
TEST(SaveCodec, WrongLayoutsAreRefused) {
  auto d = 样例存档();
  struct 例 {
    const char* 名;
    图改写 改;
    const char* 消息;
  };
  auto 删成员 = [](std::string 类, std::string 成员) {
    图改写 x;
    auto 位置 = std::make_shared<int>(-1);
    x.改类 = [=](nrbf::ClassInfo& c) {
      if (c.name != 类) return;
      *位置 = c.find(成员);
      c.members.erase(c.members.begin() + *位置);
    };
    x.改值 = [=](const nrbf::Graph& g, nrbf::Ref r, std::vector<Value>& v) {
      if (成员槽(g, r, 成员) >= 0 && g.class_of(r).name == 类) v.erase(v.begin() + *位置);
    };
    return x;
  };
  auto 加成员 = [](std::string 类) {
    图改写 x;
    x.改类 = [=](nrbf::ClassInfo& c) {
      if (c.name == 类) c.members.push_back({"新字段", nrbf::TypeInfo::of(nrbf::PrimitiveType::Int32)});
    };
    x.改值 = [=](const nrbf::Graph& g, nrbf::Ref r, std::vector<Value>& v) {
      if (g.object(r).kind == nrbf::ObjectKind::Instance && g.class_of(r).name == 类) v.push_back(Value::int32(1));
    };
    return x;
  };
  auto 换值 = [](std::string 类, std::string 成员, std::function<Value(const nrbf::Graph&)> 新值,
                 std::optional<nrbf::TypeInfo> 新类型 = {}) {
    图改写 x;
    x.改类 = [=](nrbf::ClassInfo& c) {
      if (c.name == 类 && 新类型) c.members[std::size_t(c.find(成员))].type = *新类型;
    };
    x.改值 = [=](const nrbf::Graph& g, nrbf::Ref r, std::vector<Value>& v) {
      int k = 成员槽(g, r, 成员);
      if (k >= 0 && g.class_of(r).name == 类) v[std::size_t(k)] = 新值(g);
    };
    return x;
  };
  auto 对象 = [](const char* 类) {
    return [=](const nrbf::Graph& g) { return Value::object(首个实例(g, 类)); };
  };
  const std::vector<例> 例表 = {
      {"missing field", 删成员("僵尸", "射程"), "'射程' of object"},
      {"unknown field", 加成员("npc"), "has 17 members, the game's record 16"},
      {"long for int", 换值("道具", "数量", [](const nrbf::Graph&) { return Value::int64(1); },
                            nrbf::TypeInfo::of(nrbf::PrimitiveType::Int64)),
       "expected Int32, found a Int64"},
      {"number for text", 换值("道具", "名字", [](const nrbf::Graph&) { return Value::int32(1); }, nrbf::TypeInfo::object()),
       "expected an object, found a Int32"},
      {"item for level", 换值("玩家", "等级", 对象("道具"), nrbf::TypeInfo::object()), "expected a 主角等级, found object"},
      {"text for record", 换值("玩家", "载具", 对象("主角等级"), nrbf::TypeInfo::object()), "expected a 道具, found object"},
      {"record for map", 换值("据点2", "道具_概率", 对象("道具"), nrbf::TypeInfo::object()), "is not a System.Collections"},
      {"record for list", 换值("据点", "僵尸列表", 对象("僵尸"), nrbf::TypeInfo::object()), "is not a System.Collections"},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.名);
    std::string m = 改后结果(d, e.改);
    EXPECT_NE(m.find(e.消息), std::string::npos) << m;
  }
}

TEST(SaveCodec, NullTextsAndMapsReadAsEmpty) {
  auto d = 样例存档();
  图改写 x;
  x.改值 = [](const nrbf::Graph& g, nrbf::Ref r, std::vector<Value>& v) {
    for (const char* m : {"名字", "属性字典", "道具_概率", "礼包列表"})
      if (int k = 成员槽(g, r, m); k >= 0) v[std::size_t(k)] = Value::null();
  };
  auto r = 解码存档(nrbf::write(x.执行(nrbf::read(编码存档(*d)))));
  const 玩家& a = *r->玩家();
  EXPECT_EQ(a.背包.at(0)->名字, "");
  EXPECT_TRUE(a.背包.at(0)->属性字典->empty());
  EXPECT_TRUE(a.礼包列表.empty());
  ASSERT_TRUE(卡牌(a, 2, 0, 31).道具_概率);
  EXPECT_TRUE(卡牌(a, 2, 0, 31).道具_概率->empty());
}

TEST(SaveCodec, ForeignClassesAndRootsAreRefused) {
  auto d = 样例存档();
  图改写 改名;
  改名.改类 = [](nrbf::ClassInfo& c) {
    if (c.name == "僵尸") c.name = "System.Diagnostics.Process";
  };
  EXPECT_NE(改后结果(d, 改名).find("is not accepted"), std::string::npos);

  nrbf::Graph g = nrbf::read(编码存档(*d));
  g.set_root(首个实例(g, "玩家"));
  std::string m = 解码结果(nrbf::write(g));
  EXPECT_NE(m.find("expected a 存档数据"), std::string::npos) << m;
}

// A text held by many records is copied into each: the copies are bounded by the file size.
TEST(SaveCodec, SharedCopiesCannotBlowUp) {
  nrbf::Graph g = nrbf::read(编码存档(*样例存档()));
  nrbf::Ref 长 = nrbf::kNoRef;
  for (nrbf::Ref r = 0; r < g.object_count() && 长 == nrbf::kNoRef; ++r)
    if (g.object(r).kind == nrbf::ObjectKind::String) 长 = r;
  图改写 x;
  x.改文本 = [&](nrbf::Ref r, std::string_view t) { return r == 长 ? std::string(2 << 20, 'x') : std::string(t); };
  // Every text but the map keys, which must stay distinct.
  x.改值 = [&](const nrbf::Graph& o, nrbf::Ref r, std::vector<Value>& v) {
    int 键 = 成员槽(o, r, "key");
    for (std::size_t i = 0; i < v.size(); ++i)
      if (int(i) != 键 && v[i].is_object() && o.object(v[i].ref()).kind == nrbf::ObjectKind::String)
        v[i] = Value::object(长);
  };
  auto bytes = nrbf::write(x.执行(g));
  std::string m = 解码结果(bytes);
  EXPECT_NE(m.find("would grow past"), std::string::npos) << "file of " << bytes.size() << " bytes: " << m;
}

TEST(SaveCodec, EveryTruncationIsAnError) {
  const auto full = 编码存档(*样例存档());
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
    EXPECT_NE(解码结果(cut), "") << "cut to " << n;
  }
}

// One wrong byte anywhere either still loads or is an Error; never a crash or another fault.
TEST(SaveCodec, EveryCorruptedByteIsHandled) {
  const auto full = 编码存档(*样例存档());
  std::size_t 载入 = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    auto bad = full;
    const uint8_t 换[] = {uint8_t(full[i] ^ 0x01), uint8_t(full[i] ^ 0x80), 0xFF};
    bad[i] = 换[i % 3];
    try {
      解码存档(bad);
      ++载入;
    } catch (const nrbf::Error&) {
    }
  }
  EXPECT_GT(载入, 0u);  // flipped bits inside numbers and texts are still a save graph
}

}  // namespace
