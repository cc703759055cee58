#pragma once
// 初始化游戏: the boot behaviour placed in the game's one scene. Its creation step starts the
// services (frame rate, version label, multi-touch off, sound) before any screen's first step.

#include "platform/scene/behaviour.h"

class 初始化游戏 : public plat::Behaviour {
 public:
  void onCreate() override;
};

// Lets templates attach core's behaviours with <behaviour type="..."/>: 弹条, 弹条脚本, 图标移动,
// 检测报错, 游戏信息, 分辨率显示, 广告次数显示, 初始化游戏. Safe to call more than once; call it
// before the first template that uses them loads.
void 注册核心行为();
