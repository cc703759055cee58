/*
 * Builds two save graphs, one from literal values and one grown by the world rules from loaded
 * tables. The small helpers return a fresh object on each call, so an object is shared only where
 * the same pointer is stored twice, and those repeats are deliberate. The generated graph depends
 * on process-wide state: the tables must be loaded first, and building it reseeds the global
 * random source and borrows the current-player hook, which it clears at the end.
 */
#include "game_graphs.h"

#include <limits>
#include <stdexcept>

#include "core/deep_copy.h"
#include "core/format.h"
#include "core/random.h"
#include "data/context.h"
#include "platform/base/resources.h"
#include "world/game_in_play.h"
#include "world/ids.h"

namespace {

// Keep in step with game_peer/Fixture.cs: same values, same order, same sharing.

std::shared_ptr<道具> 物(int32_t 索引, std::string 类别, std::string 名字, int64_t 价值, int32_t 数量) {
  auto d = std::make_shared<道具>();
  d->类别 = std::move(类别);
  d->索引 = 索引;
  d->名字 = std::move(名字);
  d->重量 = 1;
  d->价值 = 价值;
  d->数量 = 数量;
  // The attributes repeat the fields as text, so the literal "1" has to follow 重量 if that ever
  // changes.
  d->加属性("重量", "1");
  d->加属性("价值", std::to_string(价值));
  return d;
}

std::shared_ptr<道具> 水(int32_t 数量) {
  auto d = 物(0, "消耗品", "纯净水", 4, 数量);
  d->水分 = 30;
  d->加属性("水分", "30");
  return d;
}

std::shared_ptr<道具> 小刀(int32_t 数量) {
  auto d = 物(301, "武器", "小刀", 20, 数量);
  d->伤害 = 5;
  d->射程 = 1;
  // This character lies outside the Basic Multilingual Plane: four bytes in UTF-8, a surrogate
  // pair in .NET strings.
  d->飞行文字 = "🔪";
  d->飞行速度 = 12.5f;
  d->冷却 = 0.75f;
  d->近战需求 = 3;
  d->耐久 = d->耐久上限 = 60;
  d->加属性("飞行文字", "🔪");
  return d;
}

std::shared_ptr<道具> 车(std::string 名字, int32_t 耐久) {
  auto d = 物(801, "载具", std::move(名字), 300, 0);
  d->重量 = 0;
  d->_速度 = 2.5f;
  d->记录速度 = 2.5f;
  d->载重 = 100;
  d->油耗 = 3;
  d->撞击 = 15;
  d->驾驶需求 = 2;
  d->耐久 = 耐久;
  d->耐久上限 = 50;
  return d;
}

std::shared_ptr<僵尸> 尸(int32_t 索引, std::string 名字, int32_t 等级, int32_t 血量, int32_t 血量上限) {
  auto z = std::make_shared<僵尸>();
  z->索引 = 索引;
  z->名字 = std::move(名字);
  z->等级 = 等级;
  z->血量 = 血量;
  z->血量上限 = 血量上限;
  // Damage and defence follow from the level: level 3 gives 9 and 2, level 9 gives 27 and 8.
  z->伤害 = 等级 * 3;
  z->防御 = 等级 - 1;
  z->移速 = 2;
  z->射程 = 1;
  return z;
}

std::shared_ptr<据点2> 卡(int32_t 类型, std::string 名字, int32_t 索引) {
  auto c = std::make_shared<据点2>();
  c->类型 = 类型;
  c->名字 = std::move(名字);
  // Callers file the card under this same number in its floor's map, by hand, so the two must be
  // kept equal.
  c->索引 = 索引;
  return c;
}

std::shared_ptr<据点> 地点(std::string 名称, int32_t 类型, int32_t 索引) {
  auto j = std::make_shared<据点>();
  j->名称 = std::move(名称);
  j->类型 = 类型;
  j->空据点 = false;
  j->索引 = 索引;
  return j;
}

}  // namespace

