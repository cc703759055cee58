#pragma once
// What the world's operations tell the layers above: toasts, record events and save requests.

#include <string>

#include "core/events.h"
#include "world/requests.h"

namespace 行动::通知 {
inline void 弹条(const std::string& s) { 事件::单例().触发事件("弹条", s); }
inline void 触发(const char* 事件名) { 事件::单例().触发事件(事件名); }
inline void 保存() { 世界请求::单例().请求保存(); }
}  // namespace 行动::通知
