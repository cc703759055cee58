#include "screens/base/horde_encounter.h"

#include "battle/open.h"
#include "battle/victory.h"
#include "core/disabled_look.h"
#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/ui.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/ram.h"

namespace {

std::string 撞击提示(行动::撞击条件 c, const 玩家& p, int32_t 损失) {
  switch (c) {
    case 行动::撞击条件::有领主:
      return "<color=#c94a3b>尸潮领主坐镇，车撞不过去。</color>\n只能下车和它一战。";
    case 行动::撞击条件::没有载具:
      return "<color=#c94a3b>没有载具，撞不过去。</color>\n只能下车一战。";
    case 行动::撞击条件::耐久不足:
      return 格式化("<color=#c94a3b>载具耐久只剩{0}，不够{1}，撞不过去。</color>\n修好载具再来，或者下车一战。",
                    p.载具 ? p.载具->耐久 : 0, 损失);
    case 行动::撞击条件::可以:
      break;
  }
  return "开车直接撞过去，不用下车。\n撞倒的丧尸会留下收获。";
}

}  // namespace

void 遭遇尸潮::初始化(std::shared_ptr<据点> 尸潮) {
  auto p = 对局::单例().玩家();
  if (!p) return;
  行动::遭遇尸潮(*p, 尸潮);
  尸潮_ = std::move(尸潮);
  更新尸潮等级(*尸潮_);
  计算损失耐久(*尸潮_);
}

void 遭遇尸潮::更新尸潮等级(const 据点& 尸潮) {
  // A lord's horde has no level of its own ("0级尸潮" would tell the player nothing): it goes
  // by its lord's name, as its card does.
  const bool 领主 = 尸潮.存在领主 && 尸潮.尸潮领主;
  设文本(*this, "尸潮名称", 尸潮.等级 > 0 || !领主 ? 格式化("{0}级尸潮", 尸潮.等级) : 尸潮.尸潮领主->名字);
  // The lord counts among them, as on the card and on the field.
  设文本(*this, "尸潮规模", 格式化(领主 ? "尸潮领主坐镇　丧尸 {0} 只" : "丧尸 {0} 只", 尸潮.尸潮丧尸数()));
  if (auto* img = 获取组件<plat::Image>("尸潮图片"))
    img->setSprite(尸潮.类型 == 据点类型::领主尸潮 ? "图片/卡牌/尸潮boss" : "图片/卡牌/尸潮");
}

void 遭遇尸潮::计算损失耐久(const 据点& 尸潮) {
  auto p = 对局::单例().玩家();
  if (!p) return;
  损失耐久 = 计算载具损失耐久(0, 尸潮);
  const int32_t 撞击 = p->载具 ? p->载具->撞击 : 0;
  设文本(*this, "战斗消耗", 格式化("载具撞击 {0}\n\n预估损失耐久<color=#ff0000>{1}</color>", 撞击, 损失耐久));
  设文本(*this, "载具名称",
         p->载具 ? 格式化("{0}　耐久 {1}/{2}", p->载具->名字, p->载具->耐久, p->载具->耐久上限) : std::string("没有载具"));
  if (auto* img = 获取组件<plat::Image>("载具图片"); img && p->载具)
    img->setSprite(格式化("图片/{0}", p->载具->索引));  // resource: 图片/{道具.索引 类别=载具}
  const auto 条件 = 行动::能否撞过去(*p, 尸潮, 损失耐久);
  const bool 可以 = 条件 == 行动::撞击条件::可以;
  设文本(*this, "撞击提示", 撞击提示(条件, *p, 损失耐久));
  // Greyed with a lock; 撞击提示 above says why.
  auto& 按钮 = 获取对象("撞过去");
  设按钮可用(按钮, 可以);
  if (auto* 锁 = 按钮.find("锁")) 锁->setActive(!可以);
}

int32_t 遭遇尸潮::计算载具损失耐久(int32_t, const 据点& 尸潮) const {
  auto p = 对局::单例().玩家();
  return p ? 行动::计算载具损失耐久(*p, 尸潮) : 0;
}

void 遭遇尸潮::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称.empty() || 已离开_) return;
  if (名称 == "下车战斗") {
    下车战斗();
  } else if (名称 == "撞过去") {
    撞过去();
  }
}

void 遭遇尸潮::下车战斗() {
  // Without the main screen's battle area the battle cannot open; the horde stays put.
  if (!UI::单例().战斗父级.alive()) return;
  已离开_ = true;
  开始战斗(0);
  关闭();
}

void 遭遇尸潮::撞过去() {
  auto p = 对局::单例().玩家();
  plat::Node* 父级 = node().parent();
  if (!p || !尸潮_ || !父级) return;
  if (行动::能否撞过去(*p, *尸潮_, 损失耐久) != 行动::撞击条件::可以) return;
  已离开_ = true;
  auto* v = 打开面板<战斗胜利>(胜利模板, *父级);
  v->初始化(损失耐久);
  关闭();
}
