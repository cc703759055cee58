#include "actions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/events.h"
#include "core/format.h"
#include "data/context.h"
#include "world/draws.h"
#include "world/requests.h"

namespace 行动 {
namespace {

void 弹条(const std::string& s) { 事件::单例().触发事件("弹条", s); }
void 保存() { 世界请求::单例().请求保存(); }

int32_t 燃油(const 玩家& p) { return p.背包.at(道具::燃油索引)->数量; }

void 载具扣油(玩家& p, int32_t 小时) {
  if (!p.载具 || p.载具->油耗 <= 0) return;
  const int64_t 需要 = static_cast<int64_t>(小时) * p.载具->油耗;
  const int32_t f = static_cast<int32_t>(std::min<int64_t>(需要, 燃油(p)));
  p.背包.at(道具::燃油索引)->数量 -= f;
  弹条(格式化("油-{0}", f));
  事件::单例().触发事件("更新载具UI");
}

void 载具消耗耐久(玩家& p, int32_t 小时) {
  if (!p.载具) return;
  p.载具->耐久 -= 小时;
  事件::单例().触发事件("更新载具UI");
}

void 放下载具(玩家& p, std::shared_ptr<道具> 车) {
  auto j = std::make_shared<据点>(std::move(车));
  p.据点列表.insert(j->索引, j);
}

}  // namespace

void 开始新游戏(玩家& p, int32_t 通用点, const std::vector<int32_t>& 开局属性) {
  p.主页类型 = 0;
  p.初始化();
  p.通用点 = 通用点;
  for (std::size_t i = 0; i < 开局属性.size() && i < std::size(玩家::技能名称); ++i)
    *p.整数字段(玩家::技能名称[i]) = 开局属性[i];
  const auto& z = 资源::单例();
  for (const auto& 礼包 : z.开局礼包列表) {
    if (!礼包->免费) continue;
    for (const auto& [k, 数量] : 礼包->道具索引_道具数量_字典) {
      auto d = 深拷贝(z.道具字典.at(k));
      if (d->类别 != "载具") {
        p.进入背包(k, 数量);
      } else if (!p.载具) {
        p.载具 = d;
      } else if (d->价值 < p.载具->价值) {
        放下载具(p, d);
      } else {
        放下载具(p, p.载具);
        p.载具 = d;
      }
    }
  }
  保存();
}

int32_t 行程小时(const 玩家& p, int32_t 路程) {
  const float 速度 = p.载具 ? p.载具->速度() : 1.0f;
  return static_cast<int32_t>(std::floor(static_cast<float>(路程) / 速度));
}

void 驾车(玩家& p, int32_t 小时) {
  p.消耗时间(小时, 1, 1);
  载具扣油(p, 小时);
  载具消耗耐久(p, 小时);
}

bool 进入据点(玩家& p, int32_t 据点键) {
  if (p.负重超了()) {
    弹条("负重已满");
    return false;
  }
  auto j = p.据点列表.at(据点键);
  p.主页类型 = 1;
  p.玩家所在据点索引 = 据点键;
  j->当前探索层数 = 0;
  驾车(p, 行程小时(p, j->路程));
  if (j->已探索层数 == 0) j->已探索层数 = 1;
  保存();
  return true;
}

void 返回据点(玩家& p) {
  p.主页类型 = 0;
  if (auto j = p.当前所在据点()) j->当前探索层数 = 0;
  保存();
}

据点::楼层& 当前楼层(玩家& p) {
  auto j = p.当前所在据点();
  if (!j) throw std::logic_error("当前楼层: the player is in no location");
  return j->据点内卡牌[j->当前探索层数];
}

bool 当前层有僵尸(const 玩家& p) {
  auto j = p.当前所在据点();
  if (!j) return false;
  auto f = j->据点内卡牌.find(j->当前探索层数);
  if (f == j->据点内卡牌.end()) return false;
  return std::any_of(f->second.begin(), f->second.end(),
                     [](const auto& kv) { return kv.second->类型 == 卡牌类型::室内僵尸; });
}

bool 去往下层(玩家& p) {
  auto j = p.当前所在据点();
  if (!j || j->当前探索层数 >= j->层数 - 1 || 当前层有僵尸(p)) return false;
  j->当前探索层数 += 1;
  if (j->已探索层数 == j->当前探索层数) j->已探索层数 += 1;
  return true;
}

bool 去往上层(玩家& p) {
  auto j = p.当前所在据点();
  if (!j || j->当前探索层数 <= 0 || 当前层有僵尸(p)) return false;
  j->当前探索层数 -= 1;
  return true;
}

namespace {
bool 判断是否惊动丧尸(玩家& p) {
  for (const auto& [k, c] : 当前楼层(p))
    if (c->类型 == 卡牌类型::室内僵尸 && 抽取::实数() <= c->惊动概率) return true;
  return false;
}
}  // namespace

搜索结果 搜索物资(玩家& p, int32_t 次数, std::shared_ptr<据点2> 柜子) {
  auto 结果 = 搜索结果::完成;
  int32_t 已搜 = 0;
  while (已搜 < 次数) {
    if (p.负重超了()) {
      弹条("负重已满");
      结果 = 搜索结果::负重已满;
      break;
    }
    if (判断是否惊动丧尸(p)) {
      结果 = 搜索结果::惊动;
      break;
    }
    auto d = p.选择道具(*柜子);
    p.背包.at(d->索引)->数量 += d->数量;
    柜子->个数 -= 1;
    ++已搜;
    if (柜子->个数 == 0) {
      当前楼层(p).erase(柜子->索引);
      结果 = 搜索结果::搜空;
      break;
    }
  }
  p.消耗时间(已搜 * 柜子->搜索时间, 1, 1);
  事件::单例().触发事件("更新载具UI");
  保存();
  return 结果;
}

void 床上休息(玩家& p, int32_t 小时, const 据点2& 床) {
  p.消耗时间(小时, 0, 床.休息倍率);
  保存();
}

bool 使用道具(玩家& p, 道具& d, int32_t n) {
  if (n <= 0 || d.数量 < n) return false;
  if (d.类别 == "消耗品") {
    p.水分(p.水分() + n * d.水分);
    p.饥饿(p.饥饿() + n * d.饥饿);
    p.生命(p.生命() + n * d.生命);
    p.疲劳(p.疲劳() + n * d.疲劳);
    d.数量 -= n;
  } else if (d.类别 == "医疗") {
    if (p.医疗物品使用倒计时 > 0) {
      弹条(格式化("医疗物品{0}h之后可以再次使用", p.医疗物品使用倒计时));
      return false;
    }
    d.数量 -= n;
    const float H = static_cast<float>(p.医疗);
    const auto 每个 = static_cast<int32_t>(std::floor((H / (H + 100.0f) + 1.0f) * static_cast<float>(d.生命)));
    p.生命(p.生命() + n * 每个);
    p.医疗物品使用倒计时 = d.冷却时间;
  } else if (d.类别 == "稀有品") {
    d.数量 -= n;
    const int64_t 点 = static_cast<int64_t>(n) * d.强化点;
    p.强化点(p.强化点() + 点);
    弹条(格式化("获得{0}强化点", 点));
  } else {
    return false;
  }
  事件::单例().触发事件("更新载具UI");
  保存();
  return true;
}

void 丢弃道具(玩家& p, 道具& d, int32_t n) {
  n = std::min(n, d.数量);
  if (n <= 0) return;
  d.数量 -= n;
  if (p.主页类型 == 1 && p.当前所在据点()) {
    auto& 层 = 当前楼层(p);
    for (auto& [k, c] : 层) {
      if (c->类型 == 卡牌类型::丢弃物品 && c->d && c->d->索引 == d.索引) {
        c->d->数量 += n;
        事件::单例().触发事件("更新道具牌", c);
        保存();
        return;
      }
    }
    auto 堆 = 深拷贝(资源::单例().道具字典.at(d.索引));
    堆->数量 = n;
    auto c = std::make_shared<据点2>(堆);
    层.insert(c->索引, c);
    事件::单例().触发事件("更新道具牌", c);
  }
  事件::单例().触发事件("更新载具UI");
  保存();
}

bool 绕过尸潮(玩家& p, int32_t 据点键) {
  if (p.负重超了()) {
    弹条("负重已满");
    return false;
  }
  auto r = p.据点列表.at(据点键);
  if (r->存在领主) {
    p.所在地图->领主索引列表.push_back(r->领主索引);
    auto& 已 = p.所在地图->已出现领主;
    if (auto it = std::find(已.begin(), 已.end(), r->领主索引); it != 已.end()) 已.erase(it);
  }
  驾车(p, 行程小时(p, r->路程));
  p.据点列表.erase(据点键);
  事件::单例().触发事件("更新探索按钮");
  保存();
  return true;
}

bool 替换载具(玩家& p, int32_t 据点键) {
  auto r = p.据点列表.at(据点键);
  if (p.驾驶 < r->d->驾驶需求) {
    弹条(格式化("{0}需要驾驶技能达到{1}", r->d->名字, r->d->驾驶需求));
    return false;
  }
  auto q = std::make_shared<据点>(p.载具);
  q->索引 = r->索引;
  p.据点列表.insert_or_assign(据点键, q);
  p.载具 = 深拷贝(r->d);
  事件::单例().触发事件("更新载具UI");
  保存();
  return true;
}

void 出发(玩家& p, int32_t 地图索引) {
  const auto& m = 资源::单例().地图字典.at(地图索引);
  const int32_t 路程 = 行程小时(p, m->路程);
  p.主页类型 = 0;
  p.初始地图 = false;
  p.地图状态 = 1;
  p.所在地图 = 深拷贝(m);
  p.所在地图->剩余路程 = 路程;
  p.远行中 = true;
  p.据点列表.clear();
  保存();
}

bool 前进(玩家& p, int32_t 小时) {
  p.消耗时间(小时, 1, 1);
  p.所在地图->剩余路程 -= 小时;
  if (小时 == 10) {
    载具消耗耐久(p, 小时);
    载具扣油(p, 小时);
  } else {
    载具扣油(p, 小时);
    载具消耗耐久(p, 小时);
  }
  const bool 到达 = p.所在地图->剩余路程 <= 0;
  if (到达) {
    p.地图状态 = 0;
    p.远行中 = false;
  }
  保存();
  return 到达;
}

}  // namespace 行动
