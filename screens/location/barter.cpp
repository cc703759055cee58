/*
 * Lets the player barter with a survivor or give a gift by moving counts between copies of both
 * backpacks, so the panel itself never changes the real ones. 交易初始化 or 送礼初始化 must come first: it
 * sets the mode and the callbacks, then 初始化交易数据 builds the copies and draws both sides. A press on
 * a stack opens the count picker, whose answer goes to 放入框 or 取回, and a completed move has the
 * world judge both boxes again. 成交 sends the world item keys and counts, and closes the panel
 * before it reports to the opener.
 */
#include "screens/location/barter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/children.h"
#include "core/disabled_look.h"
#include "core/deep_copy.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/widgets.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/survivor.h"

namespace {

constexpr int32_t 对方 = 0;
constexpr int32_t 我方 = 1;
constexpr int32_t 类别数 = 5;  // index 5 (vehicles, no category) is never listed

// Accepts null because callers pass what a node reference still holds, and the widget may be gone.
void 写数量(plat::Node* o, int32_t n) {
  if (o) 子组件<plat::Text>(*o, "数量", 交易::物品模板).setText(格式化("{0}", n));
}

using 背包表 = 有序字典<int32_t, std::shared_ptr<道具>>;

// Copies of a backpack by category: every entry, held or not, untradable ones left out, and
// those the other side has no entry for (a record saved before the item joined the table),
// which could not change hands.
std::map<int32_t, 交易::副本表> 分类副本(const 背包表& 背包, const 背包表& 对方) {
  std::map<int32_t, 交易::副本表> out;
  for (const auto& [k, d] : 背包) {
    if (!d || !行动::可以交易(*d) || !对方.contains(k)) continue;
    // Filed under the backpack's key, while widgets are filed under d->索引: the two must agree, or
    // a press finds no stack.
    out[d->类别索引()].insert(k, 深拷贝(d));
  }
  return out;
}

}  // namespace

void 交易::交易初始化(std::shared_ptr<npc> n, std::function<void()> p1, std::function<void()> p2) {
  交易对象 = std::move(n);
  移除npc = std::move(p1);
  更新npc好感 = std::move(p2);
  交易类型 = 0;
  初始化交易数据();
}

void 交易::送礼初始化(std::shared_ptr<npc> n, std::function<void(int32_t)> p1) {
  交易对象 = std::move(n);
  更新npc = std::move(p1);
  交易类型 = 1;
  初始化交易数据();
}

void 交易::初始化交易数据() {
  auto p = 对局::单例().玩家();
  if (!交易对象 || !p) throw std::logic_error("交易: opened without a survivor or a current player");
  获取组件<plat::Text>("标题")->setText(交易类型 == 1 ? "赠送礼物" : "交易");
  // The confirm keeps its name (scripts press "交易"); a gift says what it does.
  设文本(获取对象("交易"), "文字", 交易类型 == 1 ? "赠送" : "交易", 模板);
  // Everything is reset before the first drawing call: the affection line reads 增加好感, the box
  // hints read the widget maps, and the value line reads both totals.
  增加好感 = 0;
  npc背包 = 分类副本(交易对象->背包, p->背包);
  玩家背包 = 分类副本(p->背包, 交易对象->背包);
  类别数组[0] = 类别数组[1] = 0;
  npc交易道具.clear();
  玩家交易道具.clear();
  for (auto* m : {&npc交易对象, &玩家交易对象}) m->clear();
  方法::单例().清理(获取对象("npc交易框"), 清理范围::子节点);
  方法::单例().清理(获取对象("玩家交易框"), 清理范围::子节点);
  npc道具价值 = 玩家道具价值 = 0;
  初始化npc面板();
  初始化玩家背包(0);
  更新价值UI();
}

const char* 交易::问候语(行动::问候 q) {
  switch (q) {
    case 行动::问候::有事: return "有事吗？";
    case 行动::问候::老朋友: return "老朋友，好久不见，需要什么尽管说，我给你打折。";
    case 行动::问候::亲兄弟: return "咱们都是亲兄弟姐妹，不赚你钱。";
  }
  return "";
}

