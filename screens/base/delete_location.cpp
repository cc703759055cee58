#include "screens/base/delete_location.h"

#include "core/sound.h"
#include "core/children.h"

void 删除据点::初始化(std::function<void()> 确定, bool 是家) {
  确定_ = std::move(确定);
  if (!是家) return;
  设文本(*this, "标题", 家标题);
  设文本(*this, "说明", 家说明);
  // Four lines instead of two: the window grows by them.
  constexpr float 多出 = 110;
  获取对象("窗口").rect().sizeDelta.y += 多出;
  获取对象("说明").rect().sizeDelta.y += 多出;
}

void 删除据点::点击(const std::string& 名称) {
  if (名称 != "确定" && 名称 != "取消") return;
  音效::单例().播放音效("按钮音效/按钮");
  // Closed first: a second tap in the same frame must not delete twice.
  关闭();
  if (名称 == "确定" && 确定_) {
    auto 做 = std::move(确定_);
    确定_ = nullptr;
    做();
  }
}
