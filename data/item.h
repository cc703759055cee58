#pragma once
// 道具: a row of the item table, and also every live stack (backpack entries, a vehicle, a
// survivor's goods), each of those a deep copy of its row.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "data/fields.h"

struct 道具 {
  using 属性表 = 有序字典<std::string, std::string>;

  std::string 类别;  // the enclosing category element of the table
  int32_t 索引 = 0;
  std::string 名字;
  int32_t 水分 = 0;
  int32_t 饥饿 = 0;
  int32_t 生命 = 0;
  int32_t 疲劳 = 0;
  int32_t 重量 = 0;
  int64_t 价值 = 0;
  int32_t 强化点 = 0;
  std::string 飞行文字;
  float 飞行速度 = 0;
  int32_t 耐久 = 0;
  int32_t 近战需求 = 0;
  int32_t 伤害 = 0;
  int32_t 射程 = 0;
  float 冷却 = 0;
  int32_t 冷却时间 = 0;
  int32_t 射击需求 = 0;
  int32_t 防御 = 0;
  int32_t 厨艺需求 = 0;
  int32_t 成品索引 = 0;
  int32_t 修理值 = 0;
  int32_t 驾驶需求 = 0;
  float _速度 = 0;  // read and written through 速度()
  float 记录速度 = 0;
  int32_t 撞击 = 0;
  int32_t 载重 = 0;
  int32_t 油耗 = 0;
  int32_t 数量 = 0;
  int32_t 耐久上限 = 0;
  // Every attribute text of the row as written, except 索引 and 名字, for the property lists.
  // Read-only once the row is read, so every copy of a row shares the row's map; never null.
  std::shared_ptr<const 属性表> 属性字典 = 空属性表();

  // 消耗品 0, 医疗 1, 稀有品 2, 武器/防具 3, 材料 4, anything else 5.
  int32_t 类别索引() const;
  // A fuel-burning vehicle crawls at 1 without fuel in the current player's backpack; anything
  // else crawls at 1 once broken.
  float 速度() const;
  void 速度(float v) { _速度 = v; }
  int32_t 总重量() const;
  int64_t 拆卸() const;
  // Load capacity raised by the current player's 后勤.
  int32_t 计算后载重上限() const;
  int32_t 计算成品价值() const { return 0; }

  // The one empty map that rows without attributes share.
  static const std::shared_ptr<const 属性表>& 空属性表();
  // This item's map with one more entry (or a changed one), as a map of its own: the map it
  // shared stays as it was.
  void 加属性(std::string 名, std::string 文);
};

// Durability as the screens show it: a long drive takes the record below 0 (the repair cost
// counts the whole deficit), but a vehicle shows no less than 0 of it.
inline int32_t 显示耐久(const 道具& d) { return d.耐久 < 0 ? 0 : d.耐久; }

template <>
struct 字段表<道具> {
  using R = 道具;
  static constexpr auto 全部 = std::tuple{
      字段定义("类别", &R::类别),       字段定义("索引", &R::索引),
      字段定义("名字", &R::名字),       字段定义("水分", &R::水分),
      字段定义("饥饿", &R::饥饿),       字段定义("生命", &R::生命),
      字段定义("疲劳", &R::疲劳),       字段定义("重量", &R::重量),
      字段定义("价值", &R::价值),       字段定义("强化点", &R::强化点),
      字段定义("飞行文字", &R::飞行文字), 字段定义("飞行速度", &R::飞行速度),
      字段定义("耐久", &R::耐久),       字段定义("近战需求", &R::近战需求),
      字段定义("伤害", &R::伤害),       字段定义("射程", &R::射程),
      字段定义("冷却", &R::冷却),       字段定义("冷却时间", &R::冷却时间),
      字段定义("射击需求", &R::射击需求), 字段定义("防御", &R::防御),
      字段定义("厨艺需求", &R::厨艺需求), 字段定义("成品索引", &R::成品索引),
      字段定义("修理值", &R::修理值),   字段定义("驾驶需求", &R::驾驶需求),
      字段定义("_速度", &R::_速度),     字段定义("记录速度", &R::记录速度),
      字段定义("撞击", &R::撞击),       字段定义("载重", &R::载重),
      字段定义("油耗", &R::油耗),       字段定义("数量", &R::数量),
      字段定义("耐久上限", &R::耐久上限), 字段定义("属性字典", &R::属性字典),
  };
};
