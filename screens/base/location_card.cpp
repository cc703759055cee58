#include "screens/base/location_card.h"

#include <stdexcept>

#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/requests.h"

void 主页据点父::初始化(const std::shared_ptr<据点>& 据点) {
  r = 据点;
  按钮父级 = 获取对象("按钮列表").ref();
}

plat::Node& 主页据点父::生成交互按钮(const std::string& v, std::function<void(plat::Node&)> 设置,
                                    std::function<void()> 点击) {
  auto b = 方法::单例().加载<plat::NodePtr>(按钮模板);
  if (!b) throw std::runtime_error(std::string("主页据点父: missing template ") + 按钮模板);
  plat::Node* 父 = 按钮父级.get();
  if (!父) throw std::logic_error("主页据点父: 生成交互按钮 before 初始化");
  // Named after its action, so a press can be told apart from its neighbours' in logs and scripts.
  b->setName(v);
  b->setParent(父);
  b->rect().localScale = {1, 1};
  if (auto* n = b->find("文本"); n && n->get<plat::Text>()) n->get<plat::Text>()->setText(v);
  if (设置) 设置(*b);
  auto* button = b->get<plat::Button>();
  if (!button) throw std::runtime_error(std::string(按钮模板) + ": no button");
  // Buttons come after the panel indexed its names, so they call back here themselves. A card
  // being redrawn or closed drops its presses.
  button->onClick([self = plat::ComponentRef<主页据点父>(this), 点击 = std::move(点击)] {
    if (!self.get() || !self->活着()) return;
    音效::单例().播放音效("按钮音效/按钮");
    if (self->仍在图上() && 点击) 点击();
    世界请求::单例().请求保存();
  });
  return *b;
}

void 主页据点父::设背景(const std::string& 图片) {
  if (auto* img = 获取组件<plat::Image>("背景")) {
    img->color = {1, 1, 1, 1};
    img->setSprite(图片);
    // A missing picture keeps the template's size rather than collapsing the banner.
    if (img->spriteData()) img->setNativeSize();
  }
}

bool 主页据点父::仍在图上() {
  auto p = 对局::单例().玩家();
  if (p && r) {
    auto it = p->据点列表.find(r->索引);
    if (it != p->据点列表.end() && it->second == r) return true;
  }
  关闭();
  return false;
}

void 设危险按钮(plat::Node& 按钮) {
  if (auto* img = 按钮.get<plat::Image>()) img->setSprite("图片/框/按钮_危险");
  // The dark label of the main frame would vanish on the red one.
  if (auto* n = 按钮.find("文本"); n && n->get<plat::Text>()) n->get<plat::Text>()->color = {0.925f, 0.91f, 0.882f, 1};
}
