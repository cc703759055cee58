#include "core/sound.h"

#include <algorithm>
#include <cmath>

#include "core/toolkit.h"
#include "platform/base/settings.h"

namespace {

// A stored volume as the settings page can show it: whole steps from 0 to 10. A file edited by
// hand or damaged may hold anything (NaN, ∞, −5, 3.4e38); those come back as the nearest step,
// and a value that is no number at all as the default.
float 音量(const char* key) {
  const float v = plat::Settings::getFloat(key, 5);
  return std::isfinite(v) ? std::clamp(std::round(v), 0.0f, 10.0f) : 5.0f;
}

// A switch never stored counts as on; once stored, only 1 means on.
bool 开关(const char* key) { return !plat::Settings::has(key) || plat::Settings::getInt(key, 1) == 1; }

// Whether `c` is still a component of the node behind `ref` (sources can go between a request
// and the clip's arrival).
bool 仍在(const plat::NodeRef& ref, const plat::Component* c) {
  plat::Node* n = ref.get();
  if (!n) return false;
  // Compares addresses only, because c may already be destroyed.
  auto list = n->components();
  return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

void 音效::建音乐播放器() {
  if (plat::Node* old = 音乐节点_.get()) old->destroy();
  auto n = plat::Node::create("音乐播放器");
  n->setParent(&node());
  播放器 = n->add<plat::AudioSource>();
  音乐节点_ = n->ref();
}

void 音效::建音效播放器() {
  if (plat::Node* old = 音效节点_.get()) old->destroy();
  auto n = plat::Node::create("音效播放器");
  n->setParent(&node());
  播放器2 = n.get();
  音效节点_ = n->ref();
  // The listed sources sat on the old node, so their pointers end with it.
  音效列表.clear();
}

void 音效::初始化() {
  建音乐播放器();
  建音效播放器();
  音乐开关 = 开关("音乐开关");
  音效开关 = 开关("音效开关");
  音乐音量 = 音量("音乐");
  音效音量 = 音量("音效");
  plat::Settings::setFloat("音乐", 音乐音量);
  plat::Settings::setFloat("音效", 音效音量);
}

void 音效::播放背景音乐(const std::string& 名称) {
  if (!音乐可用()) 建音乐播放器();
  方法::单例().加载<std::shared_ptr<plat::AudioClip>>(
      名称, [this, ref = 音乐节点_, source = 播放器](std::shared_ptr<plat::AudioClip> clip) {
        if (!仍在(ref, source)) return;
        source->stop();
        source->setClip(std::move(clip));
        // Read on arrival, so a volume set during the load counts; 7 becomes 0.7.
        source->setVolume(音乐音量 / 10);
        source->loop = true;
        source->play();
      });
}

void 音效::暂停背景音乐() {
  if (音乐可用()) 播放器->pause();
}

void 音效::停止背景音乐() {
  if (音乐可用()) 播放器->stop();
}

void 音效::播放音效(const std::string& 名称, bool 循环, std::function<void(plat::AudioSource*)> 事件) {
  if (!音效可用()) 建音效播放器();
  auto* source = 播放器2->add<plat::AudioSource>();
  方法::单例().加载<std::shared_ptr<plat::AudioClip>>(
      名称, [this, ref = 音效节点_, source, 循环, 事件 = std::move(事件)](std::shared_ptr<plat::AudioClip> clip) {
        if (!仍在(ref, source)) return;
        source->setClip(std::move(clip));
        source->setVolume(音效音量 / 10);
        source->loop = 循环;
        source->play();
        // Listed only once playing: onUpdate would take a source still waiting for its clip as
        // finished and remove it.
        音效列表.push_back(source);
        if (事件) 事件(source);
      });
}

void 音效::停止音效(plat::AudioSource* au) {
  auto it = std::find(音效列表.begin(), 音效列表.end(), au);
  if (it == 音效列表.end()) return;
  音效列表.erase(it);
  if (!仍在(音效节点_, au)) return;
  au->stop();
  播放器2->remove(au);
}

void 音效::设置音量(float v) {
  音乐音量 = v;
  plat::Settings::setFloat("音乐", v);
  if (音乐可用()) 播放器->setVolume(v / 10);
}

void 音效::改变音效音量(float f) {
  音效音量 = f;
  plat::Settings::setFloat("音效", f);
  if (!音效可用()) return;
  for (auto* s : 音效列表) s->setVolume(f / 10);
}

void 音效::onUpdate(float) {
  if (!音效可用()) {
    音效列表.clear();
    return;
  }
  // Backwards, so an erase shifts only entries already visited; testing before the decrement also
  // copes with an empty list.
  for (auto i = 音效列表.size(); i-- > 0;) {
    auto* s = 音效列表[i];
    if (s->isPlaying()) continue;
    音效列表.erase(音效列表.begin() + static_cast<std::ptrdiff_t>(i));
    播放器2->remove(s);
  }
}
