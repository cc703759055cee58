#include "core/load_text.h"

#include "core/format.h"

std::string 载重文本(int64_t 当前, int64_t 上限, bool 超载) {
  const std::string s = 格式化("载重：{0}/{1}", 当前, 上限);
  if (!超载) return s;
  return "<color=#c94a3b>" + s + "　" + 超载提示 + "</color>";  // the palette's 危险
}
