/*
 * Plays sounds on SDL_mixer channels and tracks each one by a voice id. Loading a path finds the
 * file and decodes it into a chunk; starting a clip puts the chunk on a channel and records the
 * voice as that channel's owner. Later calls reach the channel only while that record still holds,
 * so an id whose sound has ended does nothing audible. One recursive mutex guards the shared
 * state, because public methods call each other while holding it.
 */
#include "platform/device/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/resources.h"

namespace plat {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kFirstChannels = 32;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

Audio& Audio::instance() {
  static Audio* a = new Audio;  // clips may be released during exit
  return *a;
}

bool Audio::openMixer(bool dummy) {
  // The hint has to be in place before the subsystem starts, and it is reset below so that a later
  // open can pick a real device again.
  if (dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // No format changes allowed: SDL converts for the device, so the mixer always runs at the
  // rate and layout clip lengths are computed from.
  if (ok && Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  if (dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

void Audio::init(Mode mode) {
  std::lock_guard lock(mutex_);
  if (output_ != Output::None) return;
  Mix_Init(MIX_INIT_OGG);
  if (mode == Mode::Auto && openMixer(false)) {
    output_ = Output::Device;
  } else {
    if (mode == Mode::Auto) Log::info(std::string("no audio device (") + Mix_GetError() + "); running silent");
    if (openMixer(true)) {
      output_ = Output::Silent;
    } else {
      Log::warn(std::string("cannot start even the silent audio driver: ") + Mix_GetError());
      return;
    }
  }
  frequency_ = kMixRate;
  channels_ = kMixChannels;
  bytesPerSample_ = SDL_AUDIO_BITSIZE(AUDIO_S16SYS) / 8;
  Mix_AllocateChannels(kFirstChannels);
  Mix_ReserveChannels(1);  // the music channel is never picked for effects
  owner_.assign(kFirstChannels, 0);
  // Clips loaded before init, or kept in the cache over a shutdown, have a file but no chunk yet
  // and are decoded here.
  for (auto& [path, clip] : clips_) loadChunk(*clip);
}

void Audio::shutdown() {
  std::lock_guard lock(mutex_);
  if (output_ == Output::None) return;
  // Playback stops before the chunks are freed, since a playing channel reads straight from its
  // chunk.
  Mix_HaltChannel(-1);
  voices_.clear();
  musicVoice_ = 0;
  // Decoded sound is in the closed device's format; clips decode again on the next init.
  for (auto& weak : made_) {
    // made_ also reaches clips that clearCache dropped but a caller still holds; those would
    // otherwise keep a chunk past the closing of the mixer.
    if (auto clip = weak.lock()) {
      if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
      clip->chunk_ = nullptr;
      clip->length_ = 0;
    }
  }
  std::erase_if(made_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  output_ = Output::None;
  owner_.clear();
}

Audio::Output Audio::output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

// Does nothing for a clip already decoded, without a file, or while the mixer is closed, so
// callers may repeat it freely.
void Audio::loadChunk(AudioClip& clip) {
  if (clip.chunk_ || clip.missing() || output_ == Output::None) return;
  clip.chunk_ = Mix_LoadWAV(clip.file_.c_str());
  if (!clip.chunk_) {
    if (reported_.insert(clip.path_).second)
      Log::warn("sound " + clip.file_.string() + " cannot be decoded (" + Mix_GetError() + "); it plays nothing");
    clip.file_.clear();
    return;
  }
  double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
  // alen counts bytes: at 44100 Hz, 2 channels and 2 bytes per sample a second takes 176400, so
  // 88200 bytes last 0.5 s.
  clip.length_ = bytesPerSecond > 0 ? clip.chunk_->alen / bytesPerSecond : 0;
}

AudioClipPtr Audio::load(std::string_view path) {
  static const bool listening = (Resources::onArrival([] { instance().lookAgain(); }), true);
  (void)listening;
  std::lock_guard lock(mutex_);
  std::string key(path);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->path_ = key;
  findClip(*clip);
  clips_.emplace(key, clip);
  std::erase_if(made_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  made_.push_back(clip);
  return clip;
}

void Audio::lookAgain() {
  std::lock_guard lock(mutex_);
  for (auto& [key, clip] : clips_) {
    // findClip also returns true for a file that cannot be decoded, hence the second missing()
    // test before music starts.
    if (!clip->missing() || !findClip(*clip)) continue;
    // The track asked for while it was on its way starts now.
    if (clip == music_ && !isPaused(musicVoice_) && !clip->missing()) playMusic(music_, musicVolume_);
  }
}

bool Audio::findClip(AudioClip& clip) {
  if (auto file = Resources::find(clip.path_, {".ogg", ".wav"})) {
    clip.file_ = *file;
    loadChunk(clip);
    return true;
  }
  // In the browser a sound may be in a part of the data still on its way (lookAgain).
  if (!Resources::arriving() && reported_.insert(clip.path_).second)
    Log::warn("sound \"" + clip.path_ + "\" is not under the resource roots; it plays nothing");
  return false;
}

void Audio::clearCache() {
  std::lock_guard lock(mutex_);
  clips_.clear();  // playing voices keep their clips alive
}

VoiceId Audio::start(const AudioClipPtr& clip, float volume, bool loop, int channel) {
  // An id is used up even when nothing can be played, so callers get a nonzero id that is simply
  // never live. When the counter wraps round, 0 is skipped because it means no voice.
  VoiceId id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  if (!clip || output_ == Output::None) return id;
  loadChunk(*clip);
  if (!clip->chunk_) return id;
  int ch = Mix_PlayChannel(channel, clip->chunk_, loop ? -1 : 0);
  if (ch < 0 && channel < 0) {  // every channel busy: grow and retry
    int n = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(n * 2);
    owner_.resize(static_cast<size_t>(n) * 2, 0);
    ch = Mix_PlayChannel(-1, clip->chunk_, loop ? -1 : 0);
  }
  if (ch < 0) {
    Log::warn("sound \"" + clip->path_ + "\" could not start: " + Mix_GetError());
    return id;
  }
  Mix_Volume(ch, mixVolume(volume));
  if (static_cast<size_t>(ch) >= owner_.size()) owner_.resize(ch + 1, 0);
  // From here an earlier voice on this channel stops being live, although its entry stays until
  // update or stop removes it.
  owner_[ch] = id;
  voices_[id] = Voice{ch, clip, false};
  return id;
}

VoiceId Audio::play(const AudioClipPtr& clip, float volume, bool loop) {
  std::lock_guard lock(mutex_);
  return start(clip, volume, loop, -1);
}

// A voice is live while its channel still belongs to it and is playing. If voice 5 finished on
// channel 3 and voice 9 started there, owner_[3] is 9, so id 5 cannot touch the new sound.
// Mix_Playing also counts paused channels, which keeps paused voices live.
bool Audio::live(VoiceId v, const Voice** out) const {
  auto it = voices_.find(v);
  if (it == voices_.end()) return false;
  int ch = it->second.channel;
  if (ch < 0 || static_cast<size_t>(ch) >= owner_.size() || owner_[ch] != v || !Mix_Playing(ch)) return false;
  if (out) *out = &it->second;
  return true;
}

void Audio::setVolume(VoiceId v, float volume) {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  if (live(v, &voice)) Mix_Volume(voice->channel, mixVolume(volume));
}

void Audio::pause(VoiceId v) {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  if (!live(v, &voice)) return;
  Mix_Pause(voice->channel);
  voices_[v].paused = true;
}

void Audio::resume(VoiceId v) {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  if (!live(v, &voice)) return;
  Mix_Resume(voice->channel);
  voices_[v].paused = false;
}

void Audio::stop(VoiceId v) {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  if (live(v, &voice)) Mix_HaltChannel(voice->channel);
  voices_.erase(v);
}

bool Audio::isPlaying(VoiceId v) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  return live(v, &voice) && !voice->paused;
}

bool Audio::isPaused(VoiceId v) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = nullptr;
  return live(v, &voice) && voice->paused;
}

void Audio::playMusic(const AudioClipPtr& clip, float volume) {
  std::lock_guard lock(mutex_);
  stop(musicVoice_);
  // Remembered even if nothing could start, so that lookAgain can play the track at this volume
  // once its file arrives.
  music_ = clip;
  musicVolume_ = volume;
  musicVoice_ = start(clip, volume, true, kMusicChannel);
}

void Audio::pauseMusic() { pause(musicVoice_); }
void Audio::resumeMusic() { resume(musicVoice_); }

void Audio::stopMusic() {
  std::lock_guard lock(mutex_);
  stop(musicVoice_);
  musicVoice_ = 0;
  music_.reset();
}

void Audio::setMusicVolume(float volume) {
  std::lock_guard lock(mutex_);
  musicVolume_ = volume;
  setVolume(musicVoice_, volume);
}
bool Audio::musicPlaying() const { return isPlaying(musicVoice_); }

AudioClipPtr Audio::music() const {
  std::lock_guard lock(mutex_);
  return music_;
}

void Audio::update() {
  std::lock_guard lock(mutex_);
  // Erasing a voice drops its reference to the clip, which may be the last one after clearCache.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (live(it->first, nullptr))
      ++it;
    else
      it = voices_.erase(it);
  }
}

int Audio::voiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& [id, v] : voices_) n += live(id, nullptr) ? 1 : 0;
  return n;
}

}  // namespace plat
