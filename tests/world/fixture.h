/*
 * Gives world tests a small, known game to run in: helpers build single rows, one function loads
 * them into the process-wide tables, and a gtest base class resets the shared state around a test.
 * The player is set up from those tables, so a test that changes rows does so before it asks for a
 * ready survivor. The recorder hooks itself into the event centre and the save request while it
 * lives. It has to be created after the set-up, which empties the event centre.
 */
#pragma once
// Small in-memory tables for the world tests, and a recorder of the events the world fires.
// Tests build exactly the rows they reason about; the shipped content is not involved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/random.h"
#include "data/context.h"
#include "world/game_in_play.h"
#include "world/ids.h"
#include "world/notices.h"
#include "world/player.h"
#include "world/requests.h"

namespace 测试 {

inline std::shared_ptr<道具> 物品(int32_t k, std::string 类别, std::string 名字, int64_t 价值, int32_t 重量 = 1) {
  auto d = std::make_shared<道具>();
  d->索引 = k;
  d->类别 = std::move(类别);
  d->名字 = std::move(名字);
  d->价值 = 价值;
  d->重量 = 重量;
  return d;
}

inline std::shared_ptr<地图据点内卡牌刷新规则> 卡牌规则(std::string 名字, int32_t 类型, float 出现概率 = 1.0f) {
  auto r = std::make_shared<地图据点内卡牌刷新规则>();
  r->名字 = std::move(名字);
  r->类型 = 类型;
  r->出现概率 = 出现概率;
  return r;
}

inline std::shared_ptr<地图据点刷新规则> 据点规则(std::string 名字, std::string 层数, std::string 危险度,
                                               float npc数量 = 0) {
  auto r = std::make_shared<地图据点刷新规则>();
  r->名字 = std::move(名字);
  r->路程 = "3-3";
  r->层数 = std::move(层数);
  r->危险度 = std::move(危险度);
  r->npc等级 = "2-2";
  r->npc数量 = npc数量;
  r->刷出概率 = 1.0f;
  return r;
}

inline void 加规则(地图据点刷新规则& 据点, std::shared_ptr<地图据点内卡牌刷新规则> r) {
  // The name is copied out first: the call moves r, and arguments have no fixed evaluation order,
  // so reading r->名字 inside it could go through an emptied pointer.
  const std::string 名字 = r->名字;
  据点.据点规则字典.insert(名字, std::move(r));
}

// Fills 资源 with a small game: a few items of every category, zombies of levels 1 to 3 and a
// lord, two horde rules, survivor rules, workbenches, four player levels, the home and map 0.
inline void 小型数据表() {
  // The tables belong to a singleton that outlives a test, so each is cleared before it is filled;
  // otherwise rows added by an earlier test would remain.
  auto& z = 资源::单例();
  z.道具字典.clear();
  for (auto d : {物品(0, "消耗品", "纯净水", 1), 物品(1, "消耗品", "面包", 10), 物品(2, "消耗品", "罐头", 50),
                 物品(101, "医疗", "绷带", 30), 物品(201, "稀有品", "芯片", 100), 物品(301, "武器", "小刀", 20),
                 物品(302, "武器", "长枪", 80), 物品(303, "武器", "空枪", 30), 物品(501, "防具", "布衣", 20),
                 物品(502, "防具", "纸甲", 40), 物品(601, "材料", "面粉", 5), 物品(602, "材料", "食材", 5),
                 物品(701, "材料", "载具零件", 10), 物品(704, "材料", "汽油", 2), 物品(705, "材料", "建材", 10),
                 物品(801, "载具", "单车", 300, 0), 物品(802, "载具", "卡车", 2000, 0)}) {
    z.道具字典.insert(d->索引, d);
  }
  // 物品 sets only key, category, name, value and weight, so effects are added to the stored rows
  // here; 303 gets no damage.
  z.道具字典.at(1)->饥饿 = 20;
  z.道具字典.at(0)->水分 = 20;
  z.道具字典.at(301)->伤害 = 5;
  z.道具字典.at(302)->伤害 = 12;
  z.道具字典.at(501)->防御 = 3;
  z.道具字典.at(502)->防御 = 5;
  for (int32_t k : {801, 802}) {
    auto& v = *z.道具字典.at(k);
    v.载重 = 100;
    v.耐久 = v.耐久上限 = 50;
    v.速度(2.5f);
  }
  z.道具字典.at(802)->油耗 = 3;

  z.僵尸字典.clear();
  z.等级_索引_僵尸.clear();
  auto 加僵尸 = [&](int32_t k, std::string 名字, int32_t 等级, int32_t 血量) {
    auto s = std::make_shared<僵尸>();
    s->索引 = k;
    s->名字 = std::move(名字);
    s->等级 = 等级;
    s->血量 = s->血量上限 = 血量;
    s->伤害 = 等级 * 10;
    z.僵尸字典.insert(k, s);
    z.等级_索引_僵尸[等级].insert(k, s);
  };
  加僵尸(1, "游荡者", 1, 10);
  加僵尸(2, "爬行者", 1, 12);
  加僵尸(3, "屠夫", 3, 30);
  加僵尸(4, "胖子", 3, 40);
  加僵尸(1001, "尸王", 9, 500);

  z.尸潮字典.clear();
  for (int32_t i = 0; i < 2; ++i) {
    auto s = std::make_shared<尸潮生成规则>();
    s->索引 = i;
    s->名字 = "尸潮" + std::to_string(i);
    s->绕路 = 5 + i;
    s->僵尸等级_僵尸数量_字典.insert(1, "2-2");
    // The range 0-0 keeps level 3 out of horde 0, so the two rules can be told apart by what they
    // draw.
    s->僵尸等级_僵尸数量_字典.insert(3, i == 0 ? "0-0" : "1-1");
    s->僵尸等级_僵尸数量_字典.insert(7, "4-4");  // no zombie of level 7: draws nothing
    z.尸潮字典.insert(i, s);
  }

  z.npc生成规则字典.clear();
  auto 加npc规则 = [&](int32_t k, std::string 名称, std::string 等级, std::string 价值范围) {
    auto r = std::make_shared<npc生成规则>();
    r->索引 = k;
    r->名称 = std::move(名称);
    r->等级 = std::move(等级);
    r->价值范围 = std::move(价值范围);
    r->血量 = "40-60";
    r->移速 = 3;
    z.npc生成规则字典.insert(k, r);
  };
  加npc规则(0, "流浪汉", "1-4", "1-50");
  加npc规则(1, "猎人", "3-6", "20-100");
  加npc规则(2, "老兵", "9-9", "60-90");

  z.工作台类型_等级_字典.clear();
  for (int32_t 类型 : {4, 10}) {
    for (int32_t 级 : {0, 1}) {
      auto w = std::make_shared<工作台等级>();
      w->等级 = 级;
      w->可以使用 = 级 == 0 ? 0 : 1;
      w->生长时间 = 6;
      w->采集时间 = 4;
      w->产出 = 3;
      z.工作台类型_等级_字典[类型].insert(级, w);
    }
  }

  z.主角等级字典.clear();
  for (int32_t i = 0; i <= 3; ++i) {
    auto l = std::make_shared<主角等级>();
    l->索引 = i;
    // Indexes 0 to 3 become levels 1, 2, 3 and 100, so index and level must not be mixed up.
    l->等级 = i == 3 ? 100 : i + 1;
    l->最大强化点 = 100;
    l->可分配点 = 2;
    l->四属性增加 = 5;
    z.主角等级字典.insert(i, l);
  }

  auto 家 = 据点规则("家", "1-1", "0-0");
  加规则(*家, 卡牌规则("床", 2));
  auto 种植 = 卡牌规则("种植", 4);
  加规则(*家, 种植);
  z.家 = 家;

  auto m = std::make_shared<地图>();
  m->索引 = 0;
  m->名字 = "小镇";
  m->路程 = 10;
  m->探索度 = 30;
  m->尸潮等级 = "1-2";
  m->尸潮概率 = 0.3f;
  m->载具价值 = "500-3000";
  m->载具概率 = 0.3f;
  auto 超市 = 据点规则("超市", "1-3", "0-2", 1.5f);
  auto 柜 = 卡牌规则("货架", 0, 0.8f);
  柜->个数 = "2-4";
  柜->搜索时间 = 2;
  柜->物品价值范围 = "1-100";
  // The numbers are rising thresholds for one draw, not separate chances: up to 0.5 gives 消耗品,
  // above that up to 0.8 gives 武器, and a higher draw falls back to 消耗品.
  柜->道具概率->insert("消耗品", 0.5f);
  柜->道具概率->insert("武器", 0.8f);
  加规则(*超市, 柜);
  auto 尸 = 卡牌规则("丧尸", 1, 0.3f);
  尸->数量 = "1-2";
  尸->僵尸等级 = "1-1";
  尸->惊动概率 = 0.1f;
  加规则(*超市, 尸);
  加规则(*超市, 卡牌规则("床", 2, 0.5f));
  m->据点字典.insert("超市", 超市);
  m->领主索引列表 = {1001};
  z.地图字典.clear();
  z.地图字典.insert(0, m);

  对局::单例().失败 = false;
}

// Records the names of the world's events in firing order; the save request shows as "保存".
class 事件记录 {
 public:
  事件记录() {
    using namespace 记录事件;
    for (const auto* e : {&时间已变, &生命已变, &疲劳已变, &饥饿已变, &水分已变, &背包已变, &载具已变, &装备已变,
                          &据点列表已变, &探索条件已变}) {
      const std::string 名(e->名称);
      // 名 is captured by value because it ends with this loop pass, while the listener stays until
      // the event centre is emptied.
      事件::单例().添加监听事件(名, 监听键{this, 名}, std::function<void()>([this, 名] { 名称.emplace_back(名); }));
    }
    事件::单例().添加监听事件<std::string>("弹条", 监听键{this, "弹条"}, [this](const std::string& s) {
      名称.emplace_back("弹条");
      弹条.push_back(s);
    });
    事件::单例().添加监听事件<int32_t>(记录事件::小时已过.名称, 监听键{this, "小时已过"}, [this](const int32_t& v) {
      名称.emplace_back("小时已过");
      小时.push_back(v);
    });
    事件::单例().添加监听事件<std::shared_ptr<据点2>>(记录事件::卡牌已变.名称, 监听键{this, "卡牌已变"},
                                                    [this](const std::shared_ptr<据点2>& c) {
                                                      名称.emplace_back("卡牌已变");
                                                      道具牌.push_back(c);
                                                    });
    // Saving is a request hook, not an event, so it is recorded here to keep its place among the
    // events in 名称.
    世界请求::单例().保存存档 = [this] { 名称.emplace_back("保存"); };
  }
  // Empties the whole event centre, not just its own listeners, which capture this. A second
  // recorder alive at the same time would be silenced, so use one at a time.
  ~事件记录() {
    事件::单例().清空事件中心();
    世界请求::单例().保存存档 = nullptr;
  }
  事件记录(const 事件记录&) = delete;
  事件记录& operator=(const 事件记录&) = delete;

