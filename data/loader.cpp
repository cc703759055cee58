// The readers of the nine tables.

#include <utility>

#include "core/format.h"
#include "core/xml.h"
#include "data/check.h"
#include "data/context.h"
#include "data/table_reader.h"

namespace {

// ---- What each element may hold (the tables' README lists the same bounds) ----

constexpr auto 概率 = 实数在(0, 1);
constexpr auto 非负 = 整数不小于(0);
constexpr auto 正数 = 整数大于(0);
constexpr int32_t 最高僵尸等级 = 10;
constexpr int32_t 工作台最高等级 = 10;
constexpr int32_t 主角最高等级 = 100;
// Horde and survivor level ranges: the content check walks every level of them.
constexpr int32_t 最高等级范围 = 100;

const 元素规格 地图规格{
    "地图",
    {"索引", "名字", "路程", "探索度", "尸潮等级", "尸潮概率", "载具价值", "载具概率"},
    {{"索引", 非负}, {"路程", 非负}, {"探索度", 正数}, {"尸潮等级", 范围在(1, 最高等级范围)}, {"尸潮概率", 概率},
     {"载具价值", 范围在(0)}, {"载具概率", 概率}}};

const 元素规格 领主规格{"领主", {"怪物索引"}, {}, true, true};

// Shared by city locations and the home. npc等级 is bounded here but listed as required by neither
// spec; 读取据点规则 demands it only when npc数量 is above 0.
const std::vector<属性限制> 据点规则限制{{"路程", 范围在(0)},   {"层数", 范围在(1)},     {"危险度", 范围在(0)},
                                        {"刷出概率", 概率}, {"npc等级", 范围在(1, 最高等级范围)}, {"npc数量", 实数不小于(0)}};
const 元素规格 据点规格{"据点", {"名字", "路程", "层数", "危险度", "刷出概率", "npc数量"}, 据点规则限制};
// The home is never drawn, so it has no 刷出概率 to need.
const 元素规格 家规格{"据点", {"名字", "路程", "层数", "危险度", "npc数量"}, 据点规则限制};

// The bound on 类型 shuts out 11, while 3 passes it and is refused afterwards in 读取卡牌规则.
const 元素规格 卡牌规格{"卡牌",
                        {"名字", "类型", "出现概率"},
                        {{"类型", 整数在(0, 10)},
                         {"出现概率", 概率},
                         {"搜索时间", 非负},
                         {"个数", 范围在(1)},
                         {"物品价值范围", 范围在(0)},
                         {"僵尸等级", 范围在(1, 最高僵尸等级)},
                         {"数量", 范围在(1)},
                         {"惊动概率", 概率},
                         {"休息倍率", 正数},
                         {"初始等级", 整数在(0, 工作台最高等级)}}};
// What each kind of card uses; 3 (survivors) and 11 are made by the world, never by a rule.
std::vector<std::string_view> 卡牌类型必需(int32_t 类型) {
  // 读取卡牌规则 calls this after its checks, so the default stands for kinds 4 to 10.
  switch (类型) {
    case 0: return {"搜索时间", "个数", "物品价值范围"};
    case 1: return {"僵尸等级", "数量", "惊动概率"};
    case 2: return {"休息倍率"};
    default: return {"初始等级"};
  }
}
// The element name is left empty because each child's own name is the category key.
const 元素规格 分类规格{"", {"概率"}, {{"概率", 概率}}, true, true};

const 元素规格 道具规格{"道具",
                        {"索引", "名字"},
                        {{"索引", 非负},     {"重量", 非负},       {"价值", 非负},       {"强化点", 非负},
                         {"飞行速度", 实数不小于(0)}, {"耐久", 非负},  {"近战需求", 非负},   {"伤害", 非负},
                         {"射程", 非负},     {"冷却", 实数不小于(0)}, {"冷却时间", 非负},  {"射击需求", 非负},
                         {"防御", 非负},     {"厨艺需求", 非负},   {"成品索引", 非负},   {"修理值", 非负},
                         {"驾驶需求", 非负}, {"速度", 实数大于(0)}, {"撞击", 非负},       {"载重", 非负},
                         {"油耗", 非负},     {"数量", 非负}},
                        false,
                        true};

const 元素规格 礼包规格{"礼包", {"礼包名称", "免费"}, {}, true};
const 元素规格 礼包道具规格{"道具", {"索引", "数量"}, {{"数量", 正数}}, true, true};

const 元素规格 尸潮规格{"尸潮", {"索引", "名字", "绕路"}, {{"索引", 非负}, {"绕路", 非负}}, true};
const 元素规格 尸潮僵尸规格{
    "僵尸", {"僵尸等级", "数量"}, {{"僵尸等级", 整数在(1, 最高僵尸等级)}, {"数量", 范围在(0)}}, true, true};

const 元素规格 僵尸规格{"僵尸",
                        {"索引", "名字", "等级", "血量", "伤害", "移速", "射程", "飞行文字", "飞行速度"},
                        {{"索引", 非负},
                         {"等级", 整数在(1, 最高僵尸等级)},
                         {"血量", 正数},
                         {"伤害", 非负},
                         {"防御", 非负},
                         {"移速", 正数},
                         {"射程", 正数},
                         {"飞行速度", 实数大于(0)}},
                        false,
                        true};

const 元素规格 npc规格{"npc",
                       {"索引", "名称", "等级", "价值范围", "血量", "移速"},
                       {{"索引", 非负}, {"等级", 范围在(1, 最高等级范围)}, {"价值范围", 范围在(0)}, {"血量", 范围在(1)}, {"移速", 正数}},
                       false,
                       true};

const 元素规格 工作台规格{"工作台", {"类型"}, {{"类型", 整数在(4, 10)}}, true};
const 元素规格 工作台等级规格{"等级",
                              {"等级", "可以使用", "升级"},
                              {{"索引", 非负},
                               {"等级", 整数在(0, 工作台最高等级)},
                               {"布置时间", 非负},
                               {"生长时间", 非负},
                               {"采集时间", 非负},
                               {"产出", 非负},
                               {"可以使用", 整数在(0, 1)},
                               {"升级", 非负},
                               {"普通套餐", 实数不小于(0)},
                               {"精品套餐", 实数不小于(0)},
                               {"豪华套餐", 实数不小于(0)},
                               {"最小倍率", 非负},
                               {"最大倍率", 非负},
                               {"制作时间", 非负},
                               {"消耗", 非负},
                               {"发酵时间", 非负}},
                              false,
                              true};
// What each fixture's rows drive (growing, cooking, crafting, brewing, collecting rain).
std::vector<std::string_view> 工作台类型必需(int32_t 类型) {
  // 工作台规格 has already held 类型 to 4 through 10, so the default means 6, 7 and 8.
  switch (类型) {
    case 4: return {"布置时间", "生长时间", "产出"};
    case 5: return {"普通套餐", "精品套餐", "豪华套餐"};
    case 9: return {"布置时间", "发酵时间", "产出", "消耗"};
    case 10: return {"布置时间", "采集时间", "产出"};
    default: return {"制作时间", "消耗", "最小倍率", "最大倍率"};
  }
}

const 元素规格 主角等级规格{"等级",
                            {"索引", "等级", "最大强化点", "可分配点", "四属性增加"},
                            {{"索引", 非负},
                             {"等级", 整数在(0, 主角最高等级)},
                             {"最大强化点", 正数},
                             {"可分配点", 整数在(0, 100)},
                             {"四属性增加", 非负}},
                            false,
                            true};

void 必需全部(const 元素读取& e, const std::vector<std::string_view>& 名) {
  // 必需 is called for its fault on a missing attribute and the returned text is dropped. The copy
  // into a std::string supplies the terminating zero that a string_view does not promise.
  for (auto n : 名) e.必需(std::string(n).c_str());
}

void 遍历(std::string_view 文件, const std::function<void(const 元素读取&)>& f) {
  // The loaded table is held in a local for the whole walk, because the nodes handed to f are only
  // handles into it.
  auto 表 = 载入数据表(文件);
  遍历数据表(*表, [&](const pugi::xml_node& n, const xml位置& 位置) {
    元素读取 e(n, 位置);
    // Covers the elements the walk itself reaches; 遍历子元素 runs the same check on the children.
    e.检查重复属性();
    f(e);
  });
}

// A duplicate key is reported on the attribute that holds it.
template <class M, class K, class V>
void 加入(M& 字典, const K& 键, V 值, const 元素读取& e, std::string_view 键属性) {
  // Callers that move their record in must copy the key to a local first. Arguments are evaluated
  // in no fixed order, so reading the key through the pointer in the same call could find it
  // already moved from.
  if (!字典.insert(键, std::move(值)).second) e.报错(键属性, "重复的键 " + 文本(键));
}

void 记下(资源& r, const void* 行, const 元素读取& e) {
  // Rows are keyed by address, so a row must already sit where it will stay. Records made with
  // make_shared qualify, since moving the pointer into a table leaves the record in place.
  r.行位置.insert_or_assign(行, e.行位置());
}

std::shared_ptr<地图据点内卡牌刷新规则> 读取卡牌规则(资源& 表, const 元素读取& e) {
  auto r = std::make_shared<地图据点内卡牌刷新规则>();
  e.符合(卡牌规格);
  e.设置全部字段(*r, "地图据点内卡牌刷新规则");
  // Needed besides the spec because the allowed kinds have a gap: the bound 0 to 10 alone would
  // let 3 through.
  if (r->类型 == 3) e.报错("类型", "\"3\"（幸存者）不能由卡牌规则生成（可用 0、1、2、4 到 10）");
  必需全部(e, 卡牌类型必需(r->类型));
  记下(表, r.get(), e);
  // Only cabinets draw by category; the children of other kinds are left alone.
  if (r->类型 != 0) return r;
  e.遍历子元素([&](const 元素读取& p) {
    p.符合(分类规格);
    float 概率值 = p.必需实数("概率");
    // A category has no record of its own, so its position is filed under the address of the
    // threshold stored in the table.
    auto [it, 新] = r->道具概率->insert(std::string(p.名字()), 概率值);
    if (!新) p.报错("重复的键 " + std::string(p.名字()));
    记下(表, &it->second, p);
  });
  return r;
}

std::shared_ptr<地图据点刷新规则> 读取据点规则(资源& 表, const 元素读取& e, const 元素规格& 规格) {
  auto d = std::make_shared<地图据点刷新规则>();
  e.符合(规格);
  e.设置全部字段(*d, "地图据点刷新规则");
  // A location without survivors may leave the level range out; with npc数量 0.5, for example, it
  // must be given.
  if (d->npc数量 > 0) e.必需("npc等级");
  记下(表, d.get(), e);
  e.遍历子元素([&](const 元素读取& k) {
    auto r = 读取卡牌规则(表, k);
    auto 名字 = r->名字;
    加入(d->据点规则字典, 名字, std::move(r), k, "名字");
  });
  return d;
}

}  // namespace

