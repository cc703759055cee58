#include "battle/open.h"

#include "core/panel_registry.h"
#include "data/context.h"

void 开始战斗(int32_t 类型) {
  plat::Node* 父级 = 资源::单例().战斗父级.get();
  if (!父级) return;
  面板注册表::打开("预制体/战斗/战斗", *父级, std::to_string(类型), {});
}
