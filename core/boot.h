#pragma once
// 初始化游戏: the boot behaviour placed in the game's one scene. Its creation step starts the
// services (frame rate, version label, multi-touch off, sound) before any screen's first step.

#include "platform/scene/behaviour.h"

class 初始化游戏 : public plat::Behaviour {
 public:
  void onCreate() override;
  // Escape and a phone's back key, once a frame.
  void onUpdate(float dt) override;
};

// Lets templates attach core's behaviours with <behaviour type="..."/>: 弹条, 弹条脚本, 图标移动,
// 检测报错, 游戏信息, 分辨率显示, 广告次数显示, 初始化游戏. Safe to call more than once; call it
// before the first template that uses them loads.
void 注册核心行为();

// The panels core itself owns (the quantity picker, the placeholder), in the panel registry.
void 注册核心界面();

// The game's one scene as far as core knows it: core's behaviours and panels registered, the
// boot behaviour on a node of its own, the toast host on "弹层" under the version label. The
// game's boot (app/game/boot.h) calls it after registering the screens; core's own tests call
// it alone. Call it once per fresh scene.
void 启动核心场景();
