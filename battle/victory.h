#pragma once
// 战斗胜利: the victory panel. Two ways in:
// - after a battle (初始化2(1) zombies, 初始化2(2) hostile survivors): the spoils are already in
//   the backpack; "领取" just closes, "双倍领取" hands them out once more after an advert.
// - a ram through a horde (初始化(损失耐久)): the spoils are rolled when the panel opens and
//   handed out on "领取" (or doubled by "双倍领取"); the vehicle pays its durability then.
// Either way, on the location list the location fought over leaves the map with its card.

#include <cstdint>
#include <string>

#include "core/panel.h"
#include "world/ram.h"

class 战斗胜利 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/战斗/战斗胜利";
  static constexpr const char* 图标模板 = "预制体/战斗/收获图标";
  static constexpr 界面名 界面名称表[] = {
      {"标题", 名类::文本, "战斗胜利 after a battle, 冲出尸潮 after a ram"},
      {"收获", 名类::文本, "the spoils line, and for a ram the durability it costs"},
      {"收获视口", 名类::节点, "shows two rows of tiles; more scroll inside it"},
      {"收获列表", 名类::节点, "one tile (picture and pieces) per entry of the spoils"},
      {"更多收获", 名类::文本, "how many entries there are, when they take more than two rows"},
      {"空手", 名类::节点, "shown in place of the tiles when nothing was won"},
      {"内容", 名类::节点, "the block between the title and the buttons the spoils line must fit in"},
      {"说明", 名类::文本, "what the buttons do, or that nothing was found"},
      {"领取", 名类::按钮, "takes the spoils once and closes"},
      {"双倍领取", 名类::按钮, "takes them twice after a rewarded advert"},
  };
  static constexpr const char* 背景音乐 = "游戏配乐/主页面城市据点内";
  // The tile grid: five to a row, rows of 190 with 14 between; two rows stand in the window.
  static constexpr int 每行图标 = 5;
  static constexpr int 可见行数 = 2;
  static constexpr float 内容行距 = 22;       // the content block's spacing, as the template sets it
  static constexpr float 最小收获字号 = 26;  // the spoils line shrinks no further
  static constexpr float 图标行距 = 14;
  static constexpr float 图标行高 = 190 + 图标行距;

  int32_t 胜利类型 = 0;  // 0 ram, 1 zombies beaten, 2 hostile survivors beaten
  行动::收获表 道具字典;  // ram only: the spoils rolled, keys 201 to 210
  int32_t 载具损失耐久 = 0;

  // The ram: rolls the spoils of 玩家.遭遇尸潮.
  void 初始化(int32_t 损失耐久);
  // After a battle; inside a location the beaten cards leave the floor.
  void 初始化2(int32_t 代码);
  // What the registry shows when the opener has not said which victory this is: the last
  // battle's spoils, with nothing fired.
  void 初始化战斗展示();

  void 初始化奖励();
  std::string 计算奖励();
  void 点击(const std::string& 名称) override;
  // Hands the spoils out once (倍数 1) or twice (倍数 2) and closes. Only the first call counts.
  void 领取奖励(int32_t 奖励倍数);
  // No way out but taking the spoils.
  std::string 返回按钮() const override { return ""; }

  bool 已领取() const { return 已领取_; }

 private:
  const 行动::收获表& 来源() const;
  std::string 收获行() const;
  void 生成道具图标();
  void 收获行合身(float 字号);
  bool 已领取_ = false;
};
