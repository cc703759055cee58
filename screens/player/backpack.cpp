/*
 * Shows the player's held stacks as tiles and applies use, equip and discard to the chosen one.
 * One of the two 初始化 overloads sets the mode, and both end in 重建列表, which filters and sorts the
 * stacks, makes the tiles and chooses the first. The choice (默认选中道具 with its tile references) is
 * shared by all the action buttons, and 物品字典 finds a tile by item key. After an action the world's
 * data has already changed, so the panel only rereads it to refresh the tile, the details and the
 * load.
 */
#include "screens/player/backpack.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/children.h"
#include "core/format.h"
#include "core/load_text.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/widgets.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "world/backpack_ops.h"
#include "world/game_in_play.h"
#include "world/notices.h"

namespace {

// The position in this array is the category number that 类别索引() is compared with, and the text is
// the toggle's node name.
constexpr const char* 分类名[] = {"0", "1", "2", "3", "4"};

}  // namespace

void 背包::初始化() {
  显示 = 模式::全部;
  显示分类 = 0;
  显示装备文本.clear();
  获取组件<plat::Text>("标题")->setText("背包");
  获取对象("装备提示").setActive(false);
  更新载重文本();
  初始化丢弃按钮();
  初始化背包物品();
}

void 背包::初始化(const std::string& 类别) {
  if (类别 != "武器" && 类别 != "防具")
    throw std::invalid_argument("背包: equipment mode is for 武器 or 防具, not \"" + 类别 + "\"");
  // Mode and category are set before the list is built, since the message for an empty list is
  // chosen from them.
  显示装备文本 = 类别;
  显示 = 模式::装备;
  显示分类 = 3;
  获取组件<plat::Text>("标题")->setText(类别 == "武器" ? "切换武器" : "切换防具");
  更新载重文本();
  // One category only: no tabs to leave it by, nothing to discard, one piece at a time.
  for (const char* n : 分类名) 获取对象(n).setActive(false);
  获取对象("装备提示").setActive(true);
  for (const char* n : {"丢弃", "批量丢弃", "批量使用"}) 获取对象(n).setActive(false);
  获取组件<plat::Text>("使用文本")->setText("切换");
  显示装备背包(类别);
}

void 背包::onStart() {
  // Spoils land while a battle's weapon switch has the backpack open.
  监听(记录事件::背包已变, this, &背包::更新载重文本);
  for (int32_t n = 0; n < 5; ++n) {
    auto* t = 获取组件<plat::Toggle>(分类名[n]);
    if (!t) continue;
    t->onValueChanged([self = plat::ComponentRef<背包>(this), n](bool on) {
      auto* s = self.get();
      // Ignores the "off" report of the tab being left and a press on the tab already shown, so
      // one switch makes one sound and one rebuild.
      if (!s || !on || n == s->显示分类) return;
      音效::单例().播放音效("按钮音效/按钮");
      s->显示分类 = n;
      s->初始化背包物品();
    });
  }
}

void 背包::初始化丢弃按钮() {
  auto p = 对局::单例().玩家();
  获取对象("丢弃").setActive(true);
  // Any page type other than 据点列表 counts as being inside a location; with no player the label
  // stays "丢弃".
  获取组件<plat::Text>("丢弃文本")->setText(p && p->主页类型 != 主页类型::据点列表 ? "放置" : "丢弃");
  获取组件<plat::Text>("使用文本")->setText("使用");
}

void 背包::初始化背包物品() {
  // Brings the toggle into line with 显示分类 without running its handler; the clamp keeps the index
  // within the five names.
  if (auto* t = 获取组件<plat::Toggle>(分类名[std::clamp(显示分类, 0, 4)])) t->setIsOnWithoutNotify(true);
  重建列表([this](const 道具& d) { return d.类别索引() == 显示分类; });
}

void 背包::显示装备背包(const std::string& 类别) {
  // Filters by the category's name because tab 3 holds weapons and armour together.
  重建列表([&类别](const 道具& d) { return d.类别 == 类别; });
}

