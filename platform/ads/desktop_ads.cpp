/*
 * Plays a pretend advert: an overlay on the main thread and a clock that measures the time and
 * sends the notifications. show() creates one Video record, hands it to buildOverlay() and then
 * starts the clock, either run() on its own thread or tick() reposted every frame where threads
 * are unavailable. The two sides meet only in that record: the clock writes remaining and
 * rewarded, the overlay reads them and writes closeRequested. Both clocks go through advance(),
 * closed() and loaded(), so listeners hear the same order either way. autoLoad() must name a
 * placement before show() will play it.
 */
#include "platform/ads/desktop_ads.h"

#include <chrono>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace plat {

namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.94f};
constexpr Color kScreen{0.149f, 0.165f, 0.184f, 1};  // card
constexpr Color kRaised{0.188f, 0.208f, 0.231f, 1};
constexpr Color kAccent{0.851f, 0.643f, 0.255f, 1};
constexpr Color kMuted{0.604f, 0.627f, 0.651f, 1};

// Places a new node by one anchor point, used for both corners. The local handle ends with the
// call, so the returned reference relies on the parent keeping the node.
Node& child(Node& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto n = Node::create(name);
  n->setParent(&parent);
  n->rect().setAnchors(anchor, anchor);
  n->rect().anchoredPosition = pos;
  n->rect().sizeDelta = size;
  return *n;
}

Text& label(Node& n, const std::string& s, float size, Color c, TextAlign a = TextAlign::MiddleCenter) {
  auto* t = n.add<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = c;
  t->align = a;
  // Text lets presses through; otherwise the caption that covers the whole close button would take
  // the presses meant for it.
  t->raycastTarget = false;
  return *t;
}

// Reads the clock's progress every frame; closing asks the clock to stop.
class VideoOverlay : public Behaviour {
 public:
  explicit VideoOverlay(std::shared_ptr<DesktopAdService::Video> v) : video_(std::move(v)) {}

  // Null until buildOverlay() has made the widgets, which happens after this component is added,
  // so onUpdate() tests them.
  Text* countdown = nullptr;
  Image* bar = nullptr;
  Text* closeLabel = nullptr;

  void close() {
    // The node goes at once, but the clock notices the flag only at its next look and reports
    // closed from there.
    video_->closeRequested = true;
    node().destroy();
  }

  void onUpdate(float) override {
    const float left = std::max(0.0f, video_->remaining.load());
    // With a length of 5 and 2 seconds left the bar stands at 1 - 2/5 = 0.6. A zero length would
    // divide by zero, so it counts as full.
    if (bar) bar->fillAmount = video_->length > 0 ? 1 - left / video_->length : 1;
    if (!countdown) return;
    if (video_->rewarded) {
      countdown->text = "奖励已到手，关闭即可领取";
      countdown->color = kAccent;
      if (closeLabel) closeLabel->text = "领取奖励";
    } else {
      countdown->text = "再看 {0} 秒可得奖励";
      // Rounded up, so 4.2 seconds left reads as 5 and the count does not reach 0 while time
      // remains.
      const std::string n = std::to_string(static_cast<int>(std::ceil(left)));
      countdown->text.replace(countdown->text.find("{0}"), 3, n);
    }
  }

 private:
  // Shared with the clock, so the record outlives whichever side finishes first.
  std::shared_ptr<DesktopAdService::Video> video_;
};