std::shared_ptr<存档数据> 样例存档() {
  // Both slots below point to this one object, which makes it shared across players. Its third
  // value does not fit in 32 bits.
  auto 级 = std::make_shared<主角等级>();
  *级 = {3, 4, 5000000000LL, 2, 5};

  auto 台 = std::make_shared<工作台等级>();
  台->索引 = 1;
  台->等级 = 2;
  台->布置时间 = 3;
  台->生长时间 = 24;
  台->采集时间 = 2;
  台->产出 = 6;
  台->可以使用 = 1;
  台->升级 = 40;
  台->普通套餐 = 0.5f;
  // Negative zero compares equal to zero, and the NaN below equals nothing, itself included, so
  // only a comparison of bits or text shows whether they survived.
  台->精品套餐 = -0.0f;
  台->豪华套餐 = std::numeric_limits<float>::quiet_NaN();
  台->烹饪列表 = {{"米饭", 2, 0.5f}, {"", -1, 1e-7f}};
  台->最小倍率 = 1;
  台->最大倍率 = 3;
  台->制作时间 = 4;
  台->消耗 = 5;
  台->发酵时间 = 48;

  // These two stand for table entries: both cabinets below list the same objects, and the second
  // lists the water twice.
  auto 表水 = 水(0);
  auto 表刀 = 小刀(0);

  auto 货架 = std::make_shared<地图据点内卡牌刷新规则>();
  货架->名字 = "货架";
  货架->类型 = 0;
  货架->出现概率 = 1;
  货架->搜索时间 = 1;
  货架->个数 = "4-7";
  货架->物品价值范围 = "1-30";
  货架->消耗品概率 = 0.5f;
  货架->道具概率->insert("消耗品", 0.6f);
  货架->道具概率->insert("武器", 0.9f);
  auto 丧尸 = std::make_shared<地图据点内卡牌刷新规则>();
  丧尸->名字 = "丧尸";
  丧尸->类型 = 1;
  丧尸->出现概率 = 0.35f;
  丧尸->僵尸等级 = "1-1";
  丧尸->数量 = "1-2";
  丧尸->惊动概率 = 0.08f;
  auto 超市 = std::make_shared<地图据点刷新规则>();
  超市->名字 = "镇上超市";
  超市->路程 = "2-6";
  超市->层数 = "1-2";
  超市->危险度 = "0-1";
  超市->刷出概率 = 0.16f;
  超市->npc等级 = "1-2";
  超市->npc数量 = 0.2f;
  超市->据点规则字典.insert("货架", 货架);
  超市->据点规则字典.insert("丧尸", 丧尸);
  auto 镇 = std::make_shared<地图>();
  镇->索引 = 0;
  镇->名字 = "青石镇";
  镇->路程 = 30;
  镇->探索度 = 30;
  镇->尸潮等级 = "1-2";
  镇->尸潮概率 = 0.05f;
  镇->载具价值 = "50-300";
  镇->载具概率 = 0.025f;
  镇->据点字典.insert("镇上超市", 超市);
  镇->当前探索度 = 3;
  镇->领主索引列表 = {1001, 1002};

  auto 流浪汉 = std::make_shared<npc>();
  流浪汉->索引 = 11;
  流浪汉->名称 = "流浪汉";
  流浪汉->等级 = 2;
  // Equal in value to the knife in his bag but a separate object, so a reader that merges equal
  // items would change the graph.
  流浪汉->武器 = 小刀(1);
  流浪汉->_好感 = 130;
  流浪汉->喜好 = 水(0);
  流浪汉->价值范围 = "1-50";
  流浪汉->血量 = 45;
  流浪汉->血量上限 = 50;
  流浪汉->移速 = 3;
  流浪汉->背包.insert(0, 水(3));
  流浪汉->背包.insert(301, 小刀(1));
  流浪汉->最小价值 = 1;
  流浪汉->最大价值 = 50;
  auto 猎人 = std::make_shared<npc>();
  猎人->索引 = 12;
  猎人->名称 = "猎人";
  猎人->等级 = 5;
  猎人->_好感 = -4;
  猎人->价值范围 = "20-100";
  猎人->血量 = 猎人->血量上限 = 60;
  猎人->移速 = 4;
  猎人->在队伍里 = true;
  猎人->离队倒计时 = 100;
  猎人->最小价值 = 20;
  猎人->最大价值 = 100;
  // Fields not set here keep their defaults; the interop test counts on _好感 being 0 for this one.
  auto 老兵 = std::make_shared<npc>();
  老兵->索引 = 13;
  老兵->名称 = "老兵";
  老兵->等级 = 9;
  老兵->防具 = 物(501, "防具", "布衣", 20, 1);
  老兵->背包.insert(0, 水(std::numeric_limits<int32_t>::max()));

  auto 床 = 卡(2, "床", 21);
  床->休息倍率 = 5;
  auto 种植 = 卡(4, "种植", 22);
  种植->初始等级 = 2;
  种植->据点状态 = 1;
  种植->生长倒计时 = 7;
  种植->产出奖励 = 6;
  种植->工作台 = 台;
  auto 堆 = 卡(11, "纯净水", 23);
  堆->d = 水(4);
  auto 柜1 = 卡(0, "货架", 31);
  柜1->搜索时间 = 1;
  柜1->个数 = 5;
  柜1->物品价值范围 = "1-30";
  柜1->最小价值 = 1;
  柜1->最大价值 = 30;
  // The rule's own probability map, not a copy; the second cabinet points to it too.
  柜1->道具_概率 = 货架->道具概率;
  柜1->道具字典预处理字典.insert("消耗品", {表水});
  柜1->道具字典预处理字典.insert("武器", {表刀});
  auto 人卡 = 卡(3, "流浪汉", 32);
  人卡->npc = 流浪汉;
  auto 尸卡 = 卡(1, "丧尸", 33);
  尸卡->个数 = 2;
  尸卡->等级 = "1-1";
  尸卡->惊动概率 = 0.08f;
  尸卡->僵尸列表 = {尸(1, "丧尸", 1, 7, 10), 尸(2, "丧尸", 1, 12, 12)};
  auto 柜2 = 卡(0, "货架", 34);
  柜2->道具_概率 = 货架->道具概率;
  柜2->道具字典预处理字典.insert("消耗品", {表水, 表水});
  // A key with an empty list, which must stay distinct from a missing key.
  柜2->道具字典预处理字典.insert("武器", {});

  auto 家 = 地点("家", 0, 1);
  家->层数 = 1;
  家->已探索层数 = 1;
  家->据点内卡牌[0] = {{21, 床}, {22, 种植}, {23, 堆}};
  auto 楼 = 地点("镇上超市", 1, 2);
  楼->路程 = 4;
  楼->层数 = 2;
  楼->危险度 = 1;
  楼->npc等级 = "1-2";
  楼->npc数量 = 0.2f;
  楼->已探索层数 = 2;
  楼->当前探索层数 = 1;
  楼->据点内卡牌[0] = {{31, 柜1}, {32, 人卡}};
  楼->据点内卡牌[1] = {{33, 尸卡}, {34, 柜2}};
  auto 停车 = 地点("自行车", 2, 3);
  停车->路程 = 3;
  停车->d = 车("自行车", 20);
  auto 尸潮 = 地点("尸王", 4, 4);
  尸潮->路程 = 5;
  尸潮->僵尸列表 = {尸(3, "屠夫", 3, 30, 30)};
  尸潮->尸潮领主 = 尸(1001, "尸王", 9, 480, 500);
  尸潮->尸潮领主->飞行文字 = "☠";
  尸潮->尸潮领主->飞行速度 = 8.5f;
  尸潮->领主索引 = 1001;
  尸潮->存在领主 = true;

  auto a = std::make_shared<玩家>();
  a->通用点 = 3;
  a->分配点 = 4;
  a->_强化点 = 9000000000LL;
  a->等级 = 级;
  a->开档时间 = "2024-03-05 09:15:30";
  a->权重 = 6;
  a->_时间 = 50;
  // Deliberately out of range, like _水分 at 101 of 100 below: clamping on load would show up as a
  // difference.
  a->_生命 = -5;
  a->生命上限 = 130;
  a->_疲劳 = 80;
  a->疲劳上限 = 120;
  a->_饥饿 = 0;
  a->饥饿上限 = 100;
  a->_水分 = 101;
  a->水分上限 = 100;
  a->近战 = 12;
  a->探索 = 10;
  a->手工 = 7;
  a->社交 = 50;
  a->射击 = 33;
  a->后勤 = 100;
  a->医疗 = 1;
  a->驾驶 = 2;
  a->研究 = 49;
  a->武器 = 301;
  a->防具 = 501;
  // Keyed by each place's own index, 1 to 4, so 玩家所在据点索引 = 2 below means the supermarket.
  for (const auto& j : {家, 楼, 停车, 尸潮}) a->据点列表.insert(j->索引, j);
  a->背包.insert(0, 水(3));
  a->背包.insert(301, 小刀(1));
  a->背包.insert(801, 车("自行车", 50));
  a->载具 = 车("三轮车", 40);
  a->解锁地图数量 = 2;
  a->所在地图 = 镇;
  a->玩家所在据点索引 = 2;
  a->主页类型 = 主页类型::据点内;
  a->初始地图 = false;
  a->医疗物品使用倒计时 = -3;
  // Card 22 is the planting card, found on floor 0 of place 1.
  a->生长据点.insert(22, {0, 1});
  a->npc列表.insert(12, 猎人);
  a->npc列表.insert(13, 老兵);
  // The same object as in npc列表, not a copy; the interop test breaks this link to prove the peer
  // notices.
  a->参战npc.insert(12, 猎人);
  a->扣npc好感度倒计时 = 24;
  a->npc背包刷新倒计时 = 240;
  // Already in 据点列表, and the card on the next line already lies on the supermarket's second floor,
  // so both are second references.
  a->遭遇尸潮 = 尸潮;
  a->遭遇丧尸 = 尸卡;
  // 201 goes in before 0, so sorting by key would give a different order.
  a->战斗收获.insert(201, 3);
  a->战斗收获.insert(0, 1);
  a->礼包列表 = {"HF2024", "引号\"与\\反斜杠\n换行"};
  a->新手礼包 = false;

  auto b = std::make_shared<玩家>();
  // The second slot leaves most fields at their defaults and puts the integer limits in the rest.
  b->通用点 = std::numeric_limits<int32_t>::min();
  b->分配点 = std::numeric_limits<int32_t>::max();
  b->_强化点 = std::numeric_limits<int64_t>::min();
  b->等级 = 级;
  b->开档时间 = "2023-12-31 11:59:59";
  b->权重 = 2;
  b->地图状态 = 1;
  b->遭遇尸潮 = std::make_shared<据点>();
  b->远行中 = true;

  auto d = std::make_shared<存档数据>();
  d->存档权重 = 7;
  // Has to match a key of 存档字典, here the first player's start time.
  d->存档索引 = a->开档时间;
  d->存档字典.insert(a->开档时间, a);
  d->存档字典.insert(b->开档时间, b);
  d->每日礼包可领取 = false;
  d->下次可领取每日礼包时间 = {plat::DateTime{638450000000000000LL}, 日期时间::本地};
  d->通用点 = 20;
  d->基础通用点 = 20;
  d->广告通用点 = 5;
  auto 包1 = std::make_shared<开局礼包>();
  包1->名称 = "新手包";
  包1->免费 = true;
  包1->道具索引_道具数量_字典 = {{1, 2}, {5, 1}};
  包1->已激活 = true;
  包1->礼包物品介绍 = "纯净水*2,方便面*1";
  auto 包2 = std::make_shared<开局礼包>();
  包2->名称 = "广告包";
  包2->道具索引_道具数量_字典 = {{704, 10}};
  包2->礼包物品介绍 = "汽油*10";
  d->开局礼包列表 = {包1, 包2};
  // Values run 0, 5, 10 and so on in the order of 技能名称, so two swapped skills cannot go unnoticed.
  int32_t v = 0;
  for (const auto& 名 : d->技能名称()) {
    d->开局属性.insert(名, v);
    v += 5;
  }
  return d;
}

