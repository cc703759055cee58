#include "screens/player/start_screen.h"

#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/widgets.h"

void 临时首页::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "开始生存") {
    事件::单例().触发事件("弹条", std::string(开始提示));
  } else if (名称 == "选择数量") {
    打开数量面板();
  } else if (名称 == "退出游戏") {
    方法::单例().退出游戏();
  }
}

// Beside this screen, as screens open each other, so the picker draws on top of it.
void 临时首页::打开数量面板() {
  plat::Node* parent = node().parent();
  auto* picker = 打开面板<操作数量>(操作数量::模板, parent ? *parent : node());
  picker->初始化([](int n) { 事件::单例().触发事件("弹条", 格式化("选择了{0}个", n)); }, 数量上限);
}