void 资源::初始化资源() {
  // Reading comes first because 检查内容 compares whole tables with each other. Its findings are
  // joined one per line into a single 表错误, so one start shows them all.
  读取表格();
  // The game does not start on tables that break a promise between them either.
  if (auto 问题 = 检查内容(*this); !问题.empty()) {
    std::string 全部;
    for (const auto& p : 问题) 全部 += (全部.empty() ? "" : "\n") + p;
    throw 表错误(全部);
  }
}

std::string 资源::位置(const void* 行) const {
  auto it = 行位置.find(行);
  // A row that was never recorded gives an empty string, not an error.
  return it == 行位置.end() ? std::string{} : it->second;
}

资源::表格快照 资源::复制表格() const {
  // The values are matched to the members of 表格快照 by position, so their order here must follow its
  // declaration.
  return {道具字典, 开局礼包列表, 地图字典, 尸潮字典, 僵尸字典, 等级_索引_僵尸, npc生成规则字典, 工作台类型_等级_字典,
          主角等级字典, 家, 行位置};
}

// Exchanges every table with the snapshot, so calling it twice with the same snapshot restores the
// start. A new table has to be added here and in 复制表格, or a failed read would not bring its old
// rows back.
void 资源::交换表格(表格快照& s) {
  std::swap(道具字典, s.道具字典);
  std::swap(开局礼包列表, s.开局礼包列表);
  std::swap(地图字典, s.地图字典);
  std::swap(尸潮字典, s.尸潮字典);
  std::swap(僵尸字典, s.僵尸字典);
  std::swap(等级_索引_僵尸, s.等级_索引_僵尸);
  std::swap(npc生成规则字典, s.npc生成规则字典);
  std::swap(工作台类型_等级_字典, s.工作台类型_等级_字典);
  std::swap(主角等级字典, s.主角等级字典);
  std::swap(家, s.家);
  std::swap(行位置, s.行位置);
}

