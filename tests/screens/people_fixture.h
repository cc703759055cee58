#pragma once
// Screen tests with other survivors: a building the player stands in, survivors on its floor,
// friends made the way the game makes them (a survivor card befriended by the world rules),
// and a recorder of the record events the panels are meant to fire.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "save/store.h"
#include "slot_fixture.h"
#include "world/barter.h"
#include "world/card.h"
#include "world/ids.h"
#include "world/location.h"
#include "world/survivor.h"

namespace 测试 {

class 人物测试 : public 存档测试 {
 protected:
  void SetUp() override {
    存档测试::SetUp();
    for (auto& [k, d] : p->背包) d->数量 = 0;
    p->社交 = 0;  // the deals' arithmetic below assumes no social skill
    楼 = std::make_shared<据点>();
    楼->空据点 = false;
    楼->类型 = 据点类型::建筑;
    楼->名称 = "仓库";
    楼->层数 = 2;
    楼->索引 = 索引分配::新索引();
    for (int32_t i = 0; i < 楼->层数; ++i) 楼->据点内卡牌[i];
    p->据点列表.insert(楼->索引, 楼);
  }
  void 站在楼里(int32_t 层 = 0) {
    p->主页类型 = 主页类型::据点内;
    p->玩家所在据点索引 = 楼->索引;
    楼->当前探索层数 = 层;
    楼->已探索层数 = std::max(楼->已探索层数, 层 + 1);
  }
  // A survivor of level 等级 on the current floor, with nothing to trade yet.
  std::shared_ptr<据点2> 幸存者卡牌(int32_t 等级, int32_t 好感 = 0) {
    auto c = std::make_shared<据点2>(等级);
    c->npc->_好感 = 好感;
    for (auto& [k, d] : c->npc->背包) d->数量 = 0;
    楼->据点内卡牌[楼->当前探索层数].insert(c->索引, c);
    return c;
  }
  // A friend as the game makes one: a survivor met in the building and befriended there.
  std::shared_ptr<npc> 交朋友(int32_t 等级, int32_t 好感, int32_t 喜好 = 1) {
    const auto 原处 = p->主页类型;
    站在楼里();
    auto c = 幸存者卡牌(等级, 好感);
    c->npc->喜好 = std::make_shared<道具>(*资源::单例().道具字典.at(喜好));
    行动::结为好友(*p, *c);
    p->主页类型 = 原处;
    return c->npc;
  }
  int32_t& 我有(int32_t k) { return p->背包.at(k)->数量; }
  int64_t 保存次数() {
    驱动.frames(1);  // save requests are served once a frame
    存档::单例().等待写完();
    return 存档::单例().统计数据().保存次数;
  }
  std::vector<std::string> 子名(const std::string& 节点) {
    std::vector<std::string> v;
    for (const auto& c : 驱动.find(节点).children()) v.push_back(c->name());
    return v;
  }

  std::shared_ptr<据点> 楼;
};

// The names of the record events fired while it lives, in order.
class 事件簿 {
 public:
  explicit 事件簿(std::vector<std::string> 名称) : 名称_(std::move(名称)) {
    for (const auto& 名 : 名称_)
      事件::单例().添加监听事件(名, 监听键{this, 名}, std::function<void()>([this, 名] { 记下.push_back(名); }));
    事件::单例().添加监听事件<std::shared_ptr<据点2>>("卡牌已变", 监听键{this, "卡牌已变"},
                                                    [this](const std::shared_ptr<据点2>& c) {
                                                      记下.emplace_back("卡牌已变");
                                                      道具牌.push_back(c);
                                                    });
  }
  ~事件簿() {
    for (const auto& 名 : 名称_) 事件::单例().移除监听事件(名, 监听键{this, 名});
    事件::单例().移除监听事件<std::shared_ptr<据点2>>("卡牌已变", 监听键{this, "卡牌已变"});
  }
  事件簿(const 事件簿&) = delete;
  事件簿& operator=(const 事件簿&) = delete;
  int 次数(const std::string& 名) const { return static_cast<int>(std::count(记下.begin(), 记下.end(), 名)); }

  std::vector<std::string> 记下;
  std::vector<std::shared_ptr<据点2>> 道具牌;

 private:
  std::vector<std::string> 名称_;
};

}  // namespace 测试
