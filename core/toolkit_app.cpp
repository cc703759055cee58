// 方法's resource loading and application services.

#include <cmath>

#include "core/config.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "core/ui.h"
#include "core/widgets.h"
#include "platform/base/app_services.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/page.h"
#include "platform/ui/size_fitter.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"

namespace {

// The callbacks are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
plat::Task 等待后交付(std::function<bool()> 完成, std::function<void()> 交付) {
  // Waits a frame even when the result is ready, so 交付 never runs inside the caller's request.
  co_await plat::下一帧{};
  if (完成 && !完成()) co_await plat::等待条件{完成};
  交付();
}

}  // namespace

void 方法::异步加载内容(std::function<bool()> 完成, std::function<void()> 交付) {
  startTask(等待后交付(std::move(完成), std::move(交付)));
}

// ---- resources ----

plat::NodePtr 资源加载<plat::NodePtr>::同步(const std::string& 名称) {
  auto& t = plat::Templates::instance();
  // An unknown path ends here as nullptr and never reaches instantiate.
  if (!t.exists(名称)) return nullptr;
  return t.instantiate(名称);
}

void 资源加载<plat::NodePtr>::异步(方法& m, const std::string& 名称, std::function<void(plat::NodePtr)> 事件) {
  struct 状态 {
    bool 完成 = false;
    plat::NodePtr 结果;
  };
  // Shared by the loader's callback and both task callbacks, so it lives until the last of them is
  // dropped, whichever finishes first.
  auto s = std::make_shared<状态>();
  plat::Templates::instance().loadAsync(名称, [s](plat::NodePtr n) {
    // Stored before the flag is set, because the task takes the node once it sees 完成.
    s->结果 = std::move(n);
    s->完成 = true;
  });
  m.异步加载内容([s] { return s->完成; }, [s, 事件 = std::move(事件)] {
    if (事件) 事件(std::move(s->结果));
  });
}

// An absent image comes back as an object that reports missing(); callers get nullptr instead.
plat::SpritePtr 资源加载<plat::SpritePtr>::同步(const std::string& 名称) {
  auto sprite = plat::Sprites::get(名称);
  return sprite->missing() ? nullptr : sprite;
}

void 资源加载<plat::SpritePtr>::异步(方法& m, const std::string& 名称, std::function<void(plat::SpritePtr)> 事件) {
  // Unlike a template, the image is fetched only when the task delivers, in one go on that later
  // frame; the request itself loads nothing.
  m.异步加载内容({}, [名称, 事件 = std::move(事件)] {
    auto sprite = 同步(名称);
    if (事件) 事件(std::move(sprite));
  });
}

plat::AudioClipPtr 资源加载<plat::AudioClipPtr>::同步(const std::string& 名称) {
  auto clip = plat::Audio::instance().load(名称);
  return clip->missing() ? nullptr : clip;
}

void 资源加载<plat::AudioClipPtr>::异步(方法& m, const std::string& 名称,
                                        std::function<void(plat::AudioClipPtr)> 事件) {
  // As with sprites, loading happens at delivery; 音效 gets its music and effect clips this way.
  m.异步加载内容({}, [名称, 事件 = std::move(事件)] {
    auto clip = 同步(名称);
    if (事件) 事件(std::move(clip));
  });
}

// ---- application services ----

void 方法::初始化游戏() {
  plat::AppServices::setTargetFrameRate(60);
  // The canvas is 1080 wide, so 132 units are 44 CSS px on a 360-wide phone: no control takes
  // less of a finger than that, whatever it looks like.
  plat::UiEvents::instance().minTouchSize = 132;
  显示游戏版本信息();
  plat::AppServices::setMultiTouch(false);
  音效::单例().初始化();
}

void 方法::显示游戏版本信息() {
  auto n = plat::Node::create("版本信息");
  auto& r = n->rect();
  // Anchors and pivot share the lower right corner, so the label grows left and up as its text
  // widens, and the offset below places it 28 in and 8 up.
  r.anchorMin = r.anchorMax = r.pivot = {1, 0};
  auto* fitter = n->add<plat::ContentSizeFitter>();
  fitter->horizontal = plat::ContentSizeFitter::Fit::Preferred;
  fitter->vertical = plat::ContentSizeFitter::Fit::Preferred;
  auto* text = n->add<plat::Text>();
  // Small and muted, in the strip below every screen's bottom controls: it is for bug reports,
  // not for play, and must not sit on a button or a frame.
  text->fontSize = 24;
  text->align = plat::Text::Align::LowerRight;
  text->color = plat::Color{0.604f, 0.627f, 0.651f, 0.85f};
  text->raycastTarget = false;
  text->wrap = false;
  n->add<游戏信息>();
  n->setParent(&UI::单例().层级(4));
  r.anchoredPosition = {-28, 8};
  r.localScale = {1, 1};
}

void 方法::退出游戏() { plat::AppServices::quit(); }

bool 方法::能退出游戏() const { return !plat::page::inBrowser(); }

bool 方法::有群链接() const { return 配置::读取("群链接").has_value(); }

bool 方法::一键加群() {
  auto link = 配置::读取("群链接");
  if (!link) {
    plat::Log::warn("group link: config.xml has no <群链接>");
    return false;
  }
  return plat::AppServices::openUrl(*link);
}

void 方法::设置游戏帧数(int v) { plat::AppServices::setTargetFrameRate(v); }

std::string 方法::当前时间(const std::string& 时间) { return plat::Clock::format(plat::Clock::now(), 时间); }

plat::TimeSpan 方法::计算当前时间与参数时间的差(const plat::DateTime& dt) { return plat::Clock::sinceNow(dt); }

float 方法::旋转角度(plat::Vec2 指向位置) {
  if (指向位置.sqrLength() == 0) return 0;
  constexpr float 度 = 57.29577951308232f;
  // Up (0, 1) gives 0, right (1, 0) gives -90 and left (-1, 0) gives 90.
  return std::atan2(0.0f - 指向位置.x, 指向位置.y) * 度;  // 0 - x: straight down gives 180, not -180
}

float 方法::计算旋转角度(plat::Node& 旋转元素, plat::Vec2 指向位置) {
  const float angle = 旋转角度(指向位置);
  旋转元素.rect().rotation = angle;
  return angle;
}

void 方法::切换场景(const std::string& 场景, std::function<void()> 事件) {
  plat::Log::info("switching to the scene " + 场景);
  plat::Scene::current().unloadNonPersistent();
  // The old nodes go at the end of this frame; the callback comes once they are gone.
  异步加载内容({}, [事件 = std::move(事件)] {
    if (事件) 事件();
  });
}