template <class F>
void 背包::重建列表(F 留下) {
  // The old choice is dropped before its tiles are removed. The null 默认选中道具 is also what makes the
  // first new tile choose itself in 更新道具对象.
  默认选中道具 = nullptr;
  默认选中格子 = {};
  选中格子数量文本 = {};
  已装备武器文本 = {};
  已装备防具文本 = {};
  物品字典.clear();
  auto& 列表 = 获取对象("物品列表");
  方法::单例().清理(列表, 清理范围::子节点);
  列表.rect().anchoredPosition = {0, 0};  // a new tab starts at its top

  std::vector<std::shared_ptr<道具>> 列;
  if (auto p = 对局::单例().玩家())
    for (const auto& [k, d] : p->背包)
      if (d && d->数量 > 0 && 留下(*d)) 列.push_back(d);
  // Sorts by the item's own 价值, not multiplied by the count. Equal values keep the backpack's
  // order: 5, 9, 5 becomes 9, 5, 5 with the two fives as they were.
  std::stable_sort(列.begin(), 列.end(), [](const auto& a, const auto& b) { return a->价值 > b->价值; });

  // Needed for an empty list, where no tile is ever chosen and nothing else would clear the old
  // details or show the hint.
  更新道具介绍();
  for (const auto& d : 列) {
    auto o = 方法::单例().加载<plat::NodePtr>(格子模板);
    if (!o) throw std::runtime_error(std::string("template \"") + 格子模板 + "\" not found");
    o->setName(std::to_string(d->索引));  // tiles by their item, so a path can name one
    o->setParent(&列表);
    o->rect().localScale = {1, 1};
    // Entered before 更新道具对象: choosing the first tile refreshes the details, and the empty-list
    // hint would stay up if this map were still empty.
    物品字典[d->索引] = o->ref();
    更新道具对象(d, *o);
  }
}

void 背包::更新道具对象(const std::shared_ptr<道具>& d, plat::Node& o) {
  auto& 图标 = 子组件<plat::Image>(o, "图标", 背包::格子模板);
  图标.setSprite(格式化("图片/{0}", d->索引));  // resource: 图片/{道具.索引}
  auto& 数量 = 子组件<plat::Text>(o, "数量", 背包::格子模板);
  数量.setText(格式化("{0}", d->数量));
  子组件<plat::Text>(o, "已装备文本", 背包::格子模板).setText("");
  if (auto p = 对局::单例().玩家()) {
    if (d->索引 == p->武器) 更新已装备(已装备武器文本, &o);
    if (d->索引 == p->防具) 更新已装备(已装备防具文本, &o);
  }
  子组件<plat::Button>(o, "", 背包::格子模板).onClick([self = plat::ComponentRef<背包>(this), d, 格 = o.ref()] {
    auto* s = self.get();
    auto* n = 格.get();
    if (!s || !n) return;
    音效::单例().播放音效("按钮音效/按钮");
    s->选中(d, *n);
  });
  if (!默认选中道具) 选中(d, o);
}

void 背包::选中(const std::shared_ptr<道具>& d, plat::Node& o) {
  // Comes first, while 默认选中格子 still points at the previous tile; otherwise two tiles would look
  // chosen.
  恢复默认格子();
  默认选中道具 = d;
  默认选中格子 = &子组件<plat::Image>(o, "", 背包::格子模板);
  选中格子数量文本 = &子组件<plat::Text>(o, "数量", 背包::格子模板);
  选中格子();
  更新道具介绍();
}

void 背包::选中格子() {
  if (auto* img = 默认选中格子.get()) img->setSprite("图片/背包/选中格子");
}

void 背包::恢复默认格子() {
  if (auto* img = 默认选中格子.get()) img->setSprite("图片/背包/未选中格子");
}

