// Members of 玩家 (world/player.h): a new survivor and the refresh of the map's locations.
#include "world/player.h"

#include <stdexcept>
#include <vector>

#include "core/deep_copy.h"
#include "core/format.h"
#include "data/context.h"
#include "data/fixed.h"
#include "world/draws.h"

void 玩家::初始化() {
  auto& z = 资源::单例();
  // Checked before anything changes, so a missing table leaves the record as it was.
  if (!z.家) throw std::runtime_error("玩家::初始化: 没有家的规则 (XML/家)");
  if (!z.地图字典.contains(0)) throw std::runtime_error("玩家::初始化: 地图表没有起始地图 0");
  if (!z.主角等级字典.contains(0)) throw std::runtime_error("玩家::初始化: 等级表没有索引 0");
  通用点 = 0;
  分配点 = 0;
  强化点(0);
  生命(100);
  生命上限 = 100;
  疲劳(100);
  疲劳上限 = 100;
  饥饿(100);
  饥饿上限 = 100;
  水分(100);
  水分上限 = 100;
  等级 = 更新主角等级(0);
  地图状态 = 地图状态::城市;
  背包.clear();
  // Every table item gets an entry, which lets code such as 燃油 use 背包.at without a check. Deep
  // copies keep count changes out of the shared table.
  for (const auto& [k, d] : z.道具字典) 背包.insert(k, 深拷贝(d));
  武器 = 固定道具::默认武器;
  防具 = 固定道具::默认防具;
  载具 = nullptr;
  解锁地图数量 = 2;
  时间(0);
  医疗物品使用倒计时 = 0;
  // A copy, because play changes the map: 加入据点 raises 当前探索度 and 判断尸潮牌 takes lords off its list.
  所在地图 = 深拷贝(z.地图字典.at(0));
  扣npc好感度倒计时 = 固定计时::好感衰减间隔;
  npc背包刷新倒计时 = 固定计时::npc背包刷新间隔;
  auto 家 = std::make_shared<据点>(z.家, 据点类型::家);
  据点列表.insert(家->索引, 家);
  更新地图据点数据();
}

void 玩家::加入据点(std::shared_ptr<据点> j) {
  // Read before the call below, where j may already be moved from.
  const int32_t k = j->索引;
  据点列表.insert_or_assign(k, std::move(j));
  所在地图->当前探索度 += 1;
}

void 玩家::更新地图据点数据() {
  if (抽取::实数() <= 0.1f) 判断据点牌();
  判断载具牌();
  判断尸潮牌();
}

void 玩家::判断据点牌() {
  const float x = 抽取::实数();
  float 累计 = 0;
  for (const auto& [名字, 规则] : 所在地图->据点字典) {
    // One draw is compared with a running sum. With chances 0.2 and 0.3, x = 0.4 passes the first
    // rule and lands on the second (sum 0.5), while x = 0.7 adds nothing.
    累计 += 规则->刷出概率;
    if (x > 累计) continue;
    if (所在地图->当前探索度 < 所在地图->探索度) 加入据点(std::make_shared<据点>(规则, 据点类型::建筑));
    return;
  }
}

void 玩家::判断载具牌() {
  const float x = 抽取::实数();
  if (!(x <= 所在地图->载具概率 && 所在地图->当前探索度 < 所在地图->探索度)) return;
  const int32_t 上限 = 抽取::范围(所在地图->载具价值);
  std::vector<std::shared_ptr<道具>> 可选;
  for (const auto& [k, d] : 资源::单例().道具字典)
    if (d->类别 == "载具" && d->价值 <= 上限) 可选.push_back(d);
  if (可选.empty()) return;
  加入据点(std::make_shared<据点>(深拷贝(可选[抽取::位置(可选.size())])));
}

void 玩家::判断尸潮牌() {
  const float x = 抽取::实数();
  if (!(x <= 所在地图->尸潮概率 && 所在地图->当前探索度 < 所在地图->探索度)) return;
  const int32_t a = 抽取::范围(所在地图->尸潮等级);
  const auto& 尸潮表 = 资源::单例().尸潮字典;
  // Rules are keyed from 0, so level 1 reads key 0.
  if (!尸潮表.contains(a - 1))
    throw std::runtime_error(格式化("地图 \"{0}\": 尸潮等级 {1} 没有尸潮规则 (索引 {2})", 所在地图->名字, a, a - 1));
  const auto& r = 尸潮表.at(a - 1);
  auto& 领主 = 所在地图->领主索引列表;
  // About half the time a waiting lord replaces the plain horde and moves to 已出现领主; 绕过尸潮 puts it
  // back.
  if (!领主.empty() && 抽取::实数() <= 0.5f) {
    const int32_t k = 领主.front();
    auto j = std::make_shared<据点>(r, k);
    领主.erase(领主.begin());
    所在地图->已出现领主.push_back(k);
    加入据点(std::move(j));
    return;
  }
  加入据点(std::make_shared<据点>(a, r));
}