  void 清空() {
    名称.clear();
    弹条.clear();
    小时.clear();
    道具牌.clear();
  }
  bool 有(const std::string& 名) const { return std::find(名称.begin(), 名称.end(), 名) != 名称.end(); }

  std::vector<std::string> 名称;
  std::vector<std::string> 弹条;
  std::vector<int> 小时;
  std::vector<std::shared_ptr<据点2>> 道具牌;
};

// A fresh game process: tables, a seeded random source, numbering from 1, no hooks, no events.
class 世界测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    事件::单例().清空事件中心();
    小型数据表();
    随机源::全局().设种子(20240601);
    索引分配::重置();
    世界请求::单例().清零();
    世界请求::单例().保存存档 = nullptr;
    世界请求::单例().打开失败面板 = nullptr;
    p = std::make_shared<玩家>();
    // Returns p as it is when asked, not the pointer of this moment, so a test that replaces p is
    // followed.
    对局::单例().当前玩家 = [this] { return p; };
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before the fixture is destroyed.
    对局::单例().当前玩家 = nullptr;
    事件::单例().清空事件中心();
  }

  // A set-up survivor with a vehicle, as a new game leaves it.
  void 新幸存者() {
    p->初始化();
    // A copy, so wear on the vehicle does not reach the table row.
    p->载具 = std::make_shared<道具>(*资源::单例().道具字典.at(801));
  }

  std::shared_ptr<玩家> p;
};

}  // namespace 测试
