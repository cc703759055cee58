#include "world/character.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/events.h"
#include "data/context.h"
#include "world/game_in_play.h"
#include "world/notices.h"
#include "world/requests.h"

namespace 行动 {
namespace {

// A raised maximum is a change of its stat.
const 类型事件<>* 上限事件(std::string_view 字段) {
  if (字段 == "生命上限") return &记录事件::生命已变;
  if (字段 == "疲劳上限") return &记录事件::疲劳已变;
  if (字段 == "饥饿上限") return &记录事件::饥饿已变;
  if (字段 == "水分上限") return &记录事件::水分已变;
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
  if (const auto* e = 上限事件(字段)) e->触发();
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
记录事件::探索条件已变.触发();
  对局::单例().失败 = false;
  世界请求::单例().请求保存();
}

}  // namespace 行动