void 资源::读取表格() {
  // The tables move out while the new ones are read, so a fault can put them back.
  表格快照 旧;
  // 旧 starts out empty, so this also clears the members. Without that, a second load would meet
  // its own earlier keys and 加入 would report them as duplicates.
  交换表格(旧);
  try {
    读取家();
    读取地图();
    // Must stay ahead of 读取开局礼包, which looks its item ids up in 道具字典.
    读取道具();
    读取开局礼包();
    读取尸潮级别();
    读取僵尸();
    读取npc();
    读取工作台等级();
    读取主角等级();
  } catch (...) {
    // Puts the old tables back; the half-read ones land in 旧 and are destroyed with it while the
    // fault travels on.
    交换表格(旧);
    throw;
  }
}

void 资源::读取家() {
  遍历("家", [&](const 元素读取& e) { 家 = 读取据点规则(*this, e, 家规格); });
}

void 资源::读取地图() {
  遍历("据点", [&](const 元素读取& m) {
    auto 图 = std::make_shared<地图>();
    m.符合(地图规格);
    m.设置全部字段(*图, "地图");
    记下(*this, 图.get(), m);
    // Runs parallel to 领主索引列表. Positions wait here because a later push_back may move the integers
    // and leave an address recorded earlier pointing nowhere.
    std::vector<std::string> 领主行;
    m.遍历子元素([&](const 元素读取& n) {
      if (n.名字() == "领主") {
        n.符合(领主规格);
        图->领主索引列表.push_back(n.必需整数("怪物索引"));
        领主行.push_back(n.行位置());
        return;
      }
      // Any child other than 领主 ends up here, and 据点规格 then rejects every element name but 据点.
      auto d = 读取据点规则(*this, n, 据点规格);
      auto 名字 = d->名字;
      加入(图->据点字典, 名字, std::move(d), n, "名字");
    });
    // The list is complete now, so its entries keep their addresses.
    for (std::size_t i = 0; i < 领主行.size(); ++i) 行位置.insert_or_assign(&图->领主索引列表[i], 领主行[i]);
    auto 键 = 图->索引;
    加入(地图字典, 键, std::move(图), m, "索引");
  });
}

