#pragma once
// 资源: the nine data tables, read once at start-up and never changed afterwards, and the small
// shared context through which screens hand objects to each other.
//
// The save data, the player, the main screen and the locations live in layers above this one,
// so the context holds them through forward declarations, and what the records need of the
// current player comes through hooks those layers fill (see "Hooks" below). Records of the
// layers above are declared `struct`, the main screen `class`.

#include <cstdint>
#include <functional>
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
#include "platform/scene/node.h"

struct 存档数据;
struct 玩家;
struct 据点;
struct 据点2;
class 游戏主页;

class 资源 : public 普通单例<资源> {
 public:
  template <class V>
  using 按键 = 有序字典<int32_t, V>;

  bool 存档中 = false;
  std::shared_ptr<存档数据> cd;
  plat::ComponentRef<游戏主页> z;  // the main screen while it is open
  bool 广告点击状态 = true;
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
  std::shared_ptr<据点> 操作据点;
  std::shared_ptr<据点2> 操作据点2;
  plat::NodeRef 操作对象;
  plat::NodeRef 战斗父级;
  plat::NodeRef 背包父级;
  plat::NodeRef 顶级父级;
  plat::NodeRef 场景父级;
  bool 失败 = false;

  // ---- Hooks, filled by the layers above at start-up ----
  // The player of the current slot (cd's 玩家), or nullptr.
  std::function<std::shared_ptr<::玩家>()> 当前玩家;
  // Units of an item in the current player's backpack; 0 when there is no player.
  std::function<int32_t(int32_t 道具索引)> 背包持有数量;
  // The current player's 后勤 and 研究 skills; 0 when there is no player.
  std::function<int32_t()> 后勤技能;
  std::function<int32_t()> 研究技能;
  // The save store's 读取存档(); 初始化资源 puts its result into cd.
  std::function<std::shared_ptr<存档数据>()> 读取存档;

  // Reads the nine tables and checks them (data/check.h), then the save data. A table fault or
  // a broken promise between tables throws 表错误; a load fault keeps the tables read before.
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

  // The hooks above, with their no-player answers when unset.
  std::shared_ptr<::玩家> 玩家() const;
  int32_t 持有数量(int32_t 道具索引) const { return 背包持有数量 ? 背包持有数量(道具索引) : 0; }
  int32_t 后勤() const { return 后勤技能 ? 后勤技能() : 0; }
  int32_t 研究() const { return 研究技能 ? 研究技能() : 0; }
};
