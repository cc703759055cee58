#pragma once
// The screens inside a location (interior, fixtures, kitchen, barter, roster) in the panel
// registry. The game calls it once at start-up.

void 注册据点界面();
