/*
 * Checks the templates and the loaded tables, gathering faults as texts so that one run can report
 * many. 检查数据 drives it: it checks the templates, reads the tables into the 资源 singleton, then has
 * 检查内容 run a 检查器 over them. The checker's methods share one list, 问题_, and find positions through
 * the addresses of the loaded rows. The result is 0 with a summary line, or 1 after the faults are
 * printed.
 */
#include "data/check.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "core/boot.h"
#include "core/format.h"
#include "platform/base/resources.h"
#include "platform/templates/templates.h"
#include "core/xml.h"
#include "data/check_play.h"
#include "data/context.h"
#include "data/fixed.h"

namespace {

// Card rules need a workbench row for each level from their 初始等级 up to this one.
constexpr int32_t 工作台最高等级 = 10;
// The level whose row ends the walk in 检查主角等级.
constexpr int32_t 主角最高等级 = 100;
// The ram's spoils hold exactly the loot items 201 to 210.
constexpr int32_t 撞击最低等级 = 1;
constexpr int32_t 撞击最高等级 = 10;


class 检查器 {
 public:
  // Keeps a reference, so the tables must outlive the checker.
  explicit 检查器(const 资源& r) : r_(r) {}

  // The order of the calls is the order of the report. The list is moved out at the end, so a
  // checker is good for one run.
  std::vector<std::string> 运行() {
    检查固定道具();
    检查地图();
    if (!r_.家)
      问题(std::string("XML/家.xml") + ": <数据>: 没有家的据点规则");
    else
      检查据点规则("家.xml", "家", *r_.家);
    检查尸潮();
    检查npc规则();
    检查主角等级();
    检查开局礼包();
    检查制作窗口(r_, 问题_);
    检查战斗数值(r_, 问题_);
    return std::move(问题_);
  }

 private:
  void 问题(std::string s) { 问题_.push_back(std::move(s)); }
  // The two numbers of a range text, or a problem naming where it stands.
  std::optional<范围> 范围值(const 行址& 行, const char* 字段, const std::string& 文本) {
    // Both kinds of fault are reported here and give nullopt, so callers skip the checks that
    // depend on the range without reporting it again.
    try {
      范围 v = 解析范围(文本);
      if (v.最小 > v.最大) {
        问题(格式化("{0}: \"{1}\" 的下限大于上限", 行.在(字段), 文本));
        return std::nullopt;
      }
      return v;
    } catch (const 转换错误&) {
      问题(格式化("{0}: \"{1}\" 不是范围 a 或 a-b", 行.在(字段), 文本));
      return std::nullopt;
    }
  }

  bool 有道具(int32_t k) const { return r_.道具字典.contains(k); }

  // What is wrong with drawing an ordinary zombie of level l (hordes, indoor cards), or empty:
  // the level must exist and hold a zombie that no city leads its horde with.
  std::string 普通僵尸问题(int32_t l) const {
    // One zombie that leads no horde on any map is enough. If a level holds zombies 31 and 32 and
    // some map names 31 as a lord, 32 still lets the level pass.
    auto 分级 = r_.等级_索引_僵尸.find(l);
    if (分级 == r_.等级_索引_僵尸.end()) return 格式化("僵尸表里没有 {0} 级僵尸", l);
    for (const auto& [k, z] : 分级->second) {
      bool 领主 = false;
      for (const auto& [i, m] : r_.地图字典)
        if (std::find(m->领主索引列表.begin(), m->领主索引列表.end(), k) != m->领主索引列表.end()) 领主 = true;
      if (!领主) return {};
    }
    return 格式化("{0} 级僵尸全是领主，普通僵尸抽不到", l);
  }

  void 检查固定道具() {
    for (const auto& f : 固定道具表)
      if (!有道具(f.索引)) 问题(缺行("道具.xml", "道具", "索引") + 格式化(": 缺少道具 {0}（{1}）", f.索引, f.用途));
    // Only the category is tested here; an item that is absent is passed over.
    if (auto it = r_.道具字典.find(固定道具::礼物载具); it != r_.道具字典.end() && it->second->类别 != "载具")
      问题(格式化("{0}: 道具 {1} 应当是载具，现在在分类 <{2}> 里", 行首(r_, it->second.get(), "道具.xml", ""),
                  固定道具::礼物载具, it->second->类别));
    // Each zombie level in the table needs its own drop item, whether or not a map uses that
    // level.
    for (const auto& [等级, 各个] : r_.等级_索引_僵尸)
      if (!有道具(固定道具::僵尸掉落(等级)))
        问题(缺行("道具.xml", "道具", "索引") + 格式化(": 缺少道具 {0}（{1}级僵尸的掉落）", 固定道具::僵尸掉落(等级), 等级));
  }

