#pragma once
// One bot player: plays one game through the screens, the way a person does, and remembers only
// what a person would (which places it has been through, what the screens last said).

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "report.h"
#include "screen.h"

namespace bot {

enum class 风格 { 莽撞, 谨慎 };  // naive, careful

// Where each style draws its lines. Bars are fractions of full, hours are the game's.
struct 风格数值 {
  double 逃跑生命比;  // a battle it could avoid is fled below this much life
  double 休息疲劳比;  // the location list: ten hours of rest below this much stamina
};
constexpr 风格数值 莽撞数值{0.25, 0.25};
constexpr 风格数值 谨慎数值{0.3, 0.3};

// Both styles read the roster, the city and the backpack once a day.
constexpr int 读角色间隔小时 = 24;
// The careful player only: home every day and a half, or sooner when this tired,
constexpr int 回家间隔小时 = 36;
constexpr double 回家疲劳比 = 0.45;
// a horde lord taken on from level 4 at home and 10 away from it, and only with this much life
// (running from a lord that proves too strong is always open),
constexpr int 领主起始等级 = 4;
constexpr int 领主离家等级 = 10;
constexpr double 打领主生命比 = 0.85;
// and a city left after this many hours with nothing left to do (when no lord has come).
constexpr int 无事离城小时 = 120;

const char* 风格名(风格 s);

// Where each action is written as it is taken (--trace), or nullptr.
extern std::ostream* 跟踪;
// Where the memory lines go (standard error of the bot, also from a child process).
extern FILE* 内存输出;

class 机器人 {
 public:
  机器人(屏幕& s, 风格 style, int 种子, int 天数上限, bool 复活 = false);

  // Plays from the front page until death, the day limit, a stuck state or the step budget.
  对局结果 玩();

 private:
  // The loop (game.cpp).
  void 开新局();
  bool 一步();  // false: nothing it could press
  void 记下发现(const std::string& 种类, const std::string& 细节);
  void 查看文字();
  std::string 当前界面() const;

  // Presses the control called 名, names it as the action taken, and lets the screen settle for
  // 帧 frames; true. 看广告按 does the same for a button whose advert plays to its reward.
  bool 按下(const std::string& 名, int 帧);
  bool 看广告按(const std::string& 名);

  // Decisions per screen (decide.cpp). Each returns whether it pressed something.
  bool 处理结局面板();
  bool 处理对话框();
  bool 战斗中();
  bool 遭遇尸潮();
  bool 远行中();
  bool 据点列表();
  bool 据点内();
  bool 世界地图出发(int 方向 = 1);  // to the next city (or, with -1, back to the one before)
  bool 照顾身体();  // eats, drinks, heals through the backpack when a bar is low
  bool 背包整理();  // equips the best weapon and armour; the careful player also absorbs rare items
  bool 加点();      // careful: spends points on the character sheet
  void 读角色();    // level and friends from the roster and the character sheet
  void 读城市();    // the city it is in, from the world map's marker
  bool 卸货();        // a full backpack: drops the heaviest, least useful things
  bool 超载() const;  // the load shown on the vehicle box is at its limit
  bool 修车();        // careful: repairs the vehicle with the parts it holds
  bool 下厨(plat::Node* 烹饪);        // careful: cooks at its kitchen
  bool 送礼(const std::string& 喜好);  // in the barter: the survivor's favourite as a gift
  bool 用背包(int 分类, const std::function<int(const std::string& 介绍)>& 评分, int 次数上限);
  bool 战斗可胜(int 敌人等级) const;
  bool 是否谨慎() const { return 风格_ == 风格::谨慎; }
  const 风格数值& 本风格() const { return 是否谨慎() ? 谨慎数值 : 莽撞数值; }
  void 报告内存(int 天) const;  // the process's resident memory, one line on standard error

  屏幕& s_;
  风格 风格_;
  int 种子_;
  int 天数上限_;
  bool 复活_;  // on death, watch the revival advert and play on

  对局结果 结果_;
  std::set<std::string> 已报告_;
  // Building cards of this city it has been through (title and distance), and how often.
  std::map<std::string, int> 去过_;
  std::string 当前据点_;
  std::string 当前据点键_;              // the building it is in, by title and distance
  std::set<std::string> 固定点_;        // buildings of this city with fixtures it tends
  std::set<int> 已搜楼层_;
  std::set<std::string> 丢下_;      // items it dropped for weight
  std::set<std::string> 试过的车_;  // vehicles it swapped to (or was refused)
  std::set<std::string> 本次不再按_;  // card buttons that said 材料不足 on this visit
  int 上次回家小时_ = 0;
  int 上次读角色小时_ = -1000;
  int 当前城市_ = 0;
  int 等级_ = 0;
  int 近战_ = 0, 射击_ = 0;
  bool 背包满_ = false;
  bool 死亡_ = false;
  bool 领主战_ = false;   // the battle under way is against a horde lord
  bool 本城领主_ = false;  // a lord of the city it is in has fallen to it
  int 无事可做起_ = -1;    // the hour since which the city has had nothing left to do
  int 到城小时_ = 0;       // the hour it arrived in the city it is in
  int 上次死亡小时_ = -1, 同时死亡_ = 0;  // deaths in a row at one hour (--revive)
  int 战斗秒_ = 0;        // seconds of the battle under way
  bool 必战_ = false;     // the battle under way could not be avoided
  int 上次吃喝小时_ = -1;
  int 目的城市_ = 0;
  std::string 上一动作_;
};

}  // namespace bot