// Moves the "已装备" mark. 记号 is the weapon's or the armour's marker, passed by reference so that it
// follows the mark; a null o takes the old mark away and sets none.
void 背包::更新已装备(plat::ComponentRef<plat::Text>& 记号, plat::Node* o) {
  if (auto* t = 记号.get()) t->setText("");
  记号 = {};
  if (!o) return;
  auto& t = 子组件<plat::Text>(*o, "已装备文本", 背包::格子模板);
  t.setText("已装备");
  记号 = &t;
}

std::string 背包::道具介绍(const 道具& d) {
  // Widened before multiplying, so a total such as 100000 × 30000 = 3000000000 does not overflow
  // 32 bits. A category not listed below gets this heading alone.
  std::string s = 格式化("<size=40>{0}</size>　（总重量：{1}）\n", d.名字, static_cast<int64_t>(d.数量) * d.重量);
  if (d.类别 == "消耗品") {
    s += 格式化("水分　{0}\n饥饿　{1}\n生命　{2}\n疲劳　{3}\n重量　{4}\n价值　{5}", d.水分, d.饥饿, d.生命, d.疲劳, d.重量, d.价值);
  } else if (d.类别 == "医疗") {
    s += 格式化("生命　{0}\n冷却时间　{1}\n重量　{2}\n价值　{3}", d.生命, d.冷却时间, d.重量, d.价值);
  } else if (d.类别 == "稀有品") {
    s += 格式化("强化点　{0}\n重量　{1}\n价值　{2}", d.强化点, d.重量, d.价值);
  } else if (d.类别 == "武器") {
    // A shooting requirement of 1 or more selects the ranged layout. Both layouts take the same
    // ten arguments in the same order, and only the label and value of {2} differ, so a new field
    // has to go into both.
    const bool 远程 = d.射击需求 >= 1;
    s += 格式化(远程 ? "耐久　{0}/{1}\n射击需求　{2}\n伤害　{3}\n射程　{4}\n冷却　{5}\n重量　{6}\n价值　{7}\n飞行文字　{8}\n飞行速度　{9}"
                     : "耐久　{0}/{1}\n近战需求　{2}\n伤害　{3}\n射程　{4}\n冷却　{5}\n重量　{6}\n价值　{7}\n飞行文字　{8}\n飞行速度　{9}",
                d.耐久, d.耐久上限, 远程 ? d.射击需求 : d.近战需求, d.伤害, d.射程, d.冷却, d.重量, d.价值, d.飞行文字,
                d.飞行速度);
  } else if (d.类别 == "防具") {
    s += 格式化("耐久　{0}/{1}\n防御　{2}\n重量　{3}\n价值　{4}", d.耐久, d.耐久上限, d.防御, d.重量, d.价值);
  } else if (d.类别 == "材料") {
    // The first match wins: a material with both a cooking requirement and a repair value shows
    // only the former.
    if (d.厨艺需求 > 0)
      s += 格式化("厨艺需求　{0}\n重量　{1}\n价值　{2}\n", d.厨艺需求, d.重量, d.价值);
    else if (d.修理值 > 0)
      s += 格式化("修理值　{0}\n重量　{1}\n价值　{2}\n", d.修理值, d.重量, d.价值);
    else
      s += 格式化("重量　{0}\n价值　{1}\n", d.重量, d.价值);
  }
  return s;
}

void 背包::更新道具介绍() {
  获取组件<plat::Text>("道具介绍文本")->setText(默认选中道具 ? 道具介绍(*默认选中道具) : std::string());
  // An empty tab says so instead of showing a blank grid.
  获取对象("空栏提示").setActive(物品字典.empty());
  if (物品字典.empty())
    获取组件<plat::Text>("空栏提示")->setText(显示 == 模式::装备 ? 格式化("背包里没有{0}", 显示装备文本)
                                                  : "这一栏还没有物品\n搜索据点、打败丧尸都能带回物资");
}

