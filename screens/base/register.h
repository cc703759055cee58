#pragma once
// The base screens' panels (main screen, location list, travel) in the panel registry. The
// game calls it once at start-up.

void 注册基地界面();
