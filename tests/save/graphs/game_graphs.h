#pragma once
// Save graphs for the save tests and benchmarks.
//
// 样例存档: a small hand-made graph that touches every record class, every member kind and
// every kind of sharing; the C# peer (game_peer/Fixture.cs) builds the same graph field by
// field, so either side can check the other's file against its own.
//
// 合成存档: a graph made by the world rules from the shipped tables: slots × buildings of a
// fixed number of floors, one survivor with full goods per floor, friends and a party.

#include <cstdint>
#include <memory>

#include "world/save_data.h"

std::shared_ptr<存档数据> 样例存档();

// Reads the shipped tables into 资源 (once per process) and seeds the random source.
void 载入游戏数据表();

struct 合成参数 {
  int 槽数 = 1;
  int 据点数 = 8;
  int 层数 = 5;
  int 好友数 = 10;
  uint64_t 种子 = 1;
};
// Needs 载入游戏数据表().
std::shared_ptr<存档数据> 合成存档(const 合成参数& a);