const char* 交易::回应语(行动::交易回应 r) {
  switch (r) {
    case 行动::交易回应::亏了: return "不行，这样我亏了。";
    case 行动::交易回应::公平: return "好吧，这个交易很公平。";
    case 行动::交易回应::感谢: return "太感谢了。";
  }
  return "";
}

void 交易::初始化npc面板() {
  const auto& n = *交易对象;
  获取组件<plat::Text>("npc属性")->setText(格式化("{0}\n等级：{1}\n武器：{2}\n防具：{3}", n.名称, n.等级,
                                                  n.武器 ? n.武器->名字 : "无", n.防具 ? n.防具->名字 : "无"));
  获取组件<plat::Text>("npc对话")->setText(问候语(行动::打招呼(n)));
  更新好感度UI();
  初始化npc背包物品(0);
}

void 交易::更新好感度UI() {
  std::string s = 格式化("好感：{0}", 交易对象->好感());
  if (增加好感 > 0) s += 格式化(" <color=#54fe00>+{0}</color>", 增加好感);
  获取组件<plat::Text>("npc好感")->setText(s);
}

// Picks the maps and node names of one side, so the list and box code below is written once for
// both.
交易::一方 交易::方(int32_t 哪方) {
  if (哪方 == 对方)
    return {npc背包, npc交易道具, npc背包对象, npc交易对象, "npc物品列表", "npc交易框", "npc物品空", "npc交易框提示"};
  return {玩家背包, 玩家交易道具, 玩家背包对象, 玩家交易对象, "玩家物品列表", "玩家交易框", "玩家物品空", "玩家交易框提示"};
}

void 交易::初始化npc背包物品(int32_t v) { 初始化列表(对方, v); }
void 交易::初始化玩家背包(int32_t v) { 初始化列表(我方, v); }

void 交易::初始化列表(int32_t 哪方, int32_t v) {
  auto s = 方(哪方);
  // Stored before 显示页签, which reads it to mark the tab; 取回 later compares against it.
  类别数组[哪方] = v;
  auto& 列表 = 获取对象(s.列表名);
  方法::单例().清理(列表, 清理范围::子节点);
  列表.rect().anchoredPosition = {0, 0};  // a new tab starts at its top
  s.列表对象.clear();
  显示页签(哪方);
  std::vector<std::shared_ptr<道具>> 列;
  // A category without goods has no entry here and simply gives an empty list. Copies at 0 are
  // skipped but stay in the map, for 取回 to add to.
  if (auto it = s.背包.find(v); it != s.背包.end())
    for (const auto& [k, d] : it->second)
      if (d->数量 > 0) 列.push_back(d);
  // Dearest first by 价值; equal values keep the backpack's order because the sort is stable.
  std::stable_sort(列.begin(), 列.end(), [](const auto& a, const auto& b) { return a->价值 > b->价值; });
  for (const auto& d : 列) 创建对象(哪方, false, d, s.列表名);
  更新提示(哪方);
}

void 交易::更新提示(int32_t 哪方) {
  auto s = 方(哪方);
  获取对象(s.列表空名).setActive(s.列表对象.empty());
  获取对象(s.框提示名).setActive(s.框对象.empty());
}

void 交易::显示页签(int32_t 哪方) {
  for (int32_t i = 0; i < 类别数; ++i) {
    // Tab nodes are numbered through both sides: the survivor has "0" to "4", the player "5" to
    // "9". The player's category 2 is 1 * 5 + 2, node "7".
    const auto 名 = std::to_string(哪方 * 类别数 + i);
    if (auto* 选中 = 获取对象(名).find("选中")) 选中->setActive(i == 类别数组[哪方]);
  }
}

