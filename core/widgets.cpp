/*
 * Shows toasts, a count picker, flying icons, logged errors and status labels. A "弹条" event
 * reaches 创建弹条, which first moves the stack away from the last press, then adds a toast that 弹条脚本
 * removes. The picker keeps its state in 当前: typing and buttons change it and 显示当前 writes it back
 * to the field, so the opener must call 初始化 before onStart reads 最高. Errors travel from the log
 * hook through a locked queue to the text on a later update.
 */
#include "core/widgets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/ads.h"
#include "core/events.h"
#include "core/format.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "platform/base/app_services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/device/graphics.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_events.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"

// ---- 弹条 ----

弹条* 弹条::创建容器(plat::Node& 父级) {
  auto n = plat::Node::create("弹条");
  n->setParent(&父级);
  n->rect().stretch();
  // 避开按下处 looks the layout up on this same node. The centred alignment lasts only until the first
  // toast, which switches it to top or bottom.
  auto* layout = n->add<plat::VerticalLayout>();
  layout->childAlignment = plat::Alignment::MiddleCenter;
  layout->spacing = 18;
  layout->forceExpandWidth = false;
  layout->forceExpandHeight = false;
  return n->add<弹条>();
}

// Withdrawn by the panel although the game's host lives for the whole run: a host that goes
// (tests, a rebuilt canvas) must not leave a listener behind.
void 弹条::onStart() { 监听("弹条", this, &弹条::创建弹条); }

// With a host from y 0 to 2000, a press at 600 is below the middle at 1000, so the stack goes to
// the top with 400 kept free; a press at 1000 or higher sends it to the bottom with 700 kept free.
// The other side's padding returns to 0. Toasts already showing move too, as they share the
// layout.
void 弹条::避开按下处() {
  auto* layout = node().get<plat::VerticalLayout>();
  if (!layout) return;
  const plat::Rect r = node().rect().worldRect();
  const bool 按在下半 = plat::UiEvents::instance().pointerPosition().y < r.y + r.h / 2;
  layout->childAlignment = 按在下半 ? plat::Alignment::UpperCenter : plat::Alignment::LowerCenter;
  layout->padding.top = 按在下半 ? 上边距 : 0;
  layout->padding.bottom = 按在下半 ? 0 : 下边距;
}

void 弹条::创建弹条(const std::string& str) {
  避开按下处();
  auto toast = 方法::单例().加载<plat::NodePtr>("预制体/弹条");
  if (!toast) throw std::runtime_error("template \"预制体/弹条\" not found under the resource folders");
  toast->setParent(&node());
  toast->rect().localScale = {1, 1};
  // The label may be a direct child or sit deeper. Without one the toast still appears, but str is
  // not shown.
  plat::Node* label = toast->find("文本");
  if (!label) label = toast->findDeep("文本");
  if (auto* text = label ? label->get<plat::Text>() : nullptr) text->setText(str);
  toast->add<弹条脚本>()->计时中 = true;
}

// The time is tested before it is added to, so removal comes on the update after the limit is
// passed: with dt 1 the counter reads 1, 2, 3 and the fourth update destroys the toast.
void 弹条脚本::onUpdate(float dt) {
  if (!计时中) return;
  if (已显示秒数 <= 2.5f) {
    已显示秒数 += dt;
    return;
  }
  node().destroy();
}

// ---- 操作数量 ----

void 操作数量::初始化(std::function<void(int)> 确定, int 最高值) {
  确定_ = std::move(确定);
  最高 = 最高值;
  if (auto* t = 获取组件<plat::Text>("上限")) t->setText(格式化("最多 {0}", std::max(最高, 0)));
  获取对象("物品").setActive(false);  // until the opener names the item
}

void 操作数量::显示物品(const std::string& 名字, const std::string& 图片) {
  获取对象("物品").setActive(true);
  if (auto* t = 获取组件<plat::Text>("物品名")) t->setText(名字);
  if (auto* img = 获取组件<plat::Image>("物品图标")) img->setSprite(图片);
}

void 操作数量::onStart() {
  最低 = 0;
  // Starts at one unit, or none when none is available: the picker never offers more than 最高.
  当前 = std::min(1, std::max(最高, 0));
  auto* field = 获取组件<plat::InputField>("输入框");
  if (!field) return;
  // Written without notifying, so the picker's own changes to the field do not come back through
  // 输入框更新.
  field->setTextWithoutNotify(文本(当前));
  field->onValueChanged([this](const std::string& s) { 输入框更新(s); });
}

