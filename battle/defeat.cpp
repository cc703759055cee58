#include "battle/defeat.h"

#include <memory>

#include "core/ads.h"
#include "core/children.h"
#include "core/disabled_look.h"
#include "core/events.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/character.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/requests.h"
#include "world/save_data.h"

namespace {

constexpr const char* 死亡说明 = "生命已经耗尽。\n观看一段广告即可满血复活，\n否则只能删档重新开始。";
constexpr const char* 逃跑说明 = "你丢下战场逃了出来，\n好在性命无忧。";

void 设可按(面板& p, const char* 名称, bool on) { 设按钮可用(p.获取对象(名称), on); }

}  // namespace

战斗失败* 战斗失败::打开死亡面板(plat::Node& 父级) {
  auto* p = dynamic_cast<战斗失败*>(面板注册表::打开(模板, 父级));
  // The registered initialiser already chose the game-over form; a stand-in would not cast.
  return p;
}

void 战斗失败::初始化2() {
  失败类型 = 0;
  设文本(*this, "标题", "游戏失败");
  设文本(*this, "说明", 死亡说明);
  设主按钮(false);
  设可按(*this, "满血复活", true);
  stopTask(倒计时_);
  倒计时_ = startTask(倒计时());
}

void 战斗失败::初始化1(int32_t v) {
  失败类型 = v;
  设文本(*this, "标题", "战斗失败");
  设文本(*this, "说明", v != 0 ? 逃跑说明 : 死亡说明);
  // Opened through the registry the game-over lock may already run; an escape has none.
  stopTask(倒计时_);
  倒计时_ = {};
  设文本(*this, "倒计时", "");
  设可按(*this, "删档重开", true);
  设主按钮(v != 0);
  // An escape cannot be revived from: the button stays, greyed.
  设可按(*this, "满血复活", v == 0);
  if (v == 0) 倒计时_ = startTask(倒计时());
}

void 战斗失败::设主按钮(bool 逃跑) {
  设文本(*this, "失败按钮文本", 逃跑 ? "确定" : "删档重开");
  // Deleting a slot looks dangerous; a plain confirm does not.
  if (auto* img = 获取组件<plat::Image>("删档重开")) img->setSprite(逃跑 ? "图片/框/按钮_次" : "图片/框/按钮_危险");
}

plat::Task 战斗失败::倒计时() {
  设可按(*this, "删档重开", false);
  for (int i = 锁定秒数; i > 0; --i) {
    设文本(*this, "倒计时", std::to_string(i));
    co_await plat::等待秒{1};
  }
  设文本(*this, "倒计时", "");
  设可按(*this, "删档重开", true);
}

void 战斗失败::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "满血复活") {
    满血复活();
  } else if (名称 == "删档重开") {
    删档重开();
  }
  音效::单例().播放背景音乐(背景音乐);
}

void 战斗失败::满血复活() {
  if (失败类型 != 0) return;
  // The reward may come frames later, when the panel or the slot may be gone: it revives the
  // survivor who died here, never whoever is current by then.
  Ads::PlayAd([self = plat::ComponentRef<战斗失败>(this), 死者 = std::weak_ptr<玩家>(对局::单例().玩家())] {
    if (auto p = 死者.lock()) {
      行动::满血复活(*p);
    } else {
      对局::单例().失败 = false;
    }
    if (self) self->关闭();
  });
}

void 战斗失败::删档重开() {
  auto& z = 对局::单例();
  z.失败 = false;
  if (失败类型 != 0) {
    关闭();
    return;
  }
  if (z.存档) z.存档->删除存档();
  关闭();
  事件::单例().触发事件("回首页");
}

void 安装失败面板钩子() {
  世界请求::单例().打开失败面板 = [] {
    plat::Node* 父级 = UI::单例().战斗父级.get();
    if (!父级) 父级 = &UI::单例().层级(3);
    战斗失败::打开死亡面板(*父级);
  };
}