  void 检查地图() {
    // Eight entries that include each of 0 to 7 leave no room for another index. Keys 1 to 8 have
    // the right size but fail at 0. The maps present are still checked one by one afterwards.
    bool 八张 = r_.地图字典.size() == 8;
    for (int32_t i = 0; i < 8 && 八张; ++i) 八张 = r_.地图字典.contains(i);
    if (!八张) {
      std::string 键;
      for (const auto& [k, m] : r_.地图字典) 键 += (键.empty() ? "" : ",") + 文本(k);
      问题(缺行("据点.xml", "地图", "索引") + 格式化(": 地图应当正好是索引 0 到 7 的八张，现在是 [{0}]", 键));
    }
    for (const auto& [k, m] : r_.地图字典) 检查一张地图(*m);
  }

  void 检查一张地图(const 地图& m) {
    const std::string 路径 = 格式化("地图 {0}（{1}）", m.索引, m.名字);
    const 行址 图{r_, &m, "据点.xml", 路径};
    检查载具价值(r_, 图, m, 范围值(图, "载具价值", m.载具价值), 问题_);
    // Horde level n is stored under index n - 1, so a range of 2 to 4 needs indexes 1, 2 and 3.
    if (auto 级 = 范围值(图, "尸潮等级", m.尸潮等级)) {
      for (int32_t n = 级->最小; n <= 级->最大; ++n)
        if (!r_.尸潮字典.contains(n - 1))
          问题(格式化("{0}: 会出现 {1} 级尸潮，但尸潮分级里没有索引 {2}", 图.在("尸潮等级"), n, n - 1));
    }
    // The loop variable has to be a reference: its address is passed on to locate the row, and a
    // copy would have an address of its own.
    for (const int32_t& 领主 : m.领主索引列表)
      if (!r_.僵尸字典.contains(领主))
        问题(格式化("{0}: 领主 {1} 不在僵尸表里", 行首(r_, &领主, "据点.xml", 路径 + "/领主", "怪物索引"), 领主));
    for (const auto& [名字, d] : m.据点字典) 检查据点规则("据点.xml", 路径 + "/" + 名字, *d);
  }

  // Serves the home and the map locations alike; 文件 and 路径 only say where a fault stands.
  void 检查据点规则(std::string_view 文件, const std::string& 路径, const 地图据点刷新规则& d) {
    const 行址 据点{r_, &d, 文件, 路径};
    范围值(据点, "路程", d.路程);
    范围值(据点, "层数", d.层数);
    范围值(据点, "危险度", d.危险度);
    // A rule with no survivors may leave the level out, but a level that is written gets checked
    // even then.
    if (d.npc数量 > 0 || !d.npc等级.empty()) {
      if (auto 级 = 范围值(据点, "npc等级", d.npc等级)) 检查npc覆盖(据点.在("npc等级"), *级);
    }
    for (const auto& [名字, k] : d.据点规则字典) 检查卡牌规则(文件, 路径 + "/" + 名字, *k);
  }

  // Levels are tested one at a time because several rules may cover the range together. For 2 to
  // 6, rules for 1-3 and 5-8 leave only level 4 to report. A rule whose range cannot be parsed
  // covers nothing.
  void 检查npc覆盖(const std::string& 位置, 范围 级) {
    for (int32_t v = 级.最小; v <= 级.最大; ++v) {
      bool 有 = false;
      for (const auto& [k, n] : r_.npc生成规则字典) {
        try {
          auto 覆盖 = 解析范围(n->等级);
          有 = 有 || (覆盖.最小 <= v && v <= 覆盖.最大);
        } catch (const 转换错误&) {
          // reported with the rule itself
        }
      }
      if (!有) 问题(格式化("{0}: 会出现 {1} 级幸存者，但没有 npc 规则覆盖这个等级", 位置, v));
    }
  }

