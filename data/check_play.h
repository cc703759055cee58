#pragma once
// The content check's promises of play: every draw the rules make from the item table (cabinet
// finds, crafting, parked vehicles) can land on a real item, and the battle numbers of weapons
// and zombies let a standing player fight. check.cpp walks the tables and calls these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/convert.h"

class 资源;
struct 地图;
struct 地图据点内卡牌刷新规则;

using 问题表 = std::vector<std::string>;

// The start of a problem line, as a table fault's: the file, line and element the row was read
// from and the attribute at fault ("XML/据点.xml:12: <卡牌> 属性 \"僵尸等级\""). A row not read
// from a table (built in code) is named by its path in the tables ("地图 0（青石镇）/镇上超市").
std::string 行首(const 资源& r, const void* 行, std::string_view 文件, std::string_view 路径,
                 std::string_view 属性 = {});

// One row of the tables, for the problems found on it.
struct 行址 {
  const 资源& r;
  const void* 行;
  std::string_view 文件;
  std::string 路径;
  std::string 在(std::string_view 属性 = {}) const { return 行首(r, 行, 文件, 路径, 属性); }
};

// A problem of a row that is missing: "XML/道具.xml: <道具> 属性 \"索引\"".
std::string 缺行(std::string_view 文件, std::string_view 元素, std::string_view 属性);

// A cabinet rule's category table: every category it can land on has items within 价值 (not
// checked when the value range itself is broken), and a draw above every threshold has the
// "消耗品" category to fall back to. 文件 and 路径 name the rule (see 行首).
void 检查柜子分类(const 资源& r, std::string_view 文件, const std::string& 路径, const 地图据点内卡牌刷新规则& k,
                  std::optional<范围> 价值, 问题表& 问题);

// Every cap a map can draw for a parked vehicle admits at least one vehicle.
void 检查载具价值(const 资源& r, const 行址& 图, const 地图& m, std::optional<范围> 上限, 问题表& 问题);

// The highest skill a player reaches without repeatable advert points: the best starting roll,
// the new game's points and every skill point of the level rows up to level 100.
int32_t 技能上限(const 资源& r);

// Weapon, armour and medicine benches: for every skill 1..技能上限 each level's window
// [skill × 最小倍率, skill × 最大倍率] holds an item of the bench's category.
void 检查制作窗口(const 资源& r, 问题表& 问题);

// Weapons can fire and hit; no zombie out-reaches the shortest weapon.
void 检查战斗数值(const 资源& r, 问题表& 问题);