void buildOverlay(const std::shared_ptr<DesktopAdService::Video>& v) {
  auto root = Node::create("广告视频");
  root->setParent(nullptr);
  root->setAsLastSibling();
  root->rect().stretch();
  auto* shade = root->add<Image>();
  shade->color = kBackdrop;  // catches every press beneath
  auto* overlay = root->add<VideoOverlay>(v);

  auto& screen = child(*root, "画面", {0.5f, 0.5f}, {0, 120}, {1000, 1400});
  screen.add<Image>()->color = kScreen;
  screen.get<Image>()->cornerRadius = 36;
  label(child(screen, "标签", {0.5f, 1}, {0, -90}, {900, 80}), "赞助视频", 40, kMuted);
  label(child(screen, "播放", {0.5f, 0.5f}, {0, 60}, {400, 400}), "▶", 260, kAccent);
  label(child(screen, "说明", {0.5f, 0}, {0, 330}, {900, 90}), "看完这段视频即可领取奖励", 44,
        Color{0.925f, 0.91f, 0.882f, 1});

  auto& track = child(screen, "进度", {0.5f, 0}, {0, 200}, {860, 24});
  auto* trackImage = track.add<Image>();
  trackImage->color = kRaised;
  trackImage->cornerRadius = 12;
  auto& fill = child(track, "进度条", {0.5f, 0.5f}, {0, 0}, {860, 24});
  overlay->bar = fill.add<Image>();
  overlay->bar->color = kAccent;
  overlay->bar->fill = Image::Fill::Horizontal;
  overlay->bar->fillAmount = 0;
  overlay->bar->raycastTarget = false;

  overlay->countdown = &label(child(*root, "倒计时", {0.5f, 0.5f}, {0, -720}, {1000, 90}), "", 44, kMuted);

  // Active from the start: closing early is the player's right, it only forfeits the reward.
  auto& close = child(*root, "关闭", {1, 1}, {-190, -150}, {300, 130});
  auto* closeImage = close.add<Image>();
  closeImage->color = kRaised;
  closeImage->cornerRadius = 30;
  // The handler holds a ComponentRef, not a raw pointer, and does nothing once the overlay is
  // gone.
  close.add<Button>()->onClick([ref = ComponentRef<VideoOverlay>(overlay)] {
    if (auto* o = ref.get()) o->close();
  });
  overlay->closeLabel = &label(child(close, "文字", {0.5f, 0.5f}, {0, 0}, {300, 130}), "关闭", 44,
                               Color{0.925f, 0.91f, 0.882f, 1});
}

}  // namespace

DesktopAdService::DesktopAdService(float videoSeconds, float reloadSeconds)
    : videoSeconds_(videoSeconds), reloadSeconds_(reloadSeconds) {}

DesktopAdService::~DesktopAdService() {
  // A threaded clock would otherwise loop until the player closed the video and block the join.
  // Even so the join waits out the reload pause, and closed and loaded are still sent.
  if (auto v = current()) v->closeRequested = true;
  joinClock();
}

void DesktopAdService::joinClock() {
  if (clock_.joinable()) clock_.join();
}

void DesktopAdService::initialize(const std::string& appId, const std::string&) {
  if (debug_) Log::info("adverts (desktop stand-in): initialised for " + appId);
}

