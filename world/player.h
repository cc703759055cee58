#pragma once
// 玩家: the whole state of one survivor in one save slot. Game time exists only here, and
// 消耗时间 is the one way hours pass.
//
// Stats are stored raw and read clamped. Writing a stat below zero takes the deficit from
// life; every stat write fires its record event at once (记录事件::生命已变, ... in
// world/notices.h), and a life write runs the death check, which opens the defeat panel once
// per death (对局.失败).
//
// The members are defined in three files: player.cpp (stats, levels, the map's locations),
// setup.cpp (初始化 and the map's refresh, 更新地图据点数据 and the 判断…牌) and clock.cpp
// (消耗时间, 检测工作台生长). The last two have no header of their own: this one declares them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"
#include "data/item.h"
#include "data/levels.h"
#include "data/map.h"
#include "world/card.h"
#include "world/location.h"
#include "world/survivor.h"

template <class... A>
struct 类型事件;  // core/events.h

// What the main screen's scene area shows for the player (玩家.主页类型).
namespace 主页类型 {
constexpr int32_t 据点列表 = 0;  // the map's locations
constexpr int32_t 据点内 = 1;    // inside the current location
}  // namespace 主页类型

// Where the player's map stands (玩家.地图状态).
namespace 地图状态 {
constexpr int32_t 城市 = 0;  // in a city, its locations around
constexpr int32_t 路上 = 1;  // on an expedition between cities
}  // namespace 地图状态

struct 玩家 {
  using 生长位置 = std::pair<int32_t, int32_t>;  // (floor, location 索引)

  int32_t 通用点 = 0;
  int32_t 分配点 = 0;
  int64_t _强化点 = 0;  // storage; read through 强化点()
  std::shared_ptr<主角等级> 等级;  // the level table's row itself
  std::string 开档时间;
  int32_t 权重 = 0;
  int32_t _时间 = 0;
  int32_t _生命 = 0;
  int32_t 生命上限 = 0;
  int32_t _疲劳 = 0;
  int32_t 疲劳上限 = 0;
  int32_t _饥饿 = 0;
  int32_t 饥饿上限 = 0;
  int32_t _水分 = 0;
  int32_t 水分上限 = 0;
  int32_t 地图状态 = 地图状态::城市;
  int32_t 近战 = 0;
  int32_t 探索 = 0;
  int32_t 烹饪 = 0;
  int32_t 手工 = 0;
  int32_t 社交 = 0;
  int32_t 射击 = 0;
  int32_t 后勤 = 0;
  int32_t 医疗 = 0;
  int32_t 驾驶 = 0;
  int32_t 研究 = 0;
  int32_t 武器 = 0;  // item key of the equipped weapon
  int32_t 防具 = 0;  // item key of the equipped armour
  有序字典<int32_t, std::shared_ptr<据点>> 据点列表;
  有序字典<int32_t, std::shared_ptr<道具>> 背包;  // every table item; 数量 = units held
  std::shared_ptr<道具> 载具;
  int32_t 解锁地图数量 = 0;
  std::shared_ptr<地图> 所在地图;  // this survivor's own copy, with its progress
  int32_t 玩家所在据点索引 = 0;
  int32_t 主页类型 = 主页类型::据点列表;
  bool 初始地图 = true;
  int32_t 医疗物品使用倒计时 = 0;
  有序字典<int32_t, 生长位置> 生长据点;  // growing card 索引 -> where it stands
  有序字典<int32_t, std::shared_ptr<npc>> npc列表;
  有序字典<int32_t, std::shared_ptr<npc>> 参战npc;
  int32_t 扣npc好感度倒计时 = 0;
  int32_t npc背包刷新倒计时 = 0;
  std::shared_ptr<据点> 遭遇尸潮;
  std::shared_ptr<据点2> 遭遇丧尸;
  有序字典<int32_t, int32_t> 战斗收获;  // item key -> count
  std::vector<std::string> 礼包列表;
  bool 每日礼包 = true;
  bool 新手礼包 = true;
  bool 远行中 = false;

  玩家();

  // The ten skills in the order the new-game screen rolls them.
  static constexpr const char* 技能名称[10] = {"近战", "探索", "烹饪", "手工", "社交",
                                               "射击", "后勤", "医疗", "驾驶", "研究"};
  // The int32 field of that name ("探索", "生命上限", ...), or nullptr: the character sheet and
  // the new-game screen reach skills and maxima by name.
  int32_t* 整数字段(std::string_view 名称);

