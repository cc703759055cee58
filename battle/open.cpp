/*
 * Opens the battle panel and sets it up, provided a parent exists.
 */
#include "battle/open.h"

#include "battle/battle.h"
#include "core/ui.h"
#include "data/context.h"

void 开始战斗(int32_t 类型) {
  plat::Node* 父级 = UI::单例().战斗父级.get();
  if (!父级) return;
  打开面板<战斗>(战斗::模板, *父级, [类型](战斗* b) {
    if (b) b->初始化(类型);
  });
}
