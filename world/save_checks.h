#pragma once
// The promises between the records of a loaded save that the rules take for granted: the
// backpack holds every table item, keys name what they point at, a survivor has a level. A file
// written by another tool can break them and still read; left so, the first lookup of a missing
// key throws mid-frame and leaves an empty screen. What has one obvious mend is mended (a
// dangling reference dropped, a missing item put back at zero); a slot that cannot be played is
// taken out of the game in play (the store keeps the file). Every change is said in the
// player's words.

#include <string>
#include <vector>

#include "world/save_data.h"

struct 存档约定结果 {
  std::vector<std::string> 说明;        // for the front page's report
  std::vector<std::string> 拒绝的存档;  // keys of slots taken out
  bool 有改动() const { return !说明.empty(); }
};

// Needs the tables (资源) loaded.
存档约定结果 检查存档约定(存档数据& cd);
