#pragma once
// 战斗: one short real-time battle. It owns the battlefield: thirteen entry points at the top
// where enemies walk in ("敌人刷新点0".."12"), nine slots at the bottom for the player
// ("玩家刷新点7") and the party (the other eight), and "战场容器" above both, where the shots and
// the damage numbers fly. Enemies wait in a queue and walk in once per second of running time;
// party members fill free slots in relays. Pause, the pace, escape and the two equipment
// buttons sit on top, the equipment texts at the bottom. The battle steps its fighters and shots
// itself: once a frame, or at the pace the player picked (×2, ×3) as many whole steps a frame.
//
// Coordinates: every distance, range and speed of the battle is in canvas units (the 1080 ×
// 2340 layout the whole game is drawn in, y up). The battle covers the canvas at scale one, so
// a unit's position on screen, its place in the layout and its place in the battle agree; ranges
// and speeds from the tables (射程, 移速, 飞行速度) are read in the same units.
//
// Kinds: 0 the horde met on the location list, 1 the zombies of the current floor, 2 its
// hostile survivors (行动::战斗种类). The records that fight are shared with the world (zombies,
// survivors of cards and of the party): damage is written into them and stays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "core/panel.h"
#include "data/horde.h"
#include "platform/scene/node.h"
#include "world/survivor.h"

class 单位;
class 玩家单位;
class 受伤文字;

