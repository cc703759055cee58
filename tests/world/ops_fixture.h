#pragma once
// A set-up survivor on a hand-built map for the operation tests: buildings with exactly the
// floors and cards a test names, and a snapshot of everything an action may change, so a
// refusal can be checked to have changed nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/fixed.h"
#include "fixture.h"
#include "world/ids.h"

namespace 测试 {

struct 快照 {
  int32_t 时间, 生命, 疲劳, 饥饿, 水分, 主页类型, 所在据点, 地图状态, 耐久, 武器, 防具, 医疗倒计时;
  int64_t 强化点;
  std::vector<int32_t> 据点键;
  std::vector<int32_t> 背包;
  std::vector<int32_t> 楼层;  // per location: current floor, floors reached, then card keys per floor
  bool operator==(const 快照&) const = default;
};

class 操作测试 : public 世界测试 {
 protected:
  void SetUp() override {
    世界测试::SetUp();
    新幸存者();
    // The refresh of the set-up may have added locations; the tests lay out their own.
    p->据点列表.clear();
  }

  快照 拍() const {
    快照 s{p->时间(), p->_生命, p->_疲劳, p->_饥饿, p->_水分, p->主页类型, p->玩家所在据点索引, p->地图状态,
           p->载具 ? p->载具->耐久 : 0, p->武器, p->防具, p->医疗物品使用倒计时, p->强化点(), {}, {}, {}};
    for (const auto& [k, j] : p->据点列表) {
      s.据点键.push_back(k);
      s.楼层.push_back(j->当前探索层数);
      s.楼层.push_back(j->已探索层数);
      for (const auto& [层, 卡] : j->据点内卡牌) {
        s.楼层.push_back(-1);
        for (const auto& [ck, c] : 卡) s.楼层.push_back(ck);
      }
    }
    for (const auto& [k, d] : p->背包) s.背包.push_back(d->数量);
    return s;
  }

  // A building with 层数 empty floors at distance 路程.
  std::shared_ptr<据点> 建筑(int32_t 层数, int32_t 路程 = 5) {
    auto j = std::make_shared<据点>();
    j->空据点 = false;
    j->类型 = 据点类型::建筑;
    j->名称 = "仓库";
    j->层数 = 层数;
    j->路程 = 路程;
    j->索引 = 索引分配::新索引();
    for (int32_t i = 0; i < 层数; ++i) j->据点内卡牌[i];
    p->据点列表.insert(j->索引, j);
    return j;
  }
  std::shared_ptr<据点2> 放(据点& j, int32_t 层, std::shared_ptr<据点2> c) {
    j.据点内卡牌[层].insert(c->索引, c);
    return c;
  }
  // A cabinet of 个数 finds of bread and water only, 搜索时间 2 hours each.
  std::shared_ptr<据点2> 柜子(int32_t 个数) {
    auto r = 卡牌规则("柜子", 卡牌类型::柜子);
    r->个数 = std::to_string(个数) + "-" + std::to_string(个数);
    r->搜索时间 = 2;
    r->物品价值范围 = "1-10";
    r->道具概率->insert("消耗品", 1.0f);
    return std::make_shared<据点2>(r);
  }
  std::shared_ptr<据点2> 僵尸(float 惊动概率) {
    auto r = 卡牌规则("丧尸", 卡牌类型::室内僵尸);
    r->数量 = "1-1";
    r->僵尸等级 = "1-1";
    r->惊动概率 = 惊动概率;
    return std::make_shared<据点2>(r);
  }
  std::shared_ptr<据点2> 床(int32_t 倍率) {
    auto r = 卡牌规则("床", 卡牌类型::床);
    r->休息倍率 = 倍率;
    return std::make_shared<据点2>(r);
  }
  std::shared_ptr<据点2> 堆(int32_t 道具键, int32_t 数量) {
    auto d = std::make_shared<道具>(*资源::单例().道具字典.at(道具键));
    d->数量 = 数量;
    return std::make_shared<据点2>(d);
  }
  // The player stands on floor 层 of j.
  void 站在(据点& j, int32_t 层 = 0) {
    p->主页类型 = 主页类型::据点内;
    p->玩家所在据点索引 = j.索引;
    j.当前探索层数 = 层;
    if (j.已探索层数 <= 层) j.已探索层数 = 层 + 1;
  }
  // Loads the bag to exactly 载重 (bread weighs 1; the car carries 100).
  void 背上(int32_t 载重) { p->背包.at(1)->数量 = 载重; }
  int32_t 持有(int32_t 道具键) const { return p->背包.at(道具键)->数量; }
};

}  // namespace 测试