void 背包::更新载重文本() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  // Without a vehicle the capacity is shown as 0.
  const int32_t 上限 = p->载具 ? p->载具->计算后载重上限() : 0;
  获取组件<plat::Text>("载重")->setText(载重文本(p->当前载重(), 上限, p->负重超了()));
}

void 背包::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称.empty()) return;
  if (名称 == "关闭按钮") {
    // Closed, not only hidden: the main screen opens a fresh backpack each time.
    关闭();
  } else if (名称 == "使用") {
    if (默认选中道具) 使用道具(1);
  } else if (名称 == "批量使用") {
    // In equipment mode even the bulk button equips a single piece and skips the count panel.
    if (默认选中道具 && 显示 == 模式::装备) 使用道具(1);
    else if (默认选中道具) 打开数量面板(&背包::使用道具);
  } else if (名称 == "丢弃") {
    if (默认选中道具 && 显示 == 模式::全部) 丢弃道具(1);
  } else if (名称 == "批量丢弃") {
    if (默认选中道具 && 显示 == 模式::全部) 打开数量面板(&背包::丢弃道具);
  }
}

// One count panel serves both use and discard through the member pointer. Callers must have
// checked that an item is chosen, as it is dereferenced here; its count at this moment is the
// upper limit offered.
void 背包::打开数量面板(void (背包::*动作)(int32_t)) {
  auto* 面 = 打开面板<操作数量>(操作数量::模板, node());
  面->初始化(
      [self = plat::ComponentRef<背包>(this), 动作](int n) {
        if (auto* s = self.get()) (s->*动作)(n);
      },
      默认选中道具->数量);
  面->显示物品(默认选中道具->名字, 格式化("图片/{0}", 默认选中道具->索引));  // resource: 图片/{道具.索引}
}

void 背包::使用道具(int32_t n) {
  auto p = 对局::单例().玩家();
  // The count is checked again here because n may come from the count panel, picked some time
  // after it was opened.
  if (!p || !默认选中道具 || 默认选中道具->数量 < n) return;
  const auto d = 默认选中道具;
  const auto r = 行动::使用道具(*p, d->索引, n);
  if (r == 行动::使用结果::已使用) {
    更新选中数量();
  } else if (r == 行动::使用结果::已装备) {
    // The world told the battle (记录事件::装备已变); from a battle one switch is all.
    if (显示 == 模式::装备) {
      关闭();
      return;
    }
    auto it = 物品字典.find(d->索引);
    // If the equipped piece has no tile in the list, the old mark is still removed.
    更新已装备(d->类别 == "武器" ? 已装备武器文本 : 已装备防具文本, it == 物品字典.end() ? nullptr : it->second.get());
  }
  更新载重文本();
  更新道具介绍();
}

void 背包::丢弃道具(int32_t n) {
  auto p = 对局::单例().玩家();
  if (!p || !默认选中道具) return;
  // The tile is refreshed only if something was really discarded; the count returned decides, not
  // n.
  if (行动::丢弃道具(*p, 默认选中道具->索引, n).数量 > 0) 更新选中数量();
  更新载重文本();
}

// Reads what the action left in the stack: 3 less 2 rewrites the tile to "1", while 1 less 1
// removes the tile and the choice. No other tile is chosen in its place, so the action buttons do
// nothing until one is pressed. The map entry goes before the details are refreshed, so that
// emptying a tab brings up its hint.
void 背包::更新选中数量() {
  if (!默认选中道具) return;
  if (默认选中道具->数量 > 0) {
    if (auto* t = 选中格子数量文本.get()) t->setText(格式化("{0}", 默认选中道具->数量));
  } else {
    auto it = 物品字典.find(默认选中道具->索引);
    if (it != 物品字典.end()) {
      if (auto* o = it->second.get()) o->destroy();
      物品字典.erase(it);
    }
    默认选中道具 = nullptr;
    默认选中格子 = {};
    选中格子数量文本 = {};
  }
  更新道具介绍();
}
