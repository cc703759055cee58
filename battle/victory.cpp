#include "battle/victory.h"

#include <algorithm>
#include <stdexcept>

#include "core/disabled_look.h"
#include "core/ads.h"
#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/base/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/interior.h"
#include "world/player.h"
#include "world/requests.h"

namespace {

constexpr const char* 战斗标题 = "战斗胜利";
constexpr const char* 撞击标题 = "冲出尸潮";
constexpr const char* 战斗说明 = "战利品已经放进背包。\n看一段广告，还能再拿一份。";
constexpr const char* 撞击说明 = "领取时载具扣除耐久。\n看一段广告，收获翻倍。";
constexpr const char* 战斗空手 = "这一仗什么也没捡到。";
constexpr const char* 撞击空手 = "这一路什么也没捡到。";
constexpr const char* 撞击空手说明 = "撞击更强的载具才撞得倒更多丧尸。";
constexpr const char* 更多提示 = "共{0}种战利品，上下滑动看全部";

}  // namespace

void 战斗胜利::初始化(int32_t 损失耐久) {
  胜利类型 = 0;
  载具损失耐久 = 损失耐久;
  初始化奖励();
}

void 战斗胜利::初始化2(int32_t 代码) {
  胜利类型 = 代码;
  初始化奖励();
  auto p = 对局::单例().玩家();
  if (!p || p->主页类型 != 主页类型::据点内) return;
  if (代码 == 1) {
    行动::移除丧尸卡牌(*p);
  } else {
    行动::移除当前层全部npc(*p);
  }
}

void 战斗胜利::初始化战斗展示() {
  胜利类型 = 1;
  初始化奖励();
}

void 战斗胜利::初始化奖励() {
  计算奖励();
  const bool 有 = 行动::有收获(来源());
  // Nothing won reads as a sentence, never as "收获：。".
  std::string s = 有 ? 格式化("收获：{0}。", 收获行()) : std::string(胜利类型 == 0 ? 撞击空手 : 战斗空手);
  if (胜利类型 == 0) s += 格式化("\n载具损失耐久：{0}", 载具损失耐久);
  设文本(*this, "收获", s);
  设文本(*this, "标题", 胜利类型 == 0 ? 撞击标题 : 战斗标题);
  // Empty-handed after a fight the line above says it all; after a ram, how to do better.
  const char* 说明 = 有 ? (胜利类型 == 0 ? 撞击说明 : 战斗说明) : (胜利类型 == 0 ? 撞击空手说明 : "");
  设文本(*this, "说明", 说明);
  获取对象("说明").setActive(*说明 != '\0');
  // Twice nothing is nothing: no advert to sit through for it.
  设按钮可用(获取对象("双倍领取"), 有);
  获取对象("空手").setActive(!有);
  生成道具图标();
}

// The spoils line as the player reads it: each "name*n" glued whole, so a wrapped line never
// splits an entry, joined as 收获文本 joins them.
std::string 战斗胜利::收获行() const {
  const auto& 表 = 资源::单例().道具字典;
  std::string s;
  for (const auto& [k, n] : 来源()) {
    auto it = 表.find(k);
    if (n <= 0 || it == 表.end() || !it->second) continue;
    if (!s.empty()) s += ",";
    s += plat::utf8::unbreakable(格式化("{0}*{1}", it->second->名字, n));
  }
  return s;
}

std::string 战斗胜利::计算奖励() {
  if (胜利类型 == 0) {
    auto p = 对局::单例().玩家();
    道具字典.clear();
    if (p && p->遭遇尸潮) {
      道具字典 = 行动::掷撞击收获(*p, *p->遭遇尸潮);
    } else {
      for (int32_t k = 行动::撞击收获首键; k <= 行动::撞击收获末键; ++k) 道具字典.insert(k, 0);
    }
  }
  return 行动::收获文本(来源());
}

const 行动::收获表& 战斗胜利::来源() const {
  static const 行动::收获表 无;
  if (胜利类型 == 0) return 道具字典;
  auto p = 对局::单例().玩家();
  return p ? p->战斗收获 : 无;
}

