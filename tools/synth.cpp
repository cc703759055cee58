/*
 * Generates, filters and finishes mono sample buffers. Oscillators, filters, strings and reverb
 * keep their own state and advance one sample per call, so each voice needs its own object, while
 * the envelopes are pure functions of time. Whole-buffer steps come afterwards: normalise measures
 * with loudness, applies gain and hands over to limit, repeating while limiting has cost level.
 * Writing to 16-bit WAV is the last step, and the reader accepts that same format.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <string>

namespace snd {
namespace {

// Correction that rounds off a jump over one sample on each side of it. Here t is the phase and dt
// the phase step per sample. The value falls from 0 to -1 just after the wrap and climbs to 1 just
// before it. With dt 0.01 and phase 0.005 it is -0.25, so the saw gives -0.74 instead of -0.99.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// u8string() returns std::string in C++17 and std::u8string in C++20; copying by iterators
// compiles with both.
std::string utf8(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// RBJ biquad, used only for the loudness weighting.
struct Biquad {
  // Coefficients are already divided by a0. z1 and z2 carry the history, so each measurement needs
  // a fresh filter.
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double step(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

Biquad highShelf(double hz, double db) {
  // A is the square root of the linear gain, hence 40 and not 20: 4 dB gives A = 1.259, and the
  // shelf settles at A * A = 1.585.
  double A = std::pow(10, db / 40), w = 2 * kPi * hz / kRate, c = std::cos(w), s = std::sin(w);
  double alpha = s / 2 * std::sqrt(2.0);
  double a0 = (A + 1) - (A - 1) * c + 2 * std::sqrt(A) * alpha;
  return {A * ((A + 1) + (A - 1) * c + 2 * std::sqrt(A) * alpha) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
          A * ((A + 1) + (A - 1) * c - 2 * std::sqrt(A) * alpha) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
          ((A + 1) - (A - 1) * c - 2 * std::sqrt(A) * alpha) / a0};
}

Biquad highPass(double hz, double q) {
  double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

float Osc::sine(double hz) {
  float v = static_cast<float>(std::sin(2 * kPi * phase));
  // Phase counts cycles, not radians, and accumulates. A frequency that changes between calls
  // therefore bends the pitch without a jump in the wave.
  phase += hz / kRate;
  phase -= std::floor(phase);
  return v;
}

float Osc::saw(double hz) {
  double dt = hz / kRate;
  double v = 2 * phase - 1 - polyBlep(phase, dt);
  phase += dt;
  phase -= std::floor(phase);
  return static_cast<float>(v);
}

float Osc::pulse(double hz, double width) {
  double dt = hz / kRate;
  // The wave has two edges, each with its own correction: upwards at phase 0, and downwards at
  // width, where the shifted phase wraps to 0. With width 0.25, phase 0.25 becomes fmod(1.0, 1.0)
  // = 0.
  double v = (phase < width ? 1 : -1) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1 - width, 1.0), dt);
  phase += dt;
  phase -= std::floor(phase);
  return static_cast<float>(v);
}

float Osc::triangle(double hz) {
  // Runs from -1 up to 1 at half a cycle and back. The value has no jump, so no polyBlep is
  // applied.
  double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  phase += hz / kRate;
  phase -= std::floor(phase);
  return static_cast<float>(v);
}

float adsr(double t, double attack, double decay, float sustain, double release, double gate) {
  auto held = [&](double u) -> double {
    if (u < 0) return 0;
    if (u < attack) return u / attack;
    return sustain + (1 - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-4));
  };
  if (t < gate) return static_cast<float>(held(t));
  // Release starts from the level reached at the gate, not from sustain: with attack 0.1 and gate
  // 0.05 it starts at 0.5. After six time constants the exponential is still about 0.0025, so a
  // linear ramp brings it to exactly 0.
  double r = t - gate;
  if (r > release * 6) return 0;
  return static_cast<float>(held(gate) * std::exp(-r / std::max(release, 1e-4)) * std::clamp(1 - r / (release * 6), 0.0, 1.0));
}

float hit(double t, double attack, double tau, double length) {
  if (t < 0 || t >= length) return 0;
  double a = t < attack ? t / attack : std::exp(-(t - attack) / tau);
  // The last 15 % is multiplied by a half cosine falling from 1 to 0. With length 1, the factor at
  // 0.925 is 0.5.
  double tail = length * 0.85;
  if (t > tail) a *= 0.5 + 0.5 * std::cos(kPi * (t - tail) / (length - tail));
  return static_cast<float>(a);
}

Svf::Out Svf::step(float x, double hz, double q) {
  // Keeps the cutoff below half the sample rate, where the tangent would blow up, so callers may
  // sweep hz freely.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double g = std::tan(kPi * hz / kRate), k = 1 / q;
  double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  double v3 = x - ic2;
  double v1 = a1 * ic1 + a2 * v3;
  double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = static_cast<float>(2 * v1 - ic1);
  ic2 = static_cast<float>(2 * v2 - ic2);
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

float OnePole::low(float x, double hz) {
  float a = static_cast<float>(1 - std::exp(-2 * kPi * hz / kRate));
  z += a * (x - z);
  return z;
}

Pluck::Pluck(double hz, double brightness, double decaySeconds, Rng& rng) {
  // The line holds one period of the note: 441 Hz gives 100 samples. The minimum of 2 leaves
  // step() a neighbour to average with.
  size_t n = std::max<size_t>(2, static_cast<size_t>(kRate / hz));
  line_.resize(n);
  OnePole lp;
  for (auto& v : line_) v = lp.low(rng.white(), 200 + brightness * 8000);
  damp_ = static_cast<float>(std::clamp(brightness, 0.05, 1.0));
  // Loss per round trip so the string falls by 60 dB in `decaySeconds`.
  feedback_ = static_cast<float>(std::pow(0.001, 1.0 / (hz * decaySeconds)));
}

float Pluck::step() {
  float cur = line_[pos_];
  float next = line_[(pos_ + 1) % line_.size()];
  float avg = damp_ * cur + (1 - damp_) * 0.5f * (cur + next);
  // The smoothed sample goes back into the slot just read and is heard again one period later.
  // Higher damp_ weakens the first average, but the one with last_ stays, so treble still fades
  // faster than bass.
  line_[pos_] = (0.5f * (avg + last_)) * feedback_;
  last_ = avg;
  pos_ = (pos_ + 1) % line_.size();
  return cur;
}

Reverb::Reverb(double size, double damping) {
  static const int combTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int apTuning[] = {556, 441, 341, 225};
  for (int t : combTuning) combs_.push_back({std::vector<float>(static_cast<size_t>(t * kRate / 44100.0))});
  for (int t : apTuning) allpasses_.push_back({std::vector<float>(static_cast<size_t>(t * kRate / 44100.0))});
  // Feedback stays between 0.7 and 0.98. It must remain below 1, or the combs would never die
  // away.
  feedback_ = static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
  damp_ = static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.4);
}

float Reverb::step(float x) {
  // Eight comb outputs are summed below, so the input is scaled down first. The return value is
  // the reverberation alone; the caller adds the dry sound.
  float in = x * 0.015f, out = 0;
  for (auto& c : combs_) {
    float y = c.buf[c.pos];
    c.store = y * (1 - damp_) + c.store * damp_;
    c.buf[c.pos] = in + c.store * feedback_;
    c.pos = (c.pos + 1) % c.buf.size();
    out += y;
  }
  for (auto& a : allpasses_) {
    float b = a.buf[a.pos];
    a.buf[a.pos] = out + b * 0.5f;
    out = b - out;
    a.pos = (a.pos + 1) % a.buf.size();
  }
  return out;
}

void mixInto(Buffer& dst, const Buffer& src, int at, float gain) {
  // A negative start drops the whole source instead of trimming its beginning.
  if (at < 0) return;
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  size_t fi = std::min(b.size(), static_cast<size_t>(samples(inSeconds)));
  size_t fo = std::min(b.size(), static_cast<size_t>(samples(outSeconds)));
  // At i = 0 the factor is 0, so the first and last samples become exactly silent. In a buffer
  // shorter than both fades together they overlap and multiply.
  for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fi));
  for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fo));
}

double loudness(const Buffer& b) {
  // BS.1770 K-weighting, 100 ms blocks with 75 % overlap (short effects need short blocks),
  // absolute gate at -70 LUFS and relative gate 10 LU below the ungated mean.
  Biquad shelf = highShelf(1681, 4), hp = highPass(38, 0.5);
  std::vector<double> sq(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    double y = hp.step(shelf.step(b[i]));
    sq[i] = y * y;
  }
  size_t block = static_cast<size_t>(samples(0.1)), hop = block / 4;
  std::vector<double> powers;
  // The second condition admits one shortened block when the sound is under 100 ms. Its sum is
  // divided by its real length, so a short click is not measured as quieter than it is.
  for (size_t s = 0; s + block <= sq.size() || (powers.empty() && s == 0); s += hop) {
    size_t e = std::min(sq.size(), s + block);
    double sum = 0;
    for (size_t i = s; i < e; ++i) sum += sq[i];
    powers.push_back(sum / std::max<size_t>(1, e - s));
    if (e == sq.size()) break;
  }
  auto lufs = [](double p) { return -0.691 + 10 * std::log10(std::max(p, 1e-12)); };
  double mean = 0;
  int n = 0;
  for (double p : powers)
    if (lufs(p) > -70) mean += p, ++n;
  if (n == 0) return -120;
  // Blocks at -20 and -50 LUFS average about -23, which puts the gate near -33. The quiet block
  // drops out and the result is -20, so pauses do not lower the reading.
  double gate = lufs(mean / n) - 10, gated = 0;
  n = 0;
  for (double p : powers)
    if (lufs(p) > -70 && lufs(p) > gate) gated += p, ++n;
  return lufs(gated / std::max(n, 1));
}

double peakDb(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::abs(v));
  // The floor makes silence or an empty buffer read -180 dBFS instead of minus infinity.
  return 20 * std::log10(std::max(p, 1e-9f));
}

void normalise(Buffer& b, double lufs, double ceilingDb, bool circular) {
  if (b.empty()) return;
  // Limiting takes some loudness off peaky sounds (shots), so a little make-up follows.
  for (int round = 0; round < 3; ++round) {
    double now = loudness(b);
    // Silence measures -120 and is left alone, as no gain could bring it to the target.
    if (now < -100) return;
    double step = lufs - now;
    // Later rounds only raise the level, by at most 1.5 dB each. If limiting leaves -18 for a
    // target of -17, the next round adds 1 dB. Very peaky sounds may still end below the target.
    if (round > 0) step = std::clamp(step, 0.0, 1.5);
    if (round > 0 && step < 0.1) break;
    float g = dbGain(step);
    for (auto& v : b) v *= g;
    limit(b, ceilingDb, circular);
  }
}

void limit(Buffer& b, double ceilingDb, bool circular) {
  const float ceiling = dbGain(ceilingDb);
  const size_t look = static_cast<size_t>(samples(0.002));
  // Covers about 95 % of the distance to the target in `look` samples (88), so the glide is nearly
  // done well before a peak seen 176 samples ahead.
  const float attack = static_cast<float>(1 - std::exp(-3.0 / look));
  const float release = static_cast<float>(std::exp(-1.0 / samples(0.05)));
  const size_t n = b.size();
  // Gain each sample needs; the minimum over the next 2 * look samples; then a smooth
  // glide down before a peak and a slow release after it.
  auto need = [&](size_t i) {
    float a = std::abs(b[circular ? i % n : std::min(i, n - 1)]);
    return a > ceiling ? ceiling / a : 1.0f;
  };
  // A loop is run through twice and only the second pass is used. That pass begins with the
  // envelope left by the end of the loop, so the gain matches across the seam.
  size_t passes = circular ? 2 : 1;
  std::vector<float> gain(n * passes);
  std::deque<std::pair<size_t, float>> window;  // monotonic queue for the sliding minimum
  float env = 1;
  for (size_t i = 0; i < n * passes; ++i) {
    size_t ahead = i + 2 * look;
    float w = (!circular && ahead >= n) ? 1.0f : need(ahead);
    while (!window.empty() && window.back().second >= w) window.pop_back();
    // Entries no lower than w were dropped first, so gains rise from front to back and the front
    // is the minimum. Each entry is added and removed at most once, which keeps the cost linear.
    window.emplace_back(ahead, w);
    while (window.front().first < i) window.pop_front();
    float target = window.front().second;
    env = target < env ? env + (target - env) * attack : target + (env - target) * release;
    gain[i] = env;
  }
  for (size_t i = 0; i < n; ++i) {
    float gi = gain[i + (passes - 1) * n];
    // The glide approaches its target without quite reaching it; the clamp catches what remains
    // above the ceiling.
    b[i] = std::clamp(b[i] * gi, -ceiling, ceiling);
  }
}

void writeWav(const std::filesystem::path& file, const Buffer& b) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + utf8(file));
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
  // header, plus the samples. One second is 88200 bytes of data and 88236 here.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The fixed seed makes equal buffers produce identical files.
  Rng dither(0x5eed);
  std::vector<int16_t> pcm(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    double d = (dither.uniform() - dither.uniform());  // triangular, one LSB wide
    double v = std::clamp(b[i] * 32767.0 + d, -32768.0, 32767.0);
    pcm[i] = static_cast<int16_t>(std::lround(v));
  }
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
  if (!out) throw std::runtime_error("cannot write " + utf8(file));
}

Buffer readWav(const std::filesystem::path& file, int* rate) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(utf8(file) + ": cannot open");
  std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bad = [&](const char* what) { return std::runtime_error(utf8(file) + ": " + what); };
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    throw bad("not a RIFF/WAVE file");
  auto rd16 = [&](size_t at) { uint16_t v; std::memcpy(&v, d.data() + at, 2); return v; };
  auto rd32 = [&](size_t at) { uint32_t v; std::memcpy(&v, d.data() + at, 4); return v; };
  bool fmt = false;
  for (size_t at = 12; at + 8 <= d.size();) {
    uint32_t len = rd32(at + 4);
    // Checked before any field is read, so the offsets below stay inside the file data.
    if (at + 8 + len > d.size()) throw bad("chunk runs past the end");
    if (std::memcmp(d.data() + at, "fmt ", 4) == 0) {
      if (len < 16 || rd16(at + 8) != 1 || rd16(at + 10) != 1 || rd16(at + 22) != 16)
        throw bad("not 16-bit PCM mono");
      if (rate) *rate = static_cast<int>(rd32(at + 12));
      fmt = true;
    } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
      if (!fmt) throw bad("data before fmt");
      Buffer out(len / 2);
      // Dividing by 32768 maps the lowest value to exactly -1. The writer scales by 32767, so its
      // full scale reads back as 0.99997.
      for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(rd16(at + 8 + 2 * i)) / 32768.0f;
      return out;
    }
    // RIFF chunks are padded to an even length: a chunk of 5 bytes advances by 14. Unknown chunks
    // are skipped this way.
    at += 8 + len + (len & 1);
  }
  throw bad("no data chunk");
}

}  // namespace snd
