#pragma once
// 资源: the nine data tables, read once at start-up and never changed afterwards.
//
// The game in play (the save, the current player, what a dialog works on) lives in 对局
// (world/game_in_play.h), the UI's anchor nodes in UI (core/ui.h); what the records need to
// know of the current player comes through 玩家读数 (data/player_readings.h).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ordered_map.h"
#include "core/plain_singleton.h"
#include "core/xml.h"  // 表错误, thrown by the readers
#include "data/horde.h"
#include "data/item.h"
#include "data/levels.h"
#include "data/map.h"
#include "data/npc_rule.h"
#include "data/starter_pack.h"

class 资源 : public 普通单例<资源> {
 public:
  template <class V>
  using 按键 = 有序字典<int32_t, V>;

  按键<std::shared_ptr<道具>> 道具字典;
  std::vector<std::shared_ptr<开局礼包>> 开局礼包列表;
  按键<std::shared_ptr<地图>> 地图字典;
  按键<std::shared_ptr<尸潮生成规则>> 尸潮字典;
  按键<std::shared_ptr<僵尸>> 僵尸字典;
  按键<按键<std::shared_ptr<僵尸>>> 等级_索引_僵尸;  // the same rows by 等级, then 索引
  按键<std::shared_ptr<npc生成规则>> npc生成规则字典;
  按键<按键<std::shared_ptr<工作台等级>>> 工作台类型_等级_字典;  // card kind 4..10, then 等级
  按键<std::shared_ptr<主角等级>> 主角等级字典;
  std::shared_ptr<地图据点刷新规则> 家;
  // Where each row was read ("XML/据点.xml:12") by its address, for the content check: the
  // records, and the entries of lord lists, category weights and horde counts.
  std::unordered_map<const void*, std::string> 行位置;

  // Reads the nine tables and checks them (data/check.h). A table fault or a broken promise
  // between tables throws 表错误; a load fault keeps the tables read before.
  void 初始化资源();
  // Only the nine tables, in their order, all or nothing: on 表错误 the previous tables stay.
  void 读取表格();

  // Each reader adds one file to its table; 读取表格 starts them all from empty.
  void 读取家();
  void 读取地图();
  void 读取道具();
  void 读取开局礼包();
  void 读取尸潮级别();
  void 读取僵尸();
  void 读取npc();
  void 读取工作台等级();
  void 读取主角等级();

  // The entry of 行位置, or empty for a row not read from a table.
  std::string 位置(const void* 行) const;

  // The nine tables with 行位置 as one value: the loader sets them aside while it reads new
  // ones (and puts them back on a fault); the table fuzzer keeps the shipped ones to restore.
  struct 表格快照 {
    按键<std::shared_ptr<道具>> 道具字典;
    std::vector<std::shared_ptr<开局礼包>> 开局礼包列表;
    按键<std::shared_ptr<地图>> 地图字典;
    按键<std::shared_ptr<尸潮生成规则>> 尸潮字典;
    按键<std::shared_ptr<僵尸>> 僵尸字典;
    按键<按键<std::shared_ptr<僵尸>>> 等级_索引_僵尸;
    按键<std::shared_ptr<npc生成规则>> npc生成规则字典;
    按键<按键<std::shared_ptr<工作台等级>>> 工作台类型_等级_字典;
    按键<std::shared_ptr<主角等级>> 主角等级字典;
    std::shared_ptr<地图据点刷新规则> 家;
    std::unordered_map<const void*, std::string> 行位置;
  };
  表格快照 复制表格() const;
  // This context's tables and the snapshot's change places.
  void 交换表格(表格快照& s);
};
