#include "screens/base/delete_location.h"

#include "core/sound.h"

void 删除据点::初始化(std::function<void()> 确定) { 确定_ = std::move(确定); }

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
