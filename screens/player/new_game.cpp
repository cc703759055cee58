#include "screens/player/new_game.h"
#include "core/children.h"
#include "screens/player/skill_texts.h"

#include <stdexcept>

#include "core/ads.h"
#include "core/disabled_look.h"
#include "core/events.h"
#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/base/log.h"
#include "platform/ui/fade_group.h"
#include "world/game_in_play.h"
#include "world/new_game_offer.h"
#include "world/requests.h"

namespace {

// A pack still to be switched on by an advert: its name and how.
constexpr const char* 待激活标题 = "{0}　　(点击广告激活)";

void 放进(plat::Node& 行, plat::Node& 列表) {
  行.setParent(&列表);
  行.rect().localScale = {1, 1};
}

plat::NodePtr 造行(const char* 模板) {
  auto 行 = 方法::单例().加载<plat::NodePtr>(模板);
  if (!行) throw std::runtime_error(std::string("template \"") + 模板 + "\" not found under the resource folders");
  return 行;
}

}  // namespace

std::string 新建游戏::属性介绍(const std::string& 技能) { return 技能介绍(技能); }

void 新建游戏::初始化() {
  auto& z = 对局::单例();
  if (!z.存档) z.读取();  // opened before the front page read the save (tools, tests)
  cd = z.存档;
  // No slot is current while a new one is being made.
  cd->存档索引 = std::string();
  世界请求::单例().请求保存();
  更新通用点UI();
  更新属性UI();
  更新礼包UI();
  获取对象("属性介绍面板").rect().anchoredPosition = 隐藏位置;
}

void 新建游戏::更新通用点UI() {
  获取组件<plat::Text>("剩余通用点")->text = 格式化("剩余通用点：{0}", cd->通用点);
  // With nothing to spend the "+" buttons show it, and take no presses.
  for (auto& [v, 行] : 属性UI)
    if (auto* b = 行.按钮.get()) 设按钮可用(b->node(), cd->通用点 > 0);
}

void 新建游戏::更新属性UI() {
  for (const auto& [v, v1] : cd->开局属性) 更新属性UI(v, v1);
}

void 新建游戏::更新属性UI(const std::string& v, int v1) {
  auto it = 属性UI.find(v);
  if (it == 属性UI.end() || !it->second.文本) {
    auto 行 = 造行(属性行模板);
    行->setName(v);  // rows by their skill, so a path can name one
    放进(*行, 获取对象("属性列表"));
    auto& 文本 = 子组件<plat::Text>(*行, "文本", 属性行模板);
    auto& 名按钮 = 子组件<plat::Button>(*行, "文本", 属性行模板);
    auto& 加号 = 子组件<plat::Button>(*行, "文本/按钮", 属性行模板);
    plat::ComponentRef<新建游戏> self(this);
    名按钮.onClick([self, v] {
      if (auto* p = self.get()) p->显示介绍(v);
    });
    加号.onClick([self, v] {
      if (auto* p = self.get()) p->加点(v);
    });
    设按钮可用(加号.node(), cd->通用点 > 0);
    it = 属性UI.insert_or_assign(v, 属性行{&文本, &加号}).first;
  }
  it->second.文本->text = 格式化("{0}：{1}", v, v1);
}

void 新建游戏::更新礼包UI() {
  auto& 列表 = 获取对象("礼包列表");
  方法::单例().清理(列表, 清理范围::子节点);
  for (const auto& r : cd->开局礼包列表) {
    auto 行 = 造行(礼包行模板);
    行->setName(r->名称);
    更新礼包对象UI(r, *行);
  }
}

void 新建游戏::更新礼包对象UI(const std::shared_ptr<开局礼包>& r, plat::Node& o) {
  放进(o, 获取对象("礼包列表"));
  auto* 按钮 = o.get<plat::Button>();
  if (!按钮) throw std::runtime_error(std::string("template \"") + 礼包行模板 + "\": its root is no button");
  按钮->onClick([self = plat::ComponentRef<新建游戏>(this), r, 行 = o.ref()] {
    if (auto* p = self.get()) p->按礼包(r, 行);
  });
  画礼包行(*r, o);
}