void 操作数量::输入框更新(const std::string& f) {
  if (方法::单例().判断数字(f)) {
    // std::clamp requires a lower bound no greater than the upper one; the inner max keeps that
    // true when 最高 is negative. With 最高 5, a typed 9 becomes 5.
    当前 = std::clamp(std::stoi(f), 最低, std::max(最低, 最高));
  } else {
    当前 = 0;
  }
  显示当前();
}

void 操作数量::显示当前() {
  if (auto* field = 获取组件<plat::InputField>("输入框")) field->setTextWithoutNotify(文本(当前));
}

void 操作数量::点击(const std::string& 名称) {
  if (名称 == node().name()) {  // the backdrop
    关闭();
    return;
  }
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "取消") {
    关闭();
  } else if (名称 == "确定") {
    // A count of 0 closes the picker without calling the opener. Otherwise the callback runs
    // before the panel closes.
    if (当前 > 0 && 确定_) 确定_(当前);
    关闭();
  } else if (名称 == "最低") {
    当前 = 最低;
  } else if (名称 == "拉满") {
    当前 = 最高;
  } else if (名称 == "减一") {
    if (当前 > 0) 当前 -= 1;
  } else if (名称 == "加一") {
    if (当前 < 最高) 当前 += 1;
  }
  显示当前();
}

// ---- 定时飞行 ----

plat::Node* 定时飞行::放出(plat::Node& 起点, int32_t 图片, int32_t 数量, float 秒, plat::Node* 落点, plat::Vec2 偏移) {
  auto icon = 方法::单例().加载<plat::NodePtr>(图标模板);
  if (!icon) throw std::runtime_error(std::string("missing template ") + 图标模板);
  if (plat::Node* n = icon->find("数量文本"); n && n->get<plat::Text>())
    n->get<plat::Text>()->setText(数量 > 0 ? 格式化("×{0}", 数量) : std::string());
  if (auto* img = icon->get<plat::Image>()) {
    img->setSprite(格式化("图片/{0}", 图片));  // resource: 图片/{道具.索引}
    img->setNativeSize();
  }
  icon->setParent(&起点);
  auto& r = icon->rect();
  r.anchoredPosition = 偏移;
  r.localScale = {1, 1};
  if (落点) {
    // 飞 measures from anchoredPosition to {0, 0} of the current parent, so the move to 落点 must
    // precede 起飞. Without a 落点 the icon glides to its anchor on 起点.
    icon->setParent(落点, true);
    r.localScale = {1, 1};
  }
  icon->add<定时飞行>()->起飞(秒);
  // The flight destroys the node when it ends, so the pointer must not be kept beyond that.
  return icon.get();
}

plat::Vec2 定时飞行::散开(int i, int n) {
  // Item pictures are 160 across: side by side with a little air, five to a card's width.
  constexpr int 每行 = 5;
  constexpr float 间距 = 176, 行距 = 176;
  if (n <= 1) return {0, 0};
  // Rounds up to whole rows, and each row is centred on its own count. For n = 7 there are 2 rows:
  // five icons at x -352 to 352 and y 88, then two at x -88 and 88 and y -88.
  const int 行数 = (n + 每行 - 1) / 每行;
  const int 行 = i / 每行;
  const int 本行 = 行 + 1 < 行数 ? 每行 : n - 行 * 每行;
  const float x = (static_cast<float>(i % 每行) - static_cast<float>(本行 - 1) / 2) * 间距;
  const float y = (static_cast<float>(行数 - 1) / 2 - static_cast<float>(行)) * 行距;
  return {x, y};
}

void 定时飞行::起飞(float 秒) { startTask(飞(秒)); }

plat::Task 定时飞行::飞(float 秒) {
  auto& r = node().rect();
  const plat::Vec2 p0 = r.anchoredPosition;
  float t = 0;
  for (;;) {
    co_await plat::下一帧{};
    t += plat::Scene::current().deltaTime();
    // k is the share of the time elapsed, applied to the fixed start p0, so the speed is even. The
    // clamp makes a late last frame land exactly on {0, 0} instead of past it.
    const float k = std::clamp(t / 秒, 0.0f, 1.0f);
    r.anchoredPosition = p0 + (plat::Vec2{0, 0} - p0) * k;
    if (t >= 秒) break;
  }
  node().destroy();
}