// The tiles show what the line says, picture by picture. Two rows stand in the window; more
// scroll inside it, and a note under them says how many there are.
void 战斗胜利::生成道具图标() {
  auto& 列表 = 获取对象("收获列表");
  方法::单例().清理(列表, 清理范围::子节点);
  列表.rect().anchoredPosition = {0, 0};
  const auto& 表 = 资源::单例().道具字典;
  int 张数 = 0;
  for (const auto& [k, n] : 来源()) {
    if (n <= 0 || !表.contains(k)) continue;
    ++张数;
    auto o = 方法::单例().加载<plat::NodePtr>(图标模板);
    if (!o) throw std::runtime_error(std::string("template \"") + 图标模板 + "\" not found");
    o->setName(std::to_string(k));
    o->setParent(&列表);
    o->rect().localScale = {1, 1};
    子组件<plat::Image>(*o, "格子/图标", 图标模板).setSprite(格式化("图片/{0}", k));  // resource: 图片/{道具.索引}
    子组件<plat::Text>(*o, "格子/数量", 图标模板).setText(格式化("×{0}", n));
    子组件<plat::Text>(*o, "名字", 图标模板).setText(表.at(k)->名字);
  }
  const int 行数 = (张数 + 每行图标 - 1) / 每行图标;
  auto& 视口 = 获取对象("收获视口");
  视口.setActive(张数 > 0);
  const float 高 = static_cast<float>(std::min(行数, 可见行数)) * 图标行高 - (行数 > 0 ? 图标行距 : 0.0f);
  视口.rect().sizeDelta.y = std::max(0.0f, 高);
  获取对象("更多收获").setActive(行数 > 可见行数);
  设文本(*this, "更多收获", 格式化(更多提示, 张数));
  收获行合身(行数 > 可见行数 ? 36.0f : 40.0f);
}

// A long haul's line takes a smaller hand, as small as it needs (in whatever language it is
// drawn), so that it and the note under it stay between the title and the buttons.
void 战斗胜利::收获行合身(float 字号) {
  auto* t = 获取组件<plat::Text>("收获");
  if (!t) return;
  plat::Node& 内容 = 获取对象("内容");
  float 余 = 内容.rect().size().y;
  int 件 = 0;
  for (const auto& c : 内容.children()) {
    if (!c->activeSelf()) continue;
    ++件;
    if (c.get() == &t->node()) continue;
    if (auto* 字 = c->get<plat::Text>(); 字 && c->name() == "说明") 余 -= 字->layoutSizes(1).preferred;
    else 余 -= c->rect().size().y;
  }
  余 -= static_cast<float>(std::max(0, 件 - 1)) * 内容行距;
  t->fontSize = 字号;
  while (t->fontSize > 最小收获字号 && t->layoutSizes(1).preferred > 余) t->fontSize -= 2;
}

void 战斗胜利::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "领取") {
    领取奖励(1);
  } else if (名称 == "双倍领取") {
    // The reward may come frames later; by then the panel may have been taken single.
    Ads::PlayAd([self = plat::ComponentRef<战斗胜利>(this)] {
      if (auto* s = self.get()) s->领取奖励(2);
    });
  }
  世界请求::单例().请求保存();
  音效::单例().播放背景音乐(背景音乐);
}

void 战斗胜利::领取奖励(int32_t 奖励倍数) {
  if (已领取_) return;
  auto p = 对局::单例().玩家();
  if (!p) {
    关闭();
    return;
  }
  已领取_ = true;
  事件::单例().触发事件("隐藏战斗面板");
  const bool 在列表 = p->主页类型 == 主页类型::据点列表;
  行动::领取胜利奖励(*p, {胜利类型, 道具字典, 载具损失耐久}, 奖励倍数, 对局::单例().操作据点);
  if (在列表) {
    if (auto* 卡 = UI::单例().操作对象.get()) 卡->destroy();
  }
  关闭();
}
