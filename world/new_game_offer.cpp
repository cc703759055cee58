#include "world/new_game_offer.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "world/new_game.h"
#include "world/notices.h"

namespace 行动 {

namespace {

void 重掷(存档数据& cd, int32_t 下限, int32_t 上限) {
  cd.更新通用点();
  cd.初始化开局属性(下限, 上限);
  通知::保存();
}

}  // namespace

bool 开局加点(存档数据& cd, const std::string& 技能) {
  auto it = cd.开局属性.find(技能);
  if (it == cd.开局属性.end()) throw std::invalid_argument("开局加点: 没有这个技能: " + 技能);
  if (cd.通用点 <= 0) return false;
  cd.通用点 -= 1;
  it->second += 1;
  通知::保存();
  return true;
}

void 开局普通随机(存档数据& cd) { 重掷(cd, 0, 50); }

void 开局高级随机(存档数据& cd) { 重掷(cd, 20, 80); }

void 开局通用加十(存档数据& cd) {
  cd.广告通用点 += 开局广告加点;
  cd.通用点 += 开局广告加点;
  通知::保存();
}

bool 激活开局礼包(存档数据& cd, 开局礼包& r) {
  if (r.已激活) return false;
  r.已激活 = true;
  通知::保存();
  return true;
}

void 重置开局(存档数据& cd) {
  cd.初始化开局数据();
  通知::保存();
}

std::string 空闲存档键(const 存档数据& cd, plat::DateTime 时刻) {
  for (;;) {
    std::string 键 = plat::Clock::format(时刻, 存档键格式);
    if (!cd.存档字典.contains(键)) return 键;
    时刻 = 时刻 + plat::TimeSpan::fromSeconds(1);
  }
}

std::shared_ptr<玩家> 开始游戏(存档数据& cd, plat::DateTime 时刻) {
  std::vector<std::shared_ptr<开局礼包>> 已开;
  for (const auto& r : cd.开局礼包列表)
    if (r->已激活) 已开.push_back(r);
  const auto 属性 = cd.开局属性;
  const int32_t 通用点 = cd.通用点;

  // The slot is in place and the next game's offer reset before the world sets the survivor
  // up, because the set-up asks for the save: that one save then holds all of it.
  struct 原样 {
    std::optional<std::string> 存档索引;
    int32_t 通用点, 基础通用点, 广告通用点;
    std::vector<std::shared_ptr<开局礼包>> 礼包;
    有序字典<std::string, int32_t> 属性;
  } 旧{cd.存档索引, cd.通用点, cd.基础通用点, cd.广告通用点, cd.开局礼包列表, cd.开局属性};
  auto p = std::make_shared<玩家>();
  p->开档时间 = 空闲存档键(cd, 时刻);
  cd.存档字典.insert(p->开档时间, p);
  cd.存档索引 = p->开档时间;
  cd.初始化开局数据();
  try {
    开始新游戏(*p, 通用点, 属性, 已开);
  } catch (...) {
    // The world refuses before it changes the survivor; take the slot back and the offer too.
    cd.存档字典.erase(p->开档时间);
    cd.存档索引 = 旧.存档索引;
    cd.通用点 = 旧.通用点;
    cd.基础通用点 = 旧.基础通用点;
    cd.广告通用点 = 旧.广告通用点;
    cd.开局礼包列表 = 旧.礼包;
    cd.开局属性 = 旧.属性;
    throw;
  }
  通知::保存();
  return p;
}

}  // namespace 行动
