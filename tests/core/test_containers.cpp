#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/deep_copy.h"
#include "core/ordered_map.h"

namespace {

TEST(有序字典, 插入次序与删除) {
  有序字典<int, std::string> m;
  m.insert(30, "c");
  m.insert(10, "a");
  m[20] = "b";
  EXPECT_FALSE(m.insert(10, "x").second);  // existing key keeps place and value
  EXPECT_EQ(m.at(10), "a");
  m.insert_or_assign(30, "C");
  std::vector<int> keys;
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{30, 10, 20}));
  EXPECT_EQ(m.rbegin()->first, 20);  // last inserted first
  EXPECT_EQ(m.erase(10), 1u);
  EXPECT_EQ(m.erase(10), 0u);
  keys.clear();
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{30, 20}));
  EXPECT_EQ(m.at(30), "C");
  EXPECT_THROW(m.at(99), std::out_of_range);
  EXPECT_FALSE(m.contains(10));
  m.insert(10, "again");  // re-inserted keys go to the end
  EXPECT_EQ(m.back().first, 10);
}

TEST(有序字典, 删除中遍历与拷贝独立) {
  有序字典<int, int> m;
  for (int i = 0; i < 6; ++i) m.insert(i, i * i);
  for (auto it = m.begin(); it != m.end();) it = it->first % 2 ? m.erase(it) : std::next(it);
  EXPECT_EQ(m.size(), 3u);
  auto copy = m;
  copy[0] = 100;
  copy.erase(2);
  EXPECT_EQ(m.at(0), 0);
  EXPECT_TRUE(m.contains(2));
  EXPECT_EQ(copy.find(4)->second, 16);  // index of the copy points into the copy
  有序字典<int, int> 同{{0, 0}, {2, 4}, {4, 16}}, 乱序{{2, 4}, {0, 0}, {4, 16}};
  EXPECT_EQ(m, 同);
  EXPECT_NE(m, 乱序);  // order is part of the value
  有序字典<int, int> 旧{{9, 9}};
  旧 = 乱序;  // assignment replaces the whole content, order and lookups with it
  EXPECT_EQ(旧, 乱序);
  EXPECT_FALSE(旧.contains(9));
  EXPECT_EQ(旧.at(4), 16);
}

// A tiny record graph: items shared between a list and a map, and a back reference.
struct 物 {
  std::string 名;
  int 数量 = 0;
};
struct 箱 {
  std::vector<std::shared_ptr<物>> 列表;
  有序字典<int, std::shared_ptr<物>> 字典;
  std::map<std::string, std::vector<std::shared_ptr<物>>> 分类;
  std::shared_ptr<箱> 自己;
  std::shared_ptr<物> 空;
};
void 深拷贝成员(箱& b, 拷贝上下文& c) {
  c.重指(b.列表);
  c.重指(b.字典);
  c.重指(b.分类);
  c.重指(b.自己);
  c.重指(b.空);
}

TEST(深拷贝, 保持共享且与原件独立) {
  auto 刀 = std::make_shared<物>(物{"刀", 1});
  auto 枪 = std::make_shared<物>(物{"枪", 2});
  auto src = std::make_shared<箱>();
  src->列表 = {刀, 枪, 刀};
  src->字典.insert(7, 枪);
  src->分类["武器"] = {刀};
  src->自己 = src;

  auto copy = 深拷贝(src);
  ASSERT_NE(copy, src);
  EXPECT_EQ(copy->列表[0], copy->列表[2]);          // shared in the source, shared in the copy
  EXPECT_EQ(copy->字典.at(7), copy->列表[1]);
  EXPECT_EQ(copy->分类["武器"][0], copy->列表[0]);
  EXPECT_EQ(copy->自己, copy);                       // cycle kept
  EXPECT_EQ(copy->空, nullptr);
  EXPECT_NE(copy->列表[0], 刀);

  copy->列表[0]->数量 = 50;
  copy->列表.push_back(枪);
  EXPECT_EQ(刀->数量, 1);
  EXPECT_EQ(src->列表.size(), 3u);
  src->自己.reset();  // break the test's own cycle
  copy->自己.reset();
}

TEST(深拷贝, 无钩子的类型按值拷贝) {
  auto a = std::make_shared<物>(物{"水", 3});
  auto b = 深拷贝(a);
  b->数量 = 9;
  EXPECT_EQ(a->数量, 3);
  EXPECT_EQ(b->名, "水");
  EXPECT_EQ(深拷贝(std::shared_ptr<物>{}), nullptr);
}

}  // namespace