void 新建游戏::画礼包行(const 开局礼包& r, plat::Node& o) {
  std::string 标题 = r.名称;
  if (!r.免费 && !r.已激活) 标题 = 格式化(待激活标题, 标题);
  子组件<plat::Text>(o, "礼包文本", 礼包行模板).text = 标题 + "\n" + r.礼包物品介绍;
  auto* 淡 = o.get<plat::FadeGroup>();
  if (!淡) throw std::runtime_error(std::string("template \"") + 礼包行模板 + "\": its root has no fade group");
  淡->alpha = r.已激活 ? 1.0f : 0.2f;
}

void 新建游戏::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "普通随机") {
    行动::开局普通随机(*cd);
    更新通用点UI();
    更新属性UI();
  } else if (名称 == "高级随机") {
    高级随机();
  } else if (名称 == "通用加十") {
    通用加十();
  } else if (名称 == "属性介绍面板") {
    获取对象("属性介绍面板").rect().anchoredPosition = 隐藏位置;
  } else if (名称 == "返回") {
    关闭();
  } else if (名称 == "开始") {
    开始();
  }
}

void 新建游戏::显示介绍(const std::string& 技能) {
  音效::单例().播放音效("按钮音效/按钮");
  获取组件<plat::Text>("介绍标题")->setText(技能);  // which one the box is about
  获取组件<plat::Text>("属性介绍文本")->text = 属性介绍(技能);
  获取对象("属性介绍面板").rect().anchoredPosition = 显示位置;
}

void 新建游戏::加点(const std::string& 技能) {
  音效::单例().播放音效("按钮音效/按钮");
  if (!行动::开局加点(*cd, 技能)) return;
  更新通用点UI();
  更新属性UI(技能, cd->开局属性.at(技能));
}

// The rewards below may arrive frames later, after the panel closed: they change the save
// data all the same (the player earned them) and redraw only a panel that is still open.
void 新建游戏::高级随机() {
  Ads::PlayAd([cd = cd, self = plat::ComponentRef<新建游戏>(this)] {
    行动::开局高级随机(*cd);
    if (auto* p = self.get()) {
      p->更新通用点UI();
      p->更新属性UI();
    }
  });
}

void 新建游戏::通用加十() {
  Ads::PlayAd([cd = cd, self = plat::ComponentRef<新建游戏>(this)] {
    行动::开局通用加十(*cd);
    if (auto* p = self.get()) p->更新通用点UI();
  });
}

void 新建游戏::按礼包(const std::shared_ptr<开局礼包>& r, plat::NodeRef 行) {
  if (r->已激活) return;
  音效::单例().播放音效("按钮音效/按钮");
  Ads::PlayAd([cd = cd, r, 行] {
    if (!行动::激活开局礼包(*cd, *r)) return;
    if (auto* o = 行.get()) 画礼包行(*r, *o);
  });
}

void 新建游戏::开始() {
  if (已开始_) return;  // a second tap before the panel is gone starts no second game
  plat::Node* 父级 = node().parent();
  if (!父级) throw std::logic_error("新建游戏 has no parent to open the main screen under");
  try {
    行动::开始游戏(*cd, 时钟());
  } catch (const std::invalid_argument& e) {
    // Packs or skills the tables no longer know (a save from another version): nothing was
    // made, and the player gets a fresh offer rather than a button that never works.
    plat::Log::warn(std::string("starting the game failed: ") + e.what());
    行动::重置开局(*cd);
    事件::单例().触发事件("弹条", std::string(数据失效提示));
    更新通用点UI();
    更新属性UI();
    更新礼包UI();
    return;
  }
  已开始_ = true;
  面板注册表::打开(主页模板, *父级);
  关闭();
}