void 载入游戏数据表() {
  // A static initialiser runs once even with several threads; if reading throws, the next call
  // tries again.
  static bool 已读 = [] {
    plat::Resources::setRoots({HF_SOURCE_RESOURCES});
    资源::单例().读取表格();
    return true;
  }();
  (void)已读;
}

std::shared_ptr<存档数据> 合成存档(const 合成参数& a) {
  auto& z = 资源::单例();
  if (!z.家 || !z.地图字典.contains(0)) throw std::runtime_error("合成存档: the tables are not loaded");
  // Reseeding on each call keeps earlier random draws from influencing this graph.
  随机源::全局().设种子(a.种子);
  auto d = std::make_shared<存档数据>();
  std::shared_ptr<玩家> 当前;
  for (int s = 0; s < a.槽数; ++s) {
    auto p = std::make_shared<玩家>();
    // The start time is also the slot's key, so it must differ per slot: 10 January, then 11
    // January. Beyond 22 slots the day would pass 31.
    p->开档时间 = 格式化("2024-01-{0} 10:00:00", 10 + s);
    // Set before 初始化 and the constructors below, so that a rule asking for the current player gets
    // the one being built.
    对局::单例().当前玩家 = [p] { return p; };
    p->初始化();
    // Copied so that the slot's vehicle is not the table's own object.
    p->载具 = 深拷贝(z.道具字典.at(801));
    // Every rule of the starting map in turn, with its floors fixed and one survivor a floor.
    std::vector<std::shared_ptr<地图据点刷新规则>> 规则;
    for (const auto& [名, r] : p->所在地图->据点字典) {
      // Changing a copy leaves the loaded table intact for later slots and calls. With 层数 = 3 the
      // range becomes "3-3", which leaves one possible floor count.
      auto x = std::make_shared<地图据点刷新规则>(*r);
      x->层数 = 格式化("{0}-{0}", a.层数);
      x->npc数量 = 1.0f;
      规则.push_back(x);
    }
    for (int i = 0; i < a.据点数; ++i) {
      // Rules are reused in turn: with 3 rules, 5 buildings take 0, 1, 2, 0, 1. The map needs at
      // least one rule, or the modulo divides by zero.
      auto j = std::make_shared<据点>(规则[std::size_t(i) % 规则.size()], 据点类型::建筑);
      p->据点列表.insert(j->索引, j);
    }
    for (int i = 0; i < a.好友数; ++i) {
      // The argument alternates 1, 2, and friends at even positions also join the party as the
      // same object: 5 friends give a party of 3.
      auto n = std::make_shared<npc>(1 + i % 2);
      p->npc列表.insert(n->索引, n);
      if (i % 2 == 0) p->参战npc.insert(n->索引, n);
    }
    for (const auto& [k, j] : p->据点列表)
      for (const auto& [层, 卡牌] : j->据点内卡牌)
        for (const auto& [ck, c] : 卡牌)
          if (c->工作台 && p->生长据点.size() < 3) p->生长据点.insert(ck, {层, k});
    p->战斗收获.insert(201, 2);
    p->礼包列表 = {"HF2024"};
    d->存档字典.insert(p->开档时间, p);
    当前 = p;
  }
  // The hook's lambda owns the last player, so clearing it releases that reference and stops later
  // code from seeing this one as current.
  对局::单例().当前玩家 = nullptr;
  // The last slot built becomes the current one; with no slots the index stays null.
  d->存档索引 = 当前 ? std::optional(当前->开档时间) : std::nullopt;
  d->初始化开局数据();
  d->更新存档权重();
  return d;
}
