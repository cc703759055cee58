#include "world/character.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/events.h"
#include "data/context.h"
#include "world/game_in_play.h"
#include "world/requests.h"

namespace 行动 {
namespace {

// A raised maximum moves its gauge, so the main screen redraws it at once.
const char* 上限事件(std::string_view 字段) {
  if (字段 == "生命上限") return "更新生命UI";
  if (字段 == "疲劳上限") return "更新疲劳UI";
  if (字段 == "饥饿上限") return "更新饥饿UI";
  if (字段 == "水分上限") return "更新水分UI";
  return nullptr;
}

}  // namespace

bool 分配强化点(玩家& p, std::string_view 字段) {
  const auto* end = std::end(可加点字段);
  if (std::find(std::begin(可加点字段), end, 字段) == end)
    throw std::invalid_argument("分配强化点: \"" + std::string(字段) + "\" is no field of the character sheet");
  if (p.可用强化点() <= 0) return false;
  p.可用强化点(p.可用强化点() - 1);
  *p.整数字段(字段) += 1;
  if (const char* e = 上限事件(字段)) 事件::单例().触发事件(e);
  // Saved at once: a point spent is never lost to a quit before the next timed action.
  世界请求::单例().请求保存();
  return true;
}

void 广告加点(玩家& p) {
  p.通用点 += 广告强化点;
  世界请求::单例().请求保存();
}

void 满血复活(玩家& p) {
  p.生命(p.生命上限);
  事件::单例().触发事件("更新探索按钮");
  对局::单例().失败 = false;
  世界请求::单例().请求保存();
}

}  // namespace 行动
