/*
 * Builds the roster's cards and answers their buttons. A full rebuild clears the list, puts the
 * player's card first and then adds the friends' cards, while an invitation or a finished gift
 * redraws just the one card in place. npc列表 ties a friend's key to its card node, and 临时r and 临时o
 * remember which card the gift panel has to report back to. Button and panel callbacks hold
 * references that are checked before use, since the roster or the card may be gone when they run.
 */
#include "screens/location/roster.h"

#include <stdexcept>

#include "core/ads.h"
#include "core/children.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/location/barter.h"
#include "world/game_in_play.h"
#include "world/party.h"
#include "world/requests.h"
#include "world/survivor.h"

namespace {

plat::Text& 文字(plat::Node& o, const char* 路径, const char* 模板) {
  return 子组件<plat::Text>(o, 路径, std::string(玩家弹窗::模板目录) + 模板);
}

std::string 名字或无(const std::shared_ptr<道具>& d) { return d ? d->名字 : "无"; }

}  // namespace

// Falls back to the roster's own node when it has no parent; otherwise the sheet and the gift
// panel are opened on the parent, not inside the roster.
plat::Node& 玩家弹窗::上层() {
  auto* p = node().parent();
  return p ? *p : node();
}

void 玩家弹窗::初始化npc列表() {
  auto& 列表 = 获取对象("角色列表");
  方法::单例().清理(列表, 清理范围::子节点);
  创建玩家角色();
  npc列表.clear();
  auto p = 对局::单例().玩家();
  // Cards are added in the order 好友顺序 returns, and that alone sets their place in the list. A key
  // it returns must exist in npc列表, as at() throws otherwise.
  if (p)
    for (int32_t k : 行动::好友顺序(*p)) 创建角色卡牌({k, p->npc列表.at(k)});
  获取对象("空列表提示").setActive(!p || p->npc列表.empty());
}

void 玩家弹窗::创建玩家角色() {
  auto p = 对局::单例().玩家();
  auto& o = 创建对象("角色卡牌", 获取对象("角色列表"));
  o.setName("玩家");
  o.rect().sizeDelta.y = 300;  // three lines and one button: a shorter card than a friend's
  文字(o, "背景/标题", "角色卡牌").setText("玩家");
  if (p) {
    // p->武器 and p->防具 are keys into the backpack; a key with no entry there, or with a null one,
    // reads "无".
    auto 装备 = [&](int32_t k) {
      auto it = p->背包.find(k);
      return it == p->背包.end() ? std::string("无") : 名字或无(it->second);
    };
    文字(o, "背景/文本", "角色卡牌")
        .setText(格式化("等级：{0}\n武器：{1}\n防具：{2}", p->等级 ? p->等级->等级 : 0, 装备(p->武器), 装备(p->防具)));
  }
  auto& 按钮列表 = 子节点(o, "背景/按钮列表", std::string(玩家弹窗::模板目录) + "角色卡牌");
  生成按钮("查看详情", 按钮列表, [self = plat::ComponentRef<玩家弹窗>(this)](plat::Node&) {
    if (auto* s = self.get()) s->查看详情();
  }, 30, "卡牌按钮", nullptr);
}

void 玩家弹窗::查看详情() {
  // The sheet comes from the player screens' library: by its template through the registry,
  // which initialises it.
  面板注册表::打开(角色属性模板, 上层(), [](面板*) {});
}

void 玩家弹窗::创建角色卡牌(const 好友& r) {
  auto& o = 创建对象("角色卡牌", 获取对象("角色列表"));
  o.setName(std::to_string(r.first));  // cards by the friend's key, so a path can name one
  npc列表[r.first] = o.ref();
  更新角色卡牌(r, o);
}

void 玩家弹窗::更新角色卡牌(const 好友& r, plat::Node& o) {
  const auto& n = *r.second;
  文字(o, "背景/标题", "角色卡牌").setText(n.名称);
  // Must be set before 更新npc介绍, which finds the card through this map and returns silently without
  // an entry.
  npc列表[r.first] = o.ref();
  更新npc介绍(r.first);
  auto& 按钮列表 = 子节点(o, "背景/按钮列表", std::string(玩家弹窗::模板目录) + "角色卡牌");
  // The buttons depend on the friend's state, so they are built anew; without the clearing each
  // redraw would add another set.
  方法::单例().清理(按钮列表, 清理范围::子节点);
  plat::ComponentRef<玩家弹窗> self(this);
  生成按钮("赠送礼物", 按钮列表, [self, r, 卡 = o.ref()](plat::Node&) {
    if (auto* s = self.get()) s->送礼(r, 卡);
  }, 20, "卡牌按钮", nullptr);
  if (n.在队伍里) {
    // Serves as a label: its action is empty, so a press only makes the click sound. With 离队倒计时 at
    // 37 it reads "37h后离队".
    生成按钮(格式化("{0}h后离队", n.离队倒计时), 按钮列表, [](plat::Node&) {}, 90, "离队", nullptr);
  } else if (行动::可以邀请(n)) {
    生成按钮("邀请参战", 按钮列表, [self, r, 卡 = o.ref()](plat::Node&) {
      if (auto* s = self.get()) s->邀请(r, 卡);
    }, 90, "卡牌按钮", n.喜好);
  }
}

