#pragma once
// The C++ twins of the peer's samples (peer/Samples.cs), mapped onto nrbf graphs the way a
// save layer maps its records: the same values, the same field order, the same sharing.

#include "save/nrbf/graph.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using 文本 = std::optional<std::string>;
using 文本组 = std::optional<std::vector<文本>>;

struct 物品 {
  std::int32_t 数量 = 0;
  std::int64_t 编号 = 0;
  float 重量 = 0;
  bool 可用 = false;
  std::uint64_t 时间 = 0;  // DateTime bits: ticks and kind
  文本 名称;
  文本组 标签;
};
using 物品指针 = std::shared_ptr<物品>;

struct 样本 {
  std::int32_t 整数 = 0;
  std::int64_t 长整数 = 0;
  float 单精度 = 0;
  bool 真假 = false;
  std::uint64_t 日期 = 0;
  std::uint64_t 最小日期 = 0;
  文本 文本值;  // field 文本
  文本 空文本;
  文本组 文本数组;
  std::vector<物品指针> 物品列表;
  std::vector<std::string> 名字列表;
  std::vector<std::int32_t> 数字列表;
  std::vector<物品指针> 空列表;
  std::vector<std::pair<std::int32_t, 物品指针>> 物品字典;
  std::vector<std::pair<std::string, std::int32_t>> 计数;
  std::vector<std::pair<std::int32_t, 物品指针>> 空字典;
  std::pair<std::int32_t, std::int32_t> 坐标;
  std::vector<std::pair<std::string, std::pair<std::int32_t, std::int32_t>>> 位置;
  物品指针 共享;
  物品指针 空物品;
};

样本 build_样本();
std::vector<物品指针> build_批量();

// library: the name written into BinaryLibrary.
nrbf::Graph to_graph(const 样本& s, std::string_view library);
nrbf::Graph to_graph(const std::vector<物品指针>& bulk, std::string_view library);
// Throw nrbf::Error when the graph does not have the sample's layout.
样本 样本_from(const nrbf::Graph& g);
std::vector<物品指针> 批量_from(const nrbf::Graph& g);

// Every value on its own line; a shared object is printed once and referred to by number
// afterwards, so equal dumps mean equal values and equal sharing.
std::string dump(const 样本& s);
std::string dump(const std::vector<物品指针>& bulk);

// The classes the samples use, for ReadOptions::accept_class.
bool sample_class(std::string_view name);
