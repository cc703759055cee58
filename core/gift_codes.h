#pragma once
// The gift codes of the build: config.xml's list <礼包码>, one <码> per code with the SHA-256
// of the code (hourfall-giftcode prints it) and what it grants:
//
//   <礼包码>
//     <码 摘要="<64 hex digits>" 种类="道具" 道具="705" 数量="500"/>
//   </礼包码>
//
// Only digests ship, so the files that go out with the game do not give the codes away. What a
// kind grants is the world's business (world/gifts.h); here a typed code is matched to its entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct 礼包码条目 {
  std::string 摘要;  // lowercase hex
  std::string 种类;
  int32_t 道具 = 0;
  int32_t 数量 = 1;
  std::string 来源;  // "<file>:<line>"
};

struct 礼包码表 {
  std::vector<礼包码条目> 条目;
  // Entries left out, each with its place and what is wrong (a digest that is not 64 hex
  // digits, a repeated digest, a number that is not one, no kind).
  std::vector<std::string> 问题;

  static 礼包码表 读取();
  // The entry of the code exactly as typed (no trimming, case counts), or nullptr.
  const 礼包码条目* 查找(std::string_view 码) const;
};