class 战斗 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/战斗/战斗";
  static constexpr 界面名 界面名称表[] = {
      {"敌人刷新点", 名类::节点, "the thirteen entry points 敌人刷新点0..12 at the top"},
      {"玩家刷新点", 名类::节点, "the nine slots 玩家刷新点0..8 (the player in 7)"},
      {"战场容器", 名类::节点, "above the fighters: shots and damage numbers"},
      {"暂停按钮", 名类::按钮, "pause and resume"},
      {"暂停文本", 名类::文本, "暂停 while running, 开始 while paused"},
      {"逃跑按钮", 名类::按钮, "flee the battle"},
      {"武器切换按钮", 名类::按钮, "choose another weapon from the backpack"},
      {"防具切换按钮", 名类::按钮, "choose other armour from the backpack"},
      {"武器名称", 名类::文本, "the weapon's name"},
      {"武器伤害", 名类::文本, "the weapon's own damage"},
      {"武器伤害2", 名类::文本, "the damage the player deals with it"},
      {"武器耐久", 名类::文本, "耐久：{0}/{1} of the weapon"},
      {"武器冷却", 名类::文本, "冷却{0}s of the weapon"},
      {"防具名称", 名类::文本, "the armour's name"},
      {"防具防御", 名类::文本, "the armour's own defence"},
      {"防具防御2", 名类::文本, "the defence the player gets from it"},
      {"防具耐久", 名类::文本, "耐久：{0}/{1} of the armour"},
      {"敌人数量", 名类::文本, "how many enemies are left, on the field and waiting"},
      {"速度按钮", 名类::按钮, "the battle's pace: ×1, ×2, ×3 in turn, kept in the settings"},
      {"速度文本", 名类::文本, "×1, ×2 or ×3"},
      {"场景图", 名类::图片, "the picture of who is fought, behind the enemies' side"},
      {"远方", 名类::图片, "the haze over the enemies' side, tinted by who is fought"},
      {"顶栏", 名类::节点, "the top bar: the field ends under it"},
      {"装备栏", 名类::节点, "the equipment bar: the field ends above it"},
  };
  static constexpr const char* 背景音乐 = "游戏配乐/追着丧尸跑战斗";
  static constexpr int 入口数 = 13;
  static constexpr int 槽位数 = 9;
  static constexpr const char* 玩家槽位 = "玩家刷新点7";  // slot 7: bottom row, middle
  static constexpr float 波次间隔 = 1.0f;  // seconds of running time between entry waves
  static constexpr float 队友入场距离 = 300;  // a party member starts this far below its slot
  // The pace the player picked, kept with the other settings: every second on screen runs this
  // many seconds of battle, in as many whole steps, so a shot never skips over a fighter.
  static constexpr const char* 速度设置 = "战斗速度";
  static constexpr int 最高速度 = 3;
  static int 设定速度();

  int32_t 战斗类型 = 0;
  bool 游戏开始 = false;
  有序字典<std::string, plat::NodeRef> 玩家队伍;  // slot name -> the unit standing there
  int32_t 上阵队友索引累计 = 0;
  std::vector<std::shared_ptr<僵尸>> 僵尸列表;
  std::vector<std::shared_ptr<npc>> 敌人列表;
  float 僵尸刷新倒计时 = 0;
  int32_t 上阵敌人数量 = 0;
  int32_t 待命敌人数量 = 0;
  bool 已暂停 = false;  // by the player; 游戏开始 is false meanwhile, and also once the battle is over
  int 速度 = 1;        // battle steps per frame (×1, ×2, ×3)

  // Prepares the queues and both sides and starts the battle; the first wave enters on the
  // next frame.
  void 初始化(int32_t 类型);
  void 点击(const std::string& 名称) override;
  // A phone's back key pauses and resumes; fleeing is a button of its own.
  std::string 返回按钮() const override { return "暂停按钮"; }
  void onStart() override;
  void onUpdate(float dt) override;

  void 僵尸单位进入战场();
  void 敌人单位进入战场();
  void 玩家队友进入战场();
  void 玩家单位进入战场();
  // One unit label from "预制体/战斗/<模板名>" at 位置 inside 容器, sized to its text, with its
  // box-shaped hit area.
  plat::Node* 生成对象(const std::string& 模板名, plat::Node& 容器, plat::Vec2 位置, const std::string& 标签);
  // Units call these. An enemy fell: one fewer on the field, and the last of the field and the
  // queue ends the battle with 结果 (行动::战斗结果); true when it did.
  bool 敌人倒下(int32_t 结果);
  void 战斗结束(int32_t 代码);
  void 判断npc();
  void 更新装备();  // the weapon's and the armour's lines
  // The enemies' count line, after an entry or a death.
  void 更新敌人数量();
  // The backpack opened from the battle covers the field: the battle waits until it is gone.
  bool 背包开着() const { return 背包_ != 背包状态::无; }

  // Live units of a camp, in the order they entered (ties in target choice go to the first).
  const std::vector<plat::ComponentRef<单位>>& 阵营单位(int32_t 阵营);
  plat::Node& 战场() const;
  玩家单位* 玩家() const;
  // The ground between the top bar and the equipment bar, on the canvas: every label the
  // fighters wear and every damage number stays inside it.
  plat::Rect 场地() const;
  // The nearest centre to 中心 at which a label of 大小 lies inside the field.
  plat::Vec2 场内(plat::Vec2 中心, plat::Vec2 大小) const;
  // Enemies that stand on each other drift apart, gently, so every one of them can be seen.
  // Only where they stand changes: one that has its mark in reach keeps it in reach.
  static constexpr float 分开快慢 = 4;    // share of an overlap undone per second of battle
  static constexpr float 间隙 = 6;        // between two labels
  // An enemy striking one of ours from beside stands this much above or below it at least, so
  // that our label (drawn over theirs, 92 tall) leaves the enemy's name clear: the name sits
  // on the upper two thirds of a plate.
  static constexpr float 名字让开上 = 68;
  static constexpr float 名字让开下 = 92;
  static constexpr float 边距 = 12;       // between a label and the edge of the field
  void 分开(float dt);
  // An entering enemy whose label would stick out past the field's edge steps in far enough.
  void 放进场地(plat::Node& 标签);
  // Where the next shot or damage number goes inside 战场容器: one of a few layers, taken in
  // turn, so that thousands of them in the air never sit in one list (taking one out of a list
  // moves all that follow it). Shots draw under the damage numbers.
  static constexpr int 层数 = 8;
  plat::Node& 射击层();
  plat::Node& 伤害层();
  plat::Node& 入口(int n) const;
  plat::Node& 槽位(int n) const;
  // Another unit of the battle entered or left; the unit registers itself.
  void 登记单位(单位& u);
  // A damage number to step every frame (paused or not) until it has gone.
  void 登记伤害文字(受伤文字& t);

 private:
  bool 是领主(const std::shared_ptr<僵尸>& z) const;
  void 清空战场();
  // The skyline behind the enemies' side shows who is fought: the dead, their lord, or people.
  void 显示对手();
  void 打开结果(int32_t 代码);
  void 逃跑();
  void 打开背包(const char* 方式);
  // Runs again unless paused by the player, waiting for the backpack or over.
  void 继续();
  void 切换速度();
  void 显示速度();
  // The entry clock and its waves.
  void 波次步进(float dt);
  // One step of battle time: the waves, then every unit and every shot that were there before
  // it, in the order they stand on the field (what a step brings in or fires moves from the
  // next step on).
  void 一步(float dt);

  std::vector<plat::ComponentRef<单位>> 阵营_[2];
  std::vector<plat::ComponentRef<受伤文字>> 伤害文字_;
  std::vector<plat::NodeRef> 射击层_, 伤害层_;
  size_t 射击轮_ = 0, 伤害轮_ = 0;
  void 建层();
  bool 结果已开_ = false;
  enum class 背包状态 { 无, 打开中, 开着 };
  背包状态 背包_ = 背包状态::无;
  plat::NodeRef 背包节点_;
};
