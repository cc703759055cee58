#pragma once
// 存档数据: the root of the save file. Every slot (a 玩家 under its 开档时间), the running weight
// that orders the slot list, the new-game screen's state and the daily gift's clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"
#include "data/starter_pack.h"
#include "platform/base/clock.h"
#include "world/player.h"

// A .NET DateTime: the local clock's ticks plus the kind bits the file carries with them, so a
// date read from a file is written back with the bits it came with.
struct 日期时间 {
  enum 种类 : uint8_t { 未指定 = 0, 世界时 = 1, 本地 = 2 };

  plat::DateTime 时刻;  // DateTime.MinValue is 0 ticks
  种类 类型 = 未指定;

  // A moment of the local clock (what DateTime.Now gives).
  static 日期时间 本地时刻(plat::DateTime t) { return {t, 本地}; }
  friend bool operator==(const 日期时间&, const 日期时间&) = default;
};

// A .NET string[] (a List<string> is a different thing in the file).
struct 字符串数组 {
  std::vector<std::string> 项;
  friend bool operator==(const 字符串数组&, const 字符串数组&) = default;
};

struct 存档数据 {
  int32_t 存档权重 = 0;                   // the next weight to hand out
  std::optional<std::string> 存档索引;    // key of the current slot; none in a new graph
  有序字典<std::string, std::shared_ptr<::玩家>> 存档字典;
  std::optional<std::vector<std::string>> 存档key列表;  // never created, never used
  bool 每日礼包可领取 = true;
  日期时间 下次可领取每日礼包时间;
  int32_t 通用点 = 0;
  int32_t 基础通用点 = 0;
  int32_t 广告通用点 = 0;
  std::vector<std::shared_ptr<开局礼包>> 开局礼包列表;

 private:
  字符串数组 属性名称{{"近战", "探索", "烹饪", "手工", "社交", "射击", "后勤", "医疗", "驾驶", "研究"}};
  friend struct 字段表<存档数据>;

 public:
  有序字典<std::string, int32_t> 开局属性;  // rolled starting value per skill, in 属性名称 order

  // The slot under 存档索引, or nullptr when it is unset or names no slot.
  std::shared_ptr<::玩家> 玩家() const;
  const std::vector<std::string>& 技能名称() const { return 属性名称.项; }

  // Stamps the current slot with the newest weight.
  void 更新存档权重();
  // Makes the slot under 键 the current one and asks for a save (the slot list's continue).
  // False, and nothing changes, when no slot has that key.
  bool 选择存档(const std::string& 键);
  // Drops a slot and asks the store for a save (the slot list, a lost game).
  void 删除存档(const std::string& 删除存档索引);
  void 删除存档();
  void 更新通用点();
  // Copies of the table's starting packs, the free ones active.
  void 初始化开局礼包();
  // Every skill of 属性名称, in order, rolled in [v1, v2].
  void 初始化开局属性(int32_t v1, int32_t v2);
  // What a new game offers: 20 points, the packs, skills rolled in [0, 50].
  void 初始化开局数据();
};

template <>
struct 字段表<存档数据> {
  using R = 存档数据;
  static constexpr auto 全部 = std::tuple{
      字段定义("存档权重", &R::存档权重),
      字段定义("存档索引", &R::存档索引),
      字段定义("存档字典", &R::存档字典),
      字段定义("存档key列表", &R::存档key列表),
      字段定义("每日礼包可领取", &R::每日礼包可领取),
      字段定义("下次可领取每日礼包时间", &R::下次可领取每日礼包时间),
      字段定义("通用点", &R::通用点),
      字段定义("基础通用点", &R::基础通用点),
      字段定义("广告通用点", &R::广告通用点),
      字段定义("开局礼包列表", &R::开局礼包列表),
      字段定义("属性名称", &R::属性名称),
      字段定义("开局属性", &R::开局属性),
  };
};