plat::Node& 交易::创建对象(int32_t 哪方, bool 在框里, const std::shared_ptr<道具>& d, const char* 父名) {
  auto o = 方法::单例().加载<plat::NodePtr>(物品模板);
  if (!o) throw std::runtime_error(std::string("template \"") + 物品模板 + "\" not found");
  o->setName(std::to_string(d->索引));  // stacks by their item, so a path can name one
  o->setParent(&获取对象(父名));
  o->rect().localScale = {1, 1};
  子组件<plat::Image>(*o, "图标", 交易::物品模板).setSprite(格式化("图片/{0}", d->索引));  // resource: 图片/{道具.索引}
  子组件<plat::Text>(*o, "名字", 交易::物品模板).setText(d->名字);
  写数量(o.get(), d->数量);
  auto s = 方(哪方);
  (在框里 ? s.框对象 : s.列表对象)[d->索引] = o->ref();
  // The handler keeps a weak reference and the item's key, not the stack: the panel may be gone by
  // the time of a press, and 打开数量 looks the stack up afresh.
  子组件<plat::Button>(*o, "", 交易::物品模板).onClick([self = plat::ComponentRef<交易>(this), 哪方, 在框里, 键 = d->索引] {
    auto* t = self.get();
    if (!t) return;
    音效::单例().播放音效("按钮音效/按钮");
    t->打开数量(哪方, 在框里, 键);
  });
  return *o;
}

void 交易::打开数量(int32_t 哪方, bool 在框里, int32_t 键) {
  auto s = 方(哪方);
  std::shared_ptr<道具> d;
  if (在框里) {
    if (auto it = s.框.find(键); it != s.框.end()) d = it->second;
  } else {
    // The press carries no category, so each one is searched; an item sits in a single category,
    // so at most one matches.
    for (auto& [c, 表] : s.背包)
      if (auto it = 表.find(键); it != 表.end()) d = it->second;
  }
  if (!d || d->数量 <= 0) return;
  auto* 面 = 打开面板<操作数量>(操作数量::模板, node());
  面->初始化(
      [self = plat::ComponentRef<交易>(this), 哪方, 在框里, 键](int n) {
        auto* t = self.get();
        if (!t) return;
        if (在框里) t->取回(哪方, 键, n);
        else t->放入框(哪方, 键, n);
      },
      d->数量);
  面->显示物品(d->名字, 格式化("图片/{0}", d->索引));  // resource: 图片/{道具.索引}
}

// Moves up to n from the list to the box, keeping their sum constant. With 10 listed, moving 3
// leaves 7 and 3; asking for 20 next is cut to 7, so the list widget goes and the box shows 10.
// The copy stays in the backpack map at 0.
void 交易::放入框(int32_t 哪方, int32_t 键, int32_t n) {
  auto s = 方(哪方);
  std::shared_ptr<道具> r;
  for (auto& [c, 表] : s.背包)
    if (auto it = 表.find(键); it != 表.end()) r = it->second;
  // The count may have changed since the picker opened: never move more than the list holds.
  if (!r || n <= 0) return;
  n = std::min(n, r->数量);
  if (n <= 0) return;
  r->数量 -= n;
  if (auto it = s.列表对象.find(键); it != s.列表对象.end()) {
    if (r->数量 <= 0) {
      if (auto* o = it->second.get()) o->destroy();
      s.列表对象.erase(it);
    } else {
      写数量(it->second.get(), r->数量);
    }
  }
  if (auto it = s.框.find(键); it != s.框.end()) {
    it->second->数量 += n;
    if (auto o = s.框对象.find(键); o != s.框对象.end()) 写数量(o->second.get(), it->second->数量);
  } else {
    // The box needs a stack of its own: sharing r would tie the two counts together.
    auto d = 深拷贝(r);
    d->数量 = n;
    s.框.insert(键, d);
    创建对象(哪方, true, d, s.框名);
  }
  更新提示(哪方);
  判断交易结果();
}

// The reverse of 放入框: n is capped at what the box holds, and a stack that reaches 0 leaves the box
// with its widget.
void 交易::取回(int32_t 哪方, int32_t 键, int32_t n) {
  auto s = 方(哪方);
  auto it = s.框.find(键);
  if (it == s.框.end() || n <= 0) return;
  auto d = it->second;
  n = std::min(n, d->数量);
  d->数量 -= n;
  if (d->数量 <= 0) {
    s.框.erase(键);
    if (auto o = s.框对象.find(键); o != s.框对象.end()) {
      if (auto* w = o->second.get()) w->destroy();
      s.框对象.erase(o);
    }
  } else if (auto o = s.框对象.find(键); o != s.框对象.end()) {
    写数量(o->second.get(), d->数量);
  }
  const int32_t c = d->类别索引();
  auto& 副本 = s.背包[c];
  auto r = 副本.find(键);
  if (r == 副本.end()) return;  // every boxed item came from the list, so it is there
  r->second->数量 += n;
  if (auto o = s.列表对象.find(键); o != s.列表对象.end()) {
    写数量(o->second.get(), r->second->数量);
  } else if (c == 类别数组[哪方]) {
    创建对象(哪方, false, r->second, s.列表名);
  }
  更新提示(哪方);
  判断交易结果();
}

