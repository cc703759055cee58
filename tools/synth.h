#pragma once
// A small synthesizer for the sound generator: oscillators, envelopes, filters, a plucked
// string, FM, reverb, a look-ahead limiter, loudness measurement and WAV output.
// Everything is mono float at one sample rate.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
inline double midiHz(double note) { return 440.0 * std::exp2((note - 69) / 12.0); }
inline float dbGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9e3779b97f4a7c15ull + 1) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }
  float white() { return static_cast<float>(uniform() * 2 - 1); }

 private:
  uint64_t s_;
};

// Band-limited saw and pulse by polyBLEP; phase in [0, 1).
struct Osc {
  double phase = 0;
  float sine(double hz);
  float saw(double hz);
  float pulse(double hz, double width = 0.5);
  float triangle(double hz);
};

// Exponential attack-decay-sustain-release, in seconds; `gate` is how long the key is held.
float adsr(double t, double attack, double decay, float sustain, double release, double gate);
// Attack then exponential decay with time constant `tau`, cut to zero smoothly at `length`.
float hit(double t, double attack, double tau, double length);

// Topology-preserving state-variable filter; cutoff may change every sample.
struct Svf {
  float ic1 = 0, ic2 = 0;
  struct Out { float low, band, high; };
  Out step(float x, double hz, double q);
  float low(float x, double hz, double q = 0.707) { return step(x, hz, q).low; }
  float band(float x, double hz, double q = 0.707) { return step(x, hz, q).band; }
  float high(float x, double hz, double q = 0.707) { return step(x, hz, q).high; }
};

struct OnePole {
  float z = 0;
  float low(float x, double hz);
  float high(float x, double hz) { return x - low(x, hz); }
};

// Karplus-Strong string: excite once, then step.
class Pluck {
 public:
  Pluck(double hz, double brightness, double decaySeconds, Rng& rng);
  float step();

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float last_ = 0, damp_, feedback_;
};

// Mono Schroeder-Moorer reverb (eight combs, four all-passes).
class Reverb {
 public:
  Reverb(double size, double damping);
  float step(float x);

 private:
  struct Comb { std::vector<float> buf; size_t pos = 0; float store = 0; };
  struct AllPass { std::vector<float> buf; size_t pos = 0; };
  std::vector<Comb> combs_;
  std::vector<AllPass> allpasses_;
  float feedback_, damp_;
};

// Adds `src` into `dst` starting at sample `at`, growing `dst` when needed.
void mixInto(Buffer& dst, const Buffer& src, int at, float gain = 1);
// Fades of a few milliseconds at both ends, so no sound starts or stops with a step.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Integrated loudness (K-weighted, gated, in LUFS) and the sample peak (in dBFS).
double loudness(const Buffer& b);
double peakDb(const Buffer& b);
// Scales to `lufs`, then limits peaks to `ceilingDb` with a short look-ahead. With
// `circular` the limiter runs as if the buffer repeated, so a loop stays seamless.
void normalise(Buffer& b, double lufs, double ceilingDb, bool circular = false);
void limit(Buffer& b, double ceilingDb, bool circular = false);

// 16-bit PCM mono WAV with triangular dither. Throws with the path on failure.
void writeWav(const std::filesystem::path& file, const Buffer& b);
// Reads what writeWav writes (16-bit PCM mono); throws on anything else.
Buffer readWav(const std::filesystem::path& file, int* rate = nullptr);

}  // namespace snd
