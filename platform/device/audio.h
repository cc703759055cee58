#pragma once
// Sound through SDL_mixer: any number of effect voices plus one looping music track.
// Clips load by resource path ("按钮音效/按钮" -> the first .ogg or .wav under the roots).
// A path without a file plays nothing and is logged once; it is never an error. Without an
// audio device the mixer runs on SDL's silent driver, so clips still take their length to
// finish; if even that cannot start (or init was never called) every voice reports not
// playing at once. No call throws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace plat {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& path() const { return path_; }
  bool missing() const { return file_.empty(); }  // no file, or one that cannot be decoded
  double length() const { return length_; }       // seconds; 0 while the mixer is not running

 private:
  friend class Audio;
  std::string path_;
  std::filesystem::path file_;
  Mix_Chunk* chunk_ = nullptr;
  double length_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
using VoiceId = uint32_t;  // 0 is no voice

class Audio {
 public:
  enum class Mode { Auto, Silent };  // Silent: never touch a real device (tests, headless)
  enum class Output { None, Silent, Device };

  static Audio& instance();

  void init(Mode mode = Mode::Auto);
  void shutdown();
  Output output() const;

  AudioClipPtr load(std::string_view path);  // never null; cached
  void clearCache();
  // Loads, in place, the clips that were missing and have arrived since (the browser build's
  // data comes in parts); a music track asked for meanwhile starts.
  void lookAgain();

  // Effects. Volumes are 0..1. A missing clip gives a voice that is never playing.
  VoiceId play(const AudioClipPtr& clip, float volume = 1, bool loop = false);
  void setVolume(VoiceId v, float volume);
  void pause(VoiceId v);
  void resume(VoiceId v);
  void stop(VoiceId v);
  bool isPlaying(VoiceId v) const;  // false once finished, stopped or while paused
  bool isPaused(VoiceId v) const;

  // The music track loops and replaces whatever track was playing.
  void playMusic(const AudioClipPtr& clip, float volume = 1);
  void pauseMusic();
  void resumeMusic();
  void stopMusic();
  void setMusicVolume(float volume);
  bool musicPlaying() const;
  AudioClipPtr music() const;

  void update();  // per frame: forgets finished voices
  int voiceCount() const;

 private:
  struct Voice {
    int channel = -1;
    AudioClipPtr clip;
    bool paused = false;
  };
  Audio() = default;
  bool openMixer(bool dummy);
  VoiceId start(const AudioClipPtr& clip, float volume, bool loop, int channel);
  bool live(VoiceId v, const Voice** out) const;
  void loadChunk(AudioClip& clip);
  bool findClip(AudioClip& clip);  // the clip's file found and loaded, or the miss reported

  mutable std::recursive_mutex mutex_;
  Output output_ = Output::None;
  int frequency_ = 0, channels_ = 0, bytesPerSample_ = 0;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> owner_;  // channel -> voice started on it last
  VoiceId nextVoice_ = 1;
  VoiceId musicVoice_ = 0;
  AudioClipPtr music_;
  float musicVolume_ = 1;
  std::unordered_map<std::string, AudioClipPtr> clips_;
  std::vector<std::weak_ptr<AudioClip>> made_;  // every clip handed out, cached or not
  std::set<std::string> reported_;  // paths already logged as missing
};

}  // namespace plat