行动::交易框 交易::框内容(const 副本表& 框) const {
  行动::交易框 out;
  for (const auto& [k, d] : 框)
    if (d->数量 > 0) out.insert(k, d->数量);
  return out;
}

// Runs after each completed move, so the confirm button, reply, expected affection and totals
// follow the boxes. Affection is stored before 更新好感度UI and the values before 更新价值UI, as both read
// the members.
void 交易::判断交易结果() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  const auto r = 行动::判断交易结果(*p, *交易对象, 框内容(npc交易道具), 框内容(玩家交易道具));
  npc道具价值 = r.价值.npc道具价值;
  玩家道具价值 = r.价值.玩家道具价值;
  // Refused, the survivor's reply beside it says why.
  设按钮可用(获取对象("交易"), r.可以交易);
  获取组件<plat::Text>("npc对话")->setText(回应语(r.回应));
  增加好感 = r.增加好感;
  更新好感度UI();
  更新价值UI();
}

void 交易::更新价值UI() {
  auto p = 对局::单例().玩家();
  const float 原价 = p ? 行动::玩家货物原价(*交易对象, *p, 框内容(玩家交易道具)) : 0.0f;
  获取组件<plat::Text>("npc价值")->setText(格式化("{0}", npc道具价值));
  auto* 我 = 获取组件<plat::Text>("玩家价值");
  我->setText(格式化("{0}", 玩家道具价值));
  // The palette's 良好 once the offer covers the survivor's box, 危险 while it falls short.
  我->color = plat::Color::hex(玩家道具价值 >= npc道具价值 ? "#5fbf5a" : "#c94a3b");
  // Rounded down to a whole number: 12.7 shows as 12.
  获取组件<plat::Text>("玩家原价")->setText(格式化("原价 {0}", static_cast<int64_t>(std::floor(原价))));
}

void 交易::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称.size() == 1 && 名称[0] >= '0' && 名称[0] <= '9') {
    const int32_t v = 名称[0] - '0';
    // Undoes the numbering of 显示页签: "3" is the survivor's category 3, "8" the player's 8 - 5 = 3.
    if (v < 类别数) 初始化npc背包物品(v);
    else 初始化玩家背包(v - 类别数);
  } else if (名称 == "交易") {
    成交();
  } else if (名称 == "返回") {
    // Copied out before 关闭, so the call afterwards needs nothing from the panel. The gift opener
    // gets 1 for leaving without a gift and 0 from 成交 for one given; leaving a trade reports
    // nothing.
    auto 回报 = 交易类型 == 1 ? 更新npc : nullptr;
    关闭();
    if (回报) 回报(1);
  }
}

void 交易::成交() {
  auto p = 对局::单例().玩家();
  if (!p || !交易对象) return;
  // The goods, the affection and the toast are the world's; it saves the deal at once.
  const auto 它给 = 框内容(npc交易道具);
  const auto 我给 = 框内容(玩家交易道具);
  const auto r = 交易类型 == 1 ? 行动::确认送礼(*p, *交易对象, 它给, 我给) : 行动::确认交易(*p, *交易对象, 它给, 我给);
  // A refused deal leaves the panel open with both boxes as they were.
  if (!r.成交) return;
  // The opener's callbacks may close or redraw what lies under this panel: run them last.
  std::function<void()> 回报;
  if (交易类型 == 1) {
    if (更新npc) 回报 = [f = 更新npc] { f(0); };
  } else {
    // A trade that makes the survivor a friend calls 移除npc in place of 更新npc好感, never both.
    回报 = r.成为好友 ? 移除npc : 更新npc好感;
  }
  关闭();
  if (回报) 回报();
}
