// The readers of the nine tables.

#include <utility>

#include "core/format.h"
#include "core/xml.h"
#include "data/context.h"
#include "data/table_reader.h"

namespace {

void 遍历(std::string_view 文件, const std::function<void(const 元素读取&)>& f) {
  auto 表 = 载入数据表(文件);
  遍历数据表(*表, [&](const pugi::xml_node& n, const xml位置& 位置) {
    元素读取 e(n, 位置);
    e.检查重复属性();
    f(e);
  });
}

// A duplicate key is reported on the attribute that holds it.
template <class M, class K, class V>
void 加入(M& 字典, const K& 键, V 值, const 元素读取& e, std::string_view 键属性) {
  if (!字典.insert(键, std::move(值)).second) e.报错(键属性, "重复的键 " + 文本(键));
}

std::shared_ptr<地图据点内卡牌刷新规则> 读取卡牌规则(const 元素读取& e) {
  auto r = std::make_shared<地图据点内卡牌刷新规则>();
  e.必需("名字");
  e.必需("类型");
  e.设置全部字段(*r, "地图据点内卡牌刷新规则");
  // Only cabinets draw by category; the children of other kinds are left alone.
  if (r->类型 != 0) return r;
  e.遍历子元素([&](const 元素读取& p) {
    float 概率 = p.必需实数("概率");
    if (!r->道具概率->insert(std::string(p.名字()), 概率).second) p.报错("重复的键 " + std::string(p.名字()));
  });
  return r;
}

std::shared_ptr<地图据点刷新规则> 读取据点规则(const 元素读取& e) {
  auto d = std::make_shared<地图据点刷新规则>();
  e.必需("名字");
  e.设置全部字段(*d, "地图据点刷新规则");
  e.遍历子元素([&](const 元素读取& k) {
    auto r = 读取卡牌规则(k);
    auto 名字 = r->名字;
    加入(d->据点规则字典, 名字, std::move(r), k, "名字");
  });
  return d;
}

// The tables move out while the new ones are read, so a fault can put them back.
struct 表格快照 {
  资源::按键<std::shared_ptr<道具>> 道具字典;
  std::vector<std::shared_ptr<开局礼包>> 开局礼包列表;
  资源::按键<std::shared_ptr<地图>> 地图字典;
  资源::按键<std::shared_ptr<尸潮生成规则>> 尸潮字典;
  资源::按键<std::shared_ptr<僵尸>> 僵尸字典;
  资源::按键<资源::按键<std::shared_ptr<僵尸>>> 等级_索引_僵尸;
  资源::按键<std::shared_ptr<npc生成规则>> npc生成规则字典;
  资源::按键<资源::按键<std::shared_ptr<工作台等级>>> 工作台类型_等级_字典;
  资源::按键<std::shared_ptr<主角等级>> 主角等级字典;
  std::shared_ptr<地图据点刷新规则> 家;
};

template <class A, class B>
void 交换表格(A& a, B& b) {
  std::swap(a.道具字典, b.道具字典);
  std::swap(a.开局礼包列表, b.开局礼包列表);
  std::swap(a.地图字典, b.地图字典);
  std::swap(a.尸潮字典, b.尸潮字典);
  std::swap(a.僵尸字典, b.僵尸字典);
  std::swap(a.等级_索引_僵尸, b.等级_索引_僵尸);
  std::swap(a.npc生成规则字典, b.npc生成规则字典);
  std::swap(a.工作台类型_等级_字典, b.工作台类型_等级_字典);
  std::swap(a.主角等级字典, b.主角等级字典);
  std::swap(a.家, b.家);
}

}  // namespace

void 资源::初始化资源() {
  读取表格();
  if (读取存档) cd = 读取存档();
}

void 资源::读取表格() {
  表格快照 旧;
  交换表格(旧, *this);
  try {
    读取家();
    读取地图();
    读取道具();
    读取开局礼包();
    读取尸潮级别();
    读取僵尸();
    读取npc();
    读取工作台等级();
    读取主角等级();
  } catch (...) {
    交换表格(旧, *this);
    throw;
  }
}

void 资源::读取家() {
  遍历("家", [&](const 元素读取& e) { 家 = 读取据点规则(e); });
}