  // 类型 decides which fields count: 0 checks count and item values, 1 checks count and zombie
  // levels, 2 needs nothing more, and 4 to 10 are looked up as workbenches.
  void 检查卡牌规则(std::string_view 文件, const std::string& 路径, const 地图据点内卡牌刷新规则& k) {
    const 行址 卡牌{r_, &k, 文件, 路径};
    switch (k.类型) {
      case 0:
        范围值(卡牌, "个数", k.个数);
        检查柜子分类(r_, 文件, 路径, k, 范围值(卡牌, "物品价值范围", k.物品价值范围), 问题_);
        return;
      case 1:
        范围值(卡牌, "数量", k.数量);
        if (auto 级 = 范围值(卡牌, "僵尸等级", k.僵尸等级)) {
          for (int32_t l = 级->最小; l <= 级->最大; ++l)
            if (auto p = 普通僵尸问题(l); !p.empty()) 问题(卡牌.在("僵尸等级") + ": " + p);
        }
        return;
      case 2:
        return;
      default:
        break;
    }
    // The cases above have dealt with 0 to 2, so this catches 3, negative numbers and numbers
    // above 10.
    if (k.类型 < 4 || k.类型 > 10) {
      问题(格式化("{0}: 类型 {1} 不能由卡牌规则生成（可用 0、1、2、4 到 10）", 卡牌.在("类型"), k.类型));
      return;
    }
    auto 类 = r_.工作台类型_等级_字典.find(k.类型);
    if (类 == r_.工作台类型_等级_字典.end()) {
      问题(格式化("{0}: 工作台等级表里没有类型 {1}", 卡牌.在("类型"), k.类型));
      return;
    }
    // The starting level is tested apart from the upgrades, so the message points at the right
    // field. From level 8, this tests 8 and the loop below 9 and 10; from 10 the loop has nothing
    // to do.
    if (!类->second.contains(k.初始等级))
      问题(格式化("{0}: 工作台类型 {1} 缺少等级 {2}", 卡牌.在("初始等级"), k.类型, k.初始等级));
    // Upgrades walk one level at a time up to the top, and the card shows the next row.
    for (int32_t l = k.初始等级 + 1; l <= 工作台最高等级; ++l)
      if (!类->second.contains(l))
        问题(格式化("{0}: 工作台类型 {1} 缺少等级 {2}，升级时要用到", 卡牌.在("类型"), k.类型, l));
  }

  void 检查尸潮() {
    for (const auto& [k, h] : r_.尸潮字典) {
      const std::string 路径 = 格式化("尸潮 {0}（{1}）", h->索引, h->名字);
      for (const auto& [等级, 数量] : h->僵尸等级_僵尸数量_字典) {
        // 数量 is bound by reference, so its address is that of the entry in the horde's own table.
        const 行址 行{r_, &数量, "尸潮分级.xml", 格式化("{0}/{1} 级僵尸", 路径, 等级)};
        范围值(行, "数量", 数量);
        if (auto p = 普通僵尸问题(等级); !p.empty()) 问题(行.在("僵尸等级") + ": " + p);
        if (等级 < 撞击最低等级 || 等级 > 撞击最高等级)
          问题(格式化("{0}: 尸潮里的僵尸等级 {1} 超出 {2} 到 {3}，撞过去的收获只认道具 {4} 到 {5}", 行.在("僵尸等级"), 等级,
                      撞击最低等级, 撞击最高等级, 200 + 撞击最低等级, 200 + 撞击最高等级));
      }
    }
  }

  // What the survivor filters ask of the item table within a rule's value range.
  void 检查npc规则() {
    for (const auto& [k, n] : r_.npc生成规则字典) {
      const 行址 规则{r_, n.get(), "npc.xml", 格式化("npc规则 {0}（{1}）", n->索引, n->名称)};
      范围值(规则, "等级", n->等级);
      范围值(规则, "血量", n->血量);
      auto 值 = 范围值(规则, "价值范围", n->价值范围);
      // Without a usable range there is nothing to count, and 范围值 has already reported why.
      if (!值) continue;
      int 消耗品 = 0, 武器 = 0, 防具 = 0;
      for (const auto& [i, d] : r_.道具字典) {
        // Both ends belong to the range. Each comparison below adds 0 or 1, and a weapon without
        // damage or armour without defence does not count.
        if (d->价值 < 值->最小 || d->价值 > 值->最大) continue;
        消耗品 += d->类别 == "消耗品";
        武器 += d->类别 == "武器" && d->伤害 > 0;
        防具 += d->类别 == "防具" && d->防御 > 0;
      }
      const auto& 范围文本 = n->价值范围;  // clang 14 cannot capture a structured binding
      auto 缺 = [&](int 件数, const char* 什么) {
        if (件数 == 0) 问题(格式化("{0}: 价值范围 {1} 里没有{2}", 规则.在("价值范围"), 范围文本, 什么));
      };
      缺(消耗品, "消耗品");
      缺(武器, "伤害大于 0 的武器");
      缺(防具, "防御大于 0 的防具");
    }
  }

