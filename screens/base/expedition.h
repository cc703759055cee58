#pragma once
// 远行页面: the drive to the next city, in the main screen's scene area. The hours left, rest,
// driving on one or ten hours (fuel and wear), and two advert shortcuts: a fuel airdrop and
// flying straight there. Arrival hands the scene area to the new city's location list.
//
// Listens to 记录事件::载具已变 and 背包已变 (world/notices.h): fuel may come from elsewhere (a
// gift code in the settings) and must light the drive buttons again.

#include <memory>
#include <string>

#include "core/panel.h"

class 远行页面 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/主页/远行页面";
  static constexpr 界面名 界面名称表[] = {
      {"目的地", 名类::文本, "the city on the way to"},
      {"远行路程", 名类::文本, "hours of driving left"},
      {"燃油", 名类::文本, "fuel held and the vehicle's fuel use"},
      {"休息1小时", 名类::按钮, "rests one hour, the road stays"},
      {"休息10小时", 名类::按钮, "rests ten hours"},
      {"前进1小时", 名类::按钮, "drives one hour; dimmed and disabled without fuel"},
      {"前进10小时", 名类::按钮, "drives ten hours; dimmed and disabled without fuel"},
      {"前进标签", 名类::文本, "what driving costs, or where fuel comes from when there is none"},
      {"油桶空投", 名类::按钮, "an advert for 500 fuel"},
      {"飞过去", 名类::按钮, "an advert for arriving at once"},
  };
  static constexpr const char* 据点列表模板 = "预制体/主页/主页据点";
  static constexpr const char* 城市音乐 = "游戏配乐/主页面城市据点内";
  static constexpr const char* 前进说明 = "继续开车（每小时耗油，并损耗1点耐久）";
  static constexpr const char* 没油说明 = "没有燃油了：以速度1慢慢开，或看广告空投燃油";

  void 初始化();
  void 更新远行UI();
  void 判断玩家油量();
  // After a drive: still on the road, or arrival.
  void 判断远行结束();
  void 点击(const std::string& 名称) override;

  void onStart() override;

 private:
  void 刷新载具();
  void 前进(int32_t 小时);
  void 空投();
  void 飞过去();
  // The expedition is over: the new city's location list takes this page's place.
  void 到达();
};
