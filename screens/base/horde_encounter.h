#pragma once
// 遭遇尸潮: a horde blocks the way. The player gets out and fights ("下车战斗"), or rams
// through with the vehicle ("撞过去") when it can take the estimated wear and no lord stands in
// the way; the panel says which of the two holds the ram back. There is no way back: the horde
// card's own "绕过尸潮" is the way round.

#include <cstdint>
#include <memory>
#include <string>

#include "core/panel.h"

struct 据点;

class 遭遇尸潮 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/遭遇尸潮";
  static constexpr 界面名 界面名称表[] = {
      {"尸潮图片", 名类::图片, "the horde's picture, with its lord when it has one"},
      {"尸潮名称", 名类::文本, "{0}级尸潮"},
      {"尸潮规模", 名类::文本, "how many zombies, and the lord's name"},
      {"载具图片", 名类::图片, "the vehicle's picture"},
      {"载具名称", 名类::文本, "the vehicle and its durability now"},
      {"战斗消耗", 名类::文本, "the vehicle's ram power and the durability a ram costs"},
      {"撞击提示", 名类::文本, "why the ram is not offered, or what it does"},
      {"下车战斗", 名类::按钮, "fights the horde on foot"},
      {"撞过去", 名类::按钮, "rams through with the vehicle"},
  };
  static constexpr const char* 胜利模板 = "预制体/战斗/战斗胜利";

  int32_t 损失耐久 = 0;  // what a ram would cost the vehicle

  void 初始化(std::shared_ptr<据点> 尸潮);
  void 更新尸潮等级(const 据点& 尸潮);
  void 计算损失耐久(const 据点& 尸潮);
  // The estimate; the first argument is not used.
  int32_t 计算载具损失耐久(int32_t, const 据点& 尸潮) const;
  void 点击(const std::string& 名称) override;
  std::string 返回按钮() const override { return ""; }

 private:
  void 下车战斗();
  void 撞过去();
  std::shared_ptr<据点> 尸潮_;
  bool 已离开_ = false;  // a second tap before the panel is gone does nothing
};