  // Levelling walks 索引 + 1 from row 0 until a row of the top level.
  void 检查主角等级() {
    int32_t 索引 = 0;
    for (std::size_t step = 0; step <= r_.主角等级字典.size(); ++step, ++索引) {
      auto it = r_.主角等级字典.find(索引);
      if (it == r_.主角等级字典.end()) {
        问题(缺行("等级.xml", "等级", "索引") +
             格式化(": 缺少索引 {0} 的等级（从索引 0 起每级加 1，直到 {1} 级）", 索引, 主角最高等级));
        return;
      }
      if (it->second->等级 == 主角最高等级) return;
    }
    问题(缺行("等级.xml", "等级", "等级") + 格式化(": 没有 {0} 级", 主角最高等级));
  }

  // Free packs are always taken, so one of them must hold a vehicle.
  void 检查开局礼包() {
    for (const auto& 包 : r_.开局礼包列表) {
      if (!包->免费) continue;
      for (const auto& [i, n] : 包->道具索引_道具数量_字典)
        if (auto it = r_.道具字典.find(i); it != r_.道具字典.end() && it->second->类别 == "载具") return;
    }
    问题(缺行("开局.xml", "礼包", "免费") + ": 没有含载具的免费礼包，新角色会没有载具");
  }

  const 资源& r_;
  std::vector<std::string> 问题_;
};

std::size_t 卡牌规则数(const 地图据点刷新规则& d) {
  return d.据点规则字典.size();
}

// The home counts as one location rule and adds its card rules to those of the maps. Workbench
// levels are summed over the kinds: kinds with 10 and 4 levels give 14.
std::string 汇总(const 资源& r) {
  std::size_t 据点规则 = r.家 ? 1 : 0, 卡牌规则 = r.家 ? 卡牌规则数(*r.家) : 0, 领主 = 0, 工作台行 = 0;
  for (const auto& [k, m] : r.地图字典) {
    据点规则 += m->据点字典.size();
    领主 += m->领主索引列表.size();
    for (const auto& [n, d] : m->据点字典) 卡牌规则 += 卡牌规则数(*d);
  }
  for (const auto& [k, 各级] : r.工作台类型_等级_字典) 工作台行 += 各级.size();
  return 格式化(
      "data check passed: {0} items, {1} maps, {2} location rules, {3} card rules, {4} lords, {5} horde "
      "rules, {6} zombies, {7} npc rules, {8} workbench kinds in {9} levels, {10} player levels, {11} "
      "starting packs",
      r.道具字典.size(), r.地图字典.size(), 据点规则, 卡牌规则, 领主, r.尸潮字典.size(), r.僵尸字典.size(),
      r.npc生成规则字典.size(), r.工作台类型_等级_字典.size(), 工作台行, r.主角等级字典.size(),
      r.开局礼包列表.size());
}

}  // namespace

std::vector<std::string> 检查内容(const 资源& r) {
  return 检查器(r).运行();
}

std::vector<std::string> 检查模板() {
  注册核心行为();
  // A template found under several roots is checked once, and the set gives a sorted order.
  std::set<std::string> 路径;
  for (const auto& 根 : plat::Resources::roots()) {
    std::error_code ec;
    const auto 目录 = 根 / "预制体";
    // Errors go to ec instead of being thrown, so a root without this folder adds no templates and
    // no fault.
    for (auto it = std::filesystem::recursive_directory_iterator(目录, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".xml") continue;
      // The style sheet is read by every template; it is no template itself.
      if (it->path().filename() == "样式.xml") continue;
      auto rel = std::filesystem::relative(it->path(), 根, ec);
      if (ec) continue;
      // The path is relative to the root and has no extension, as in "预制体/弹条", the form the
      // loading code uses for names.
      std::string p = plat::Resources::pathUtf8(rel.replace_extension());
      路径.insert(p);
    }
  }
  std::vector<std::string> 问题;
  for (const auto& p : 路径) {
    try {
      // Caught for each template, so one faulty template does not hide the others.
      plat::Templates::instance().check(p);
    } catch (const std::exception& e) {
      问题.push_back(e.what());
    }
  }
  return 问题;
}

int 检查数据(std::ostream& out) {
  auto& r = 资源::单例();
  auto 模板问题 = 检查模板();
  // Printed before the tables are read, so template faults appear even when reading then fails.
  for (const auto& p : 模板问题) out << p << "\n";
  try {
    // Must come before 检查内容, which looks only at what is loaded. A 表错误 ends the run with its
    // single message, since incomplete tables would produce misleading faults.
    r.读取表格();
  } catch (const 表错误& e) {
    out << e.what() << "\n";
    return 1;
  }
  auto 问题 = 检查内容(r);
  if (!模板问题.empty()) return 1;
  for (const auto& p : 问题) out << p << "\n";
  if (!问题.empty()) return 1;
  out << 汇总(r) << "\n";
  return 0;
}