void 玩家弹窗::更新npc介绍(int32_t key) {
  auto p = 对局::单例().玩家();
  auto 卡 = npc列表.find(key);
  if (!p || 卡 == npc列表.end() || !卡->second.get()) return;
  auto f = p->npc列表.find(key);
  if (f == p->npc列表.end()) return;
  const auto& n = *f->second;
  文字(*卡->second.get(), "背景/文本", "角色卡牌")
      .setText(格式化("等级：{0}\n武器：{1}\n防具：{2}\n好感：{3}\n喜好：{4}", n.等级, 名字或无(n.武器), 名字或无(n.防具),
                      n.好感(), 名字或无(n.喜好)));
}

void 玩家弹窗::更新卡牌(int32_t v) {
  // The card is the one 送礼 stored, and it is skipped if a rebuild has removed it in the meantime.
  if (v == 1 || !临时r.second) return;
  if (auto* o = 临时o.get()) 更新角色卡牌(临时r, *o);
}

// Throws when the template does not load. The reference returned relies on tp holding the node
// after the local pointer is gone.
plat::Node& 玩家弹窗::创建对象(const std::string& str, plat::Node& tp) {
  const std::string 路径 = 模板目录 + str;
  auto o = 方法::单例().加载<plat::NodePtr>(路径);
  if (!o) throw std::runtime_error("template \"" + 路径 + "\" not found");
  o->setParent(&tp);
  o->rect().localScale = {1, 1};
  return *o;
}

// v is both the node's name and its label, v2 the template and v1 the vertical position. A
// non-null d adds the price line, so the template must then have a "喜好" text.
plat::Node& 玩家弹窗::生成按钮(const std::string& v, plat::Node& tp, std::function<void(plat::Node&)> 事件, int32_t v1,
                               const std::string& v2, const std::shared_ptr<道具>& d) {
  auto& o = 创建对象(v2, tp);
  o.setName(v);
  o.rect().anchoredPosition = {0, static_cast<float>(v1)};  // the card's layout stacks them
  文字(o, "按钮文本", v2.c_str()).setText(v);
  if (d) {
    文字(o, "喜好", v2.c_str()).setText(格式化("消耗10个{0}", d->名字));
    // The label moves up to make room for the price under it.
    auto& 标签 = o.find("按钮文本")->rect();
    标签.setOffsetMin({标签.offsetMin().x, 36});
  }
  if (auto* b = o.get<plat::Button>()) {
    b->onClick([事件 = std::move(事件), 钮 = o.ref()] {
      音效::单例().播放音效("按钮音效/按钮");
      if (auto* n = 钮.get()) 事件(*n);
    });
  }
  return o;
}

void 玩家弹窗::送礼(const 好友& r, plat::NodeRef 卡) {
  // Stored before the panel opens, because 更新卡牌 takes no card of its own and reads these two.
  临时r = r;
  临时o = 卡;
  世界请求::单例().请求保存();
  打开面板<交易>(交易::模板, 上层(), [self = plat::ComponentRef<玩家弹窗>(this), n = r.second](交易* t) {
    if (!t) return;
    t->送礼初始化(n, [self](int32_t v) {
      if (auto* s = self.get()) s->更新卡牌(v);
    });
  });
}

void 玩家弹窗::邀请(const 好友& r, plat::NodeRef 卡) {
  auto p = 对局::单例().玩家();
  if (!p) return;
  // The price, the hundred hours, the toast when short and the save are the world's.
  if (行动::邀请参战(*p, r.first) != 行动::邀请结果::已入队) return;
  // The redraw swaps the invitation button for the countdown once 在队伍里 is set.
  if (auto* o = 卡.get()) 更新角色卡牌(r, *o);
}

void 玩家弹窗::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "关闭按钮") {
    关闭();
  } else if (名称 == "好感增加广告") {
    Ads::PlayAd([self = plat::ComponentRef<玩家弹窗>(this)] {
      auto p = 对局::单例().玩家();
      if (!p) return;
      // The reward is kept (and saved) even when the roster has closed meanwhile.
      行动::广告增加好感(*p);
      // The whole list is rebuilt because a change in affection can alter several cards at once,
      // their text as well as their invitation button.
      if (auto* s = self.get()) s->初始化npc列表();
    });
  }
}
