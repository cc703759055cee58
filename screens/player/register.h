#pragma once
// The player screens' panels in the panel registry. The game calls it once at start-up.

void 注册玩家界面();