// ---- 图标移动 ----

void 图标移动::onUpdate(float dt) {
  if (!开始移动) return;
  auto& r = node().rect();
  const plat::Vec2 to_target = plat::Vec2{0, 0} - r.anchoredPosition;
  const float dist = to_target.length();
  const float step = 速度 * dt;
  // A step that would reach or pass the anchor snaps to it, and testing for 0 avoids dividing by a
  // zero distance. With dt 0.02 the step is 16, so a distance of 40 shrinks to 24, 8, then 0.
  r.anchoredPosition = dist <= step || dist == 0 ? plat::Vec2{0, 0} : r.anchoredPosition + to_target * (step / dist);
  if (r.anchoredPosition.sqrLength() < 1e-10f) node().destroy();
}

// ---- 检测报错 ----

void 检测报错::onCreate() {
  b1 = false;
  rt = &node().rect();
  debug_text = node().getInChildren<plat::Text>();
  if (auto* button = node().get<plat::Button>()) button->onClick([this] { 切换大小(); });
  钩子_ = plat::Log::addHook([this](plat::LogKind kind, const std::string& msg, const std::string& trace) {
    if (kind != plat::LogKind::Error && kind != plat::LogKind::Exception) return;
    // The hook only queues the message; the text component is touched from onUpdate alone.
    std::lock_guard lock(锁_);
    待显示_.push_back(msg + "\n" + trace + "\n\n");
  });
}

void 检测报错::切换大小() {
  b1 = !b1;
  if (b1) {
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
  } else {
    rt->setOffsetMin({0, 2100});
    rt->setOffsetMax({-910, 0});
  }
}

void 检测报错::收下待显示() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(锁_);
    // Swapping keeps the lock short, so logging threads do not wait while the text is built. It
    // also empties the queue when there is no text to show it in.
    lines.swap(待显示_);
  }
  if (!debug_text) return;
  for (auto& l : lines) debug_text->text += l;
}

void 检测报错::onUpdate(float) { 收下待显示(); }

void 检测报错::onDestroy() {
  // The hook captures this, so it must be gone before the object is.
  if (钩子_) plat::Log::removeHook(钩子_);
  钩子_ = 0;
}

// ---- labels ----

void 游戏信息::onStart() {
  版本 = plat::AppServices::versionText();
  帧率 = 0;
  显示帧率 = 命令行显示帧率 || plat::Settings::getInt(帧率设置, 0) == 1;
}

std::string 游戏信息::文本() const {
  if (!显示帧率) return 格式化("版本v{0}", 版本);
  return 格式化("版本v{0}　FPS:{1}", 版本, static_cast<int>(std::ceil(帧率)));
}

void 游戏信息::onUpdate(float dt) {
  count += 1;
  deltaTime += dt;
  if (deltaTime >= 0.5f) {
    // An average over the window: 30 frames in 0.5 s give 60. Until the first window closes the
    // label shows 0.
    帧率 = static_cast<float>(count) / deltaTime;
    count = 0;
    deltaTime = 0;
  }
  if (auto* text = node().get<plat::Text>()) text->setText(文本());
}

void 分辨率显示::onStart() {
  t = node().get<plat::Text>();
  if (!t) return;
  auto size = plat::Graphics::instance().outputSize();
  // The frame rate the loop aims for, not a number of our own: the label is there to check it.
  t->setText(格式化("分辨率:{0}×{1}　版本：{2}　帧率：{3}", size.w, size.h, plat::AppServices::versionText(),
                    plat::AppServices::targetFrameRate()));
}

void 广告次数显示::onStart() {
  t = node().get<plat::Text>();
  事件::单例().添加监听事件("更新广告播放次数", this, &广告次数显示::更新);
  更新();
}

void 广告次数显示::onDestroy() {
  // The listener is added in onStart, so an object destroyed before it started has none to remove.
  if (started()) 事件::单例().移除监听事件("更新广告播放次数", this, &广告次数显示::更新);
}

void 广告次数显示::更新() {
  if (t) t->setText(文本(已看广告次数()));
}
