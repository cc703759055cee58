#pragma once
// A sound on a node, over plat::Audio's voices. Volume 0..1; changes reach a playing voice
// at once through setVolume, or in the next frame step when the field is written directly.

#include <memory>
#include <string>

#include "platform/device/audio.h"
#include "platform/scene/behaviour.h"

namespace plat {

class AudioSource : public Behaviour {
 public:
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;

  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  void setClip(std::string_view path) { clip_ = Audio::instance().load(path); }
  const AudioClipPtr& clip() const { return clip_; }

  // Starts the clip from its beginning (stopping what this source played before).
  void play();
  void pause();
  void unPause();
  void stop();
  bool isPlaying() const;
  void setVolume(float v);

  void onStart() override;
  void onUpdate(float dt) override;
  void onDestroy() override { stop(); }

 private:
  AudioClipPtr clip_;
  VoiceId voice_ = 0;
  float applied_ = -1;
};

}  // namespace plat
