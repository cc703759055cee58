#pragma once
// A plain scripted life: explore from the list, search the buildings floor by floor, keep the
// home fixtures running, sleep, eat and drink from the backpack, befriend survivors with gifts
// when it can spare the goods (and keep them with the roster's advert), bypass hordes, take
// better vehicles, and drive on once the city has nothing left: to the next open city, or to a
// fresh copy of the same one. It never fights: floors behind zombies stay shut
// and an alerted search makes it leave the building.

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "world/player.h"

// A new game as the simulator starts it: twenty unspent points, the ten skills rolled in
// [0, 50] as fresh save data rolls them, and the free starting packs.
void 模拟开局(玩家& p);

class 模拟人生 {
 public:
  explicit 模拟人生(玩家& p) : p_(p) {}

  // One line per step on stderr: the hour, the stats and what was done.
  bool 详细 = false;

  // Lives until at least 小时 game hours have passed (a step is never cut short, so the last
  // may pass beyond), or for 最多步 steps. Says how many steps ended within 小时, and when the
  // last of them did: a replay of the same seed stops there and rests the hours left.
  struct 进度 {
    int64_t 步数 = 0;
    int32_t 时间 = 0;
  };
  进度 活到(int32_t 小时, int64_t 最多步 = std::numeric_limits<int64_t>::max());

  int32_t 复活次数() const { return 复活_; }
  int32_t 空投次数() const { return 空投_; }
  int32_t 好感广告次数() const { return 好感广告_; }

 private:
  void 一步();
  void 记(const char* 做了) const;
  void 照顾身体();
  void 分配强化点();
  void 看好友();
  bool 吃喝(int32_t (玩家::*读)() const, int32_t 上限, int32_t 道具::*效果);
  void 治疗();
  void 减负();

  void 在据点列表();
  void 在据点内();
  void 远行();
  void 回家休整();

  // Floors from the ground down to the last one before a zombie floor.
  int32_t 可达层数(const 据点& j) const;
  bool 值得去(const 据点& j) const;
  bool 楼层有事可做(const 据点& j, int32_t 层) const;
  bool 能结交(const npc& n) const;
  bool 尝试结交(const std::shared_ptr<据点2>& 卡牌);
  // Goods the player can give away this step: (item key, units), by falling unit value.
  void 盘点();
  // The gift that lifts the survivor to friendship, or nothing when the spare goods fall short.
  std::optional<std::vector<std::pair<int32_t, int32_t>>> 礼物清单(const npc& n) const;

  玩家& p_;
  std::unordered_map<int32_t, int32_t> 惊动次数_;
  int32_t 复活_ = 0;
  int32_t 空投_ = 0;
  int32_t 好感广告_ = 0;
  struct 看好友记录 {
    bool 看过 = false;
    int32_t 时间 = 0;    // the hour of the last look
    int32_t 倒计时 = 0;  // the daily countdown then
    int32_t 最低 = 0;    // the lowest affection then
    std::size_t 人数 = 0;
    int32_t 末位 = 0;    // the last friend's key then
  };
  看好友记录 上次看好友_;
  int32_t 技能轮换_ = 0;
  std::vector<std::pair<int32_t, int32_t>> 可送_;
  float 可送总值_ = 0;
};