void 资源::读取道具() {
  遍历("道具", [&](const 元素读取& 类) {
    // The outer element is only a category: its name becomes 类别 for the items inside, and it may
    // carry no attributes.
    if (类.节点().first_attribute()) 类.报错(类.节点().first_attribute().name(), "道具分类元素不带属性");
    类.遍历子元素([&](const 元素读取& e) {
      auto d = std::make_shared<道具>();
      d->类别 = std::string(类.名字());
      e.符合(道具规格);
      道具::属性表 属性;
      for (auto a : e.节点().attributes()) {
        std::string_view 名 = a.name();
        // 速度 goes through its setter and not the field table, so it is converted here with 转,
        // which still reports bad text on the attribute.
        if (名 == "速度")
          d->速度(e.转<float>(a));
        else
          e.设置字段(*d, a, "道具");
        // Keeps the text as written beside the typed fields, for all attributes except the id and
        // the name. An item with only those two gets no 属性字典 from here.
        if (名 != "索引" && 名 != "名字") 属性.insert(std::string(名), a.value());
      }
      if (!属性.empty()) d->属性字典 = std::make_shared<const 道具::属性表>(std::move(属性));
      // The table gives one durability figure, so it serves as both current value and upper limit.
      // This has to follow the attribute loop, which fills 耐久.
      d->耐久上限 = d->耐久;
      记下(*this, d.get(), e);
      auto 键 = d->索引;
      加入(道具字典, 键, std::move(d), e, "索引");
    });
  });
}

void 资源::读取开局礼包() {
  遍历("开局", [&](const 元素读取& g) {
    auto 包 = std::make_shared<开局礼包>();
    g.符合(礼包规格);
    包->名称 = g.必需("礼包名称");
    // 符合 has already made sure that 免费 is present, so the attribute can be converted directly.
    包->免费 = g.转<bool>(g.节点().attribute("免费"));
    记下(*this, 包.get(), g);
    g.遍历子元素([&](const 元素读取& e) {
      e.符合(礼包道具规格);
      int32_t 索引 = e.必需整数("索引");
      int32_t 数量 = e.必需整数("数量");
      // Checked before 更新礼包介绍, which would answer an unknown id with std::out_of_range and no file
      // or line.
      if (!道具字典.contains(索引)) e.报错("索引", "道具表里没有道具 " + 文本(索引));
      加入(包->道具索引_道具数量_字典, 索引, 数量, e, "索引");
    });
    包->更新礼包介绍(道具字典);
    开局礼包列表.push_back(std::move(包));
  });
}