  // ---- properties ----
  int64_t 强化点() const { return _强化点; }
  void 强化点(int64_t v);
  int64_t 可用强化点() const { return static_cast<int64_t>(通用点) + 分配点; }
  // Spends one point, 通用点 first; the value itself is ignored (callers write current - 1).
  void 可用强化点(int64_t 忽略);
  int32_t 时间() const { return _时间; }
  void 时间(int32_t v);
  int32_t 生命() const;
  void 生命(int32_t v);
  int32_t 疲劳() const;
  void 疲劳(int32_t v);
  int32_t 饥饿() const;
  void 饥饿(int32_t v);
  int32_t 水分() const;
  void 水分(int32_t v);
  bool 存在尸潮据点() const;
  // The location entered last; nullptr when the key is gone.
  std::shared_ptr<据点> 当前所在据点() const;
  int32_t 当前载重() const;
  // Without a vehicle nothing can be carried.
  int64_t 背包载重上限() const;
  std::string 时间文本() const;

  // ---- operations ----
  void 触发升级();
  std::shared_ptr<主角等级> 更新主角等级(int32_t v);
  // 小时 hours pass. Stamina then falls by 每小时疲劳 an hour when 劳作 is not 0 (work, travel)
  // and rises by as much when it is 0 (rest, sleep).
  void 消耗时间(int32_t 小时, int32_t 劳作, int32_t 每小时疲劳);
  void 检测工作台生长(int32_t 小时);
  void 进入背包(int32_t v, int32_t v1);
  bool 负重超了() const;
  std::shared_ptr<道具> 选择道具(const 据点2& r);
  void 初始化();
  void 更新地图据点数据();
  void 判断据点牌();
  void 判断载具牌();
  void 判断尸潮牌();

 private:
  // Stores v; a negative v first goes to life, then the stat stores 0. Fires 已变 last.
  void 写属性(int32_t& 存储, int32_t v, const 类型事件<>& 已变);
  void 加入据点(std::shared_ptr<据点> j);
};

// Fills 玩家读数 (data/player_readings.h), the hooks that read the current player (fuel for
// 道具.速度, 后勤 for 计算后载重上限, 研究 for 计算后升级材料), from 对局.玩家(). Idempotent;
// 玩家() calls it too.
void 安装玩家读数();

template <>
struct 字段表<玩家> {
  using R = 玩家;
  static constexpr auto 全部 = std::tuple{
      字段定义("通用点", &R::通用点),           字段定义("分配点", &R::分配点),
      字段定义("_强化点", &R::_强化点),         字段定义("等级", &R::等级),
      字段定义("开档时间", &R::开档时间),       字段定义("权重", &R::权重),
      字段定义("_时间", &R::_时间),             字段定义("_生命", &R::_生命),
      字段定义("生命上限", &R::生命上限),       字段定义("_疲劳", &R::_疲劳),
      字段定义("疲劳上限", &R::疲劳上限),       字段定义("_饥饿", &R::_饥饿),
      字段定义("饥饿上限", &R::饥饿上限),       字段定义("_水分", &R::_水分),
      字段定义("水分上限", &R::水分上限),       字段定义("地图状态", &R::地图状态),
      字段定义("近战", &R::近战),               字段定义("探索", &R::探索),
      字段定义("烹饪", &R::烹饪),               字段定义("手工", &R::手工),
      字段定义("社交", &R::社交),               字段定义("射击", &R::射击),
      字段定义("后勤", &R::后勤),               字段定义("医疗", &R::医疗),
      字段定义("驾驶", &R::驾驶),               字段定义("研究", &R::研究),
      字段定义("武器", &R::武器),               字段定义("防具", &R::防具),
      字段定义("据点列表", &R::据点列表),       字段定义("背包", &R::背包),
      字段定义("载具", &R::载具),               字段定义("解锁地图数量", &R::解锁地图数量),
      字段定义("所在地图", &R::所在地图),       字段定义("玩家所在据点索引", &R::玩家所在据点索引),
      字段定义("主页类型", &R::主页类型),       字段定义("初始地图", &R::初始地图),
      字段定义("医疗物品使用倒计时", &R::医疗物品使用倒计时), 字段定义("生长据点", &R::生长据点),
      字段定义("npc列表", &R::npc列表),         字段定义("参战npc", &R::参战npc),
      字段定义("扣npc好感度倒计时", &R::扣npc好感度倒计时), 字段定义("npc背包刷新倒计时", &R::npc背包刷新倒计时),
      字段定义("遭遇尸潮", &R::遭遇尸潮),       字段定义("遭遇丧尸", &R::遭遇丧尸),
      字段定义("战斗收获", &R::战斗收获),       字段定义("礼包列表", &R::礼包列表),
      字段定义("每日礼包", &R::每日礼包),       字段定义("新手礼包", &R::新手礼包),
      字段定义("远行中", &R::远行中),
  };
};
