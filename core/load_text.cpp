#include "core/load_text.h"

#include "core/format.h"

std::string 载重文本(int64_t 当前, int64_t 上限, bool 超载) {
  if (!超载) return 格式化("载重：{0}/{1}", 当前, 上限);
  // One pattern, so the whole line is found in the catalogue; the colour is the palette's 危险.
  return 格式化("<color=#c94a3b>载重：{0}/{1}　超载：无法出行和搜索</color>", 当前, 上限);
}