void 资源::读取尸潮级别() {
  遍历("尸潮分级", [&](const 元素读取& h) {
    auto r = std::make_shared<尸潮生成规则>();
    h.符合(尸潮规格);
    r->索引 = h.必需整数("索引");
    r->名字 = h.必需("名字");
    r->绕路 = h.必需整数("绕路");
    记下(*this, r.get(), h);
    h.遍历子元素([&](const 元素读取& z) {
      z.符合(尸潮僵尸规格);
      int32_t 等级 = z.必需整数("僵尸等级");
      // 数量 is stored as range text such as "2-5", not as a number; only 僵尸等级 is converted, to
      // serve as the key.
      加入(r->僵尸等级_僵尸数量_字典, 等级, z.必需("数量"), z, "僵尸等级");
      // The stored text is looked up again because its address exists only once the entry is in
      // the dictionary.
      记下(*this, &r->僵尸等级_僵尸数量_字典.at(等级), z);
    });
    auto 键 = r->索引;
    加入(尸潮字典, 键, std::move(r), h, "索引");
  });
}

void 资源::读取僵尸() {
  遍历("僵尸", [&](const 元素读取& e) {
    auto z = std::make_shared<僵尸>();
    e.符合(僵尸规格);
    e.设置全部字段(*z, "僵尸");
    // A zombie row starts at full health, so the limit is copied from 血量 once the fields are set.
    z->血量上限 = z->血量;
    记下(*this, z.get(), e);
    // The pointer is copied, not moved, since the next line needs it again. Both tables then share
    // one record, so a change through either shows in both.
    加入(僵尸字典, z->索引, z, e, "索引");
    // The insert result can be ignored: a repeated 索引 has already thrown in 加入.
    等级_索引_僵尸[z->等级].insert(z->索引, z);
  });
}

void 资源::读取npc() {
  遍历("npc", [&](const 元素读取& e) {
    auto r = std::make_shared<npc生成规则>();
    e.符合(npc规格);
    e.设置全部字段(*r, "npc生成规则");
    记下(*this, r.get(), e);
    auto 键 = r->索引;
    加入(npc生成规则字典, 键, std::move(r), e, "索引");
  });
}

void 资源::读取工作台等级() {
  遍历("工作台等级", [&](const 元素读取& t) {
    t.符合(工作台规格);
    int32_t 类型 = t.必需整数("类型");
    // The empty inner table goes in before any level is read, so a second element with the same 类型
    // fails at once instead of merging its levels into the first.
    加入(工作台类型_等级_字典, 类型, 按键<std::shared_ptr<工作台等级>>{}, t, "类型");
    auto& 各级 = 工作台类型_等级_字典.at(类型);
    t.遍历子元素([&](const 元素读取& l) {
      auto r = std::make_shared<工作台等级>();
      l.符合(工作台等级规格);
      // The needed attributes depend on the 类型 of the parent element, so the fixed 工作台等级规格 cannot
      // list them.
      必需全部(l, 工作台类型必需(类型));
      l.设置全部字段(*r, "工作台等级");
      // Both multipliers default to 0, so a row with neither passes. A row giving only 最小倍率 2
      // fails, as 0 is below 2, and the message quotes an empty 最大倍率.
      if (r->最大倍率 < r->最小倍率)
        l.报错("最大倍率", "\"" + std::string(l.节点().attribute("最大倍率").value()) + "\" 小于最小倍率 \"" +
                               l.节点().attribute("最小倍率").value() + "\"");
      记下(*this, r.get(), l);
      auto 键 = r->等级;
      加入(各级, 键, std::move(r), l, "等级");
    });
  });
}

void 资源::读取主角等级() {
  遍历("等级", [&](const 元素读取& e) {
    auto r = std::make_shared<主角等级>();
    e.符合(主角等级规格);
    e.设置全部字段(*r, "主角等级");
    记下(*this, r.get(), e);
    auto 键 = r->索引;
    // The key is 索引, not 等级, so two rows with the same 等级 are not refused here.
    加入(主角等级字典, 键, std::move(r), e, "索引");
  });
}
