/*
 * Ties one voice of the shared Audio to a node and plays one clip at a time; a voice id of 0 means
 * there is nothing to control.
 */
#include "platform/device/audio_source.h"

#include <algorithm>

namespace plat {

void AudioSource::play() {
  stop();
  if (!clip_) return;
  applied_ = std::clamp(volume, 0.0f, 1.0f);
  voice_ = Audio::instance().play(clip_, applied_, loop);
}

void AudioSource::pause() {
  if (voice_) Audio::instance().pause(voice_);
}

void AudioSource::unPause() {
  if (voice_) Audio::instance().resume(voice_);
}

void AudioSource::stop() {
  if (voice_) Audio::instance().stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && Audio::instance().isPlaying(voice_); }

void AudioSource::setVolume(float v) {
  volume = v;
  applied_ = std::clamp(v, 0.0f, 1.0f);
  if (voice_) Audio::instance().setVolume(voice_, applied_);
}

void AudioSource::onStart() {
  if (playOnStart) play();
}

void AudioSource::onUpdate(float) {
  // Compares clamped values, so writing 1.5 to a field that already plays at 1 causes no mixer
  // call.
  if (voice_ && std::clamp(volume, 0.0f, 1.0f) != applied_) setVolume(volume);
}

}  // namespace plat