void DesktopAdService::setEvents(AdEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void DesktopAdService::autoLoad(const std::string& placement) {
  {
    // The lock ends before the loaded callback, because a listener that calls isReady() would lock
    // the same non-recursive mutex again.
    std::lock_guard lock(mutex_);
    placement_ = placement;
  }
  ready_ = true;
  if (events_.loaded) events_.loaded(placement);
}

bool DesktopAdService::isReady(const std::string& placement) const {
  std::lock_guard lock(mutex_);
  return ready_ && placement == placement_;
}

std::shared_ptr<DesktopAdService::Video> DesktopAdService::current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void DesktopAdService::show(const std::string& placement) {
  if (!isReady(placement)) {
    if (events_.playFailed) events_.playFailed(placement, "no video loaded");
    return;
  }
  ready_ = false;
  joinClock();  // the last video's clock has finished its reload by now, or finishes it here
  auto v = std::make_shared<Video>();
  v->length = videoSeconds_;
  // Set before the overlay exists, so its first frame shows this video's length and not the
  // default of 5.
  v->remaining = videoSeconds_;
  {
    std::lock_guard lock(mutex_);
    current_ = v;
  }
  buildOverlay(v);
  if (!threads::available()) {
    // Passing false makes this first call send videoStarted; the reposted ones pass true.
    tick(v, placement, std::chrono::steady_clock::now(), false);
    return;
  }
  // Assigning over a thread that is still joinable would terminate the process, hence the join
  // above.
  clock_ = std::thread([this, v, placement] { run(v, placement); });
}

// One look at the video's clock: the time left, and the reward once its length has passed.
void DesktopAdService::advance(Video& v, const std::string& placement, std::chrono::steady_clock::time_point start) {
  const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
  v.remaining = std::max(0.0f, v.length - elapsed);
  // The clock keeps looking until the player closes, so the flag limits the reward to one per
  // video. For a length of 5, a look at 4.99 leaves 0.01 and a look at 5.01 clamps to 0 and
  // rewards.
  if (elapsed >= v.length && !v.rewarded) {
    v.rewarded = true;
    if (events_.videoEnded) events_.videoEnded(placement);
    if (events_.rewarded) events_.rewarded(placement);
  }
}

void DesktopAdService::closed(const std::shared_ptr<Video>& v, const std::string& placement) {
  if (events_.closed) events_.closed(placement);
  std::lock_guard lock(mutex_);
  // Cleared only if it is still this video, so a newer one stored by show() stays.
  if (current_ == v) current_.reset();
}

void DesktopAdService::loaded(const std::string& placement) {
  // Set before the callback, so a listener that asks isReady() already gets true.
  ready_ = true;
  if (events_.loaded) events_.loaded(placement);
}

// The clock of run() for a build without threads: one look a frame, on the main loop.
void DesktopAdService::tick(std::shared_ptr<Video> v, std::string placement, std::chrono::steady_clock::time_point start,
                            bool started) {
  using clock = std::chrono::steady_clock;
  if (!started && events_.videoStarted) events_.videoStarted(placement);
  if (!v->closeRequested) {
    advance(*v, placement, start);
    // The same start is passed on each time, so elapsed time runs from show() and not from the
    // last frame.
    Scene::current().post([this, v, placement, start] { tick(v, placement, start, true); });
    return;
  }
  closed(v, placement);
  // The float seconds must be cast to the clock's own tick type, or the sum would not convert to
  // the time_point parameter.
  reloadAfter(placement, clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<float>(reloadSeconds_)));
}

// Checks once a frame instead of sleeping as run() does, since a sleep here would freeze the main
// loop.
void DesktopAdService::reloadAfter(std::string placement, std::chrono::steady_clock::time_point when) {
  if (std::chrono::steady_clock::now() < when) {
    Scene::current().post([this, placement, when] { reloadAfter(placement, when); });
    return;
  }
  loaded(placement);
}

void DesktopAdService::run(std::shared_ptr<Video> v, std::string placement) {
  // Taken before videoStarted, so time spent in that listener counts towards the video.
  const auto start = std::chrono::steady_clock::now();
  if (events_.videoStarted) events_.videoStarted(placement);
  // The close flag is tested before each look, so a close seen first ends the video without a
  // reward even if its length has just passed.
  while (!v->closeRequested) {
    advance(*v, placement, start);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  closed(v, placement);
  // The next video loads in the background.
  std::this_thread::sleep_for(std::chrono::duration<float>(reloadSeconds_));
  loaded(placement);
}

void DesktopAdService::requestRegion(std::function<void(Region)> answer) {
  // A desktop build asks nobody: the answer is "elsewhere", from a thread as the SDK's would be.
  threads::runElsewhere([&answer] {
    // The callback is held by reference, so runElsewhere must finish it before requestRegion()
    // returns.
    if (answer) answer(Region::Elsewhere);
  });
}

void DesktopAdService::showConsentDialog() { Log::info("adverts (desktop stand-in): no consent dialog to show"); }

}  // namespace plat
