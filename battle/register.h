#pragma once
// The battle's panels (the battle, victory, defeat) in the panel registry. The game calls it
// once at start-up.

void 注册战斗界面();