void 资源::读取地图() {
  遍历("据点", [&](const 元素读取& m) {
    auto 图 = std::make_shared<地图>();
    m.必需("索引");
    m.设置全部字段(*图, "地图");
    m.遍历子元素([&](const 元素读取& n) {
      if (n.名字() == "领主") {
        图->领主索引列表.push_back(n.必需整数("怪物索引"));
        return;
      }
      auto d = 读取据点规则(n);
      auto 名字 = d->名字;
      加入(图->据点字典, 名字, std::move(d), n, "名字");
    });
    auto 键 = 图->索引;
    加入(地图字典, 键, std::move(图), m, "索引");
  });
}

void 资源::读取道具() {
  遍历("道具", [&](const 元素读取& 类) {
    类.遍历子元素([&](const 元素读取& e) {
      auto d = std::make_shared<道具>();
      d->类别 = std::string(类.名字());
      e.必需("索引");
      道具::属性表 属性;
      for (auto a : e.节点().attributes()) {
        std::string_view 名 = a.name();
        if (名 == "速度")
          d->速度(e.转<float>(a));
        else
          e.设置字段(*d, a, "道具");
        if (名 != "索引" && 名 != "名字") 属性.insert(std::string(名), a.value());
      }
      if (!属性.empty()) d->属性字典 = std::make_shared<const 道具::属性表>(std::move(属性));
      d->耐久上限 = d->耐久;
      auto 键 = d->索引;
      加入(道具字典, 键, std::move(d), e, "索引");
    });
  });
}

void 资源::读取开局礼包() {
  遍历("开局", [&](const 元素读取& g) {
    auto 包 = std::make_shared<开局礼包>();
    包->名称 = g.必需("礼包名称");
    包->免费 = std::string_view(g.节点().attribute("免费").value()) == "1";
    g.遍历子元素([&](const 元素读取& e) {
      int32_t 索引 = e.必需整数("索引");
      int32_t 数量 = e.必需整数("数量");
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
    r->索引 = h.必需整数("索引");
    r->名字 = h.必需("名字");
    r->绕路 = h.必需整数("绕路");
    h.遍历子元素([&](const 元素读取& z) {
      int32_t 等级 = z.必需整数("僵尸等级");
      加入(r->僵尸等级_僵尸数量_字典, 等级, z.必需("数量"), z, "僵尸等级");
    });
    auto 键 = r->索引;
    加入(尸潮字典, 键, std::move(r), h, "索引");
  });
}

void 资源::读取僵尸() {
  遍历("僵尸", [&](const 元素读取& e) {
    auto z = std::make_shared<僵尸>();
    e.必需("索引");
    e.设置全部字段(*z, "僵尸");
    z->血量上限 = z->血量;
    加入(僵尸字典, z->索引, z, e, "索引");
    等级_索引_僵尸[z->等级].insert(z->索引, z);
  });
}

void 资源::读取npc() {
  遍历("npc", [&](const 元素读取& e) {
    auto r = std::make_shared<npc生成规则>();
    e.必需("索引");
    e.设置全部字段(*r, "npc生成规则");
    auto 键 = r->索引;
    加入(npc生成规则字典, 键, std::move(r), e, "索引");
  });
}

void 资源::读取工作台等级() {
  遍历("工作台等级", [&](const 元素读取& t) {
    int32_t 类型 = t.必需整数("类型");
    加入(工作台类型_等级_字典, 类型, 按键<std::shared_ptr<工作台等级>>{}, t, "类型");
    auto& 各级 = 工作台类型_等级_字典.at(类型);
    t.遍历子元素([&](const 元素读取& l) {
      auto r = std::make_shared<工作台等级>();
      l.必需("等级");
      l.设置全部字段(*r, "工作台等级");
      auto 键 = r->等级;
      加入(各级, 键, std::move(r), l, "等级");
    });
  });
}

void 资源::读取主角等级() {
  遍历("等级", [&](const 元素读取& e) {
    auto r = std::make_shared<主角等级>();
    e.必需("索引");
    e.设置全部字段(*r, "主角等级");
    auto 键 = r->索引;
    加入(主角等级字典, 键, std::move(r), e, "索引");
  });
}
