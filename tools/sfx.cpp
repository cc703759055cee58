#include "sfx.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace snd {
namespace {

// Exponential glide from a to b over `time`, then held.
double glide(double t, double a, double b, double time) {
  double u = std::clamp(t / time, 0.0, 1.0);
  return a * std::pow(b / a, u);
}

Buffer render(double seconds, const std::function<float(double t)>& f) {
  Buffer b(samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<double>(i) / kRate);
  return b;
}

// Wet reverb added under the dry sound.
void addRoom(Buffer& b, double size, double damping, float wet, double extraSeconds) {
  size_t n = b.size();
  b.resize(n + samples(extraSeconds), 0);
  Reverb r(size, damping);
  OnePole hp;
  for (size_t i = 0; i < b.size(); ++i) {
    float w = r.step(hp.high(b[i], 150));
    b[i] += w * wet;
  }
}

void lowpass(Buffer& b, double hz) {
  Svf f;
  for (auto& v : b) v = f.low(v, hz);
}

// A low sine that drops in pitch: the body of a knock, a thud or a shot.
Buffer thump(double fromHz, double toHz, double sweep, double tau, double length) {
  Osc o;
  return render(length, [&](double t) { return o.sine(glide(t, fromHz, toHz, sweep)) * hit(t, 0.002, tau, length); });
}

// Noise through a band-pass whose centre glides; amplitude by `env`.
Buffer noiseSweep(double length, double fromHz, double toHz, double q, const std::function<float(double)>& env,
                  uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return render(length, [&](double t) { return f.band(rng.white(), glide(t, fromHz, toHz, length), q) * env(t); });
}

// A short FM ping: a bell or a metal tick.
Buffer fmPing(double hz, double ratio, double index, double tau, double length) {
  Osc car, mod;
  return render(length, [&](double t) {
    float e = hit(t, 0.002, tau, length);
    double m = mod.sine(hz * ratio) * index * e;
    car.phase += m * hz / kRate;  // phase modulation through the carrier's phase
    return car.sine(hz) * e;
  });
}

// ---- voices of the undead

struct Vowel { double f1, f2, f3; };
constexpr Vowel kU{320, 800, 2300}, kO{450, 820, 2700}, kA{720, 1100, 2450}, kE{520, 1700, 2450};

Vowel mixVowel(Vowel a, Vowel b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

struct Throat {
  std::function<double(double)> f0;      // pitch over time
  std::function<Vowel(double)> vowel;    // mouth shape over time
  std::function<float(double)> env;      // loudness over time
  double rough = 0.5;                    // fry and subharmonic, 0..1
  double breath = 0.3;                   // noise in the voice, 0..1
};

Buffer voice(double length, const Throat& th, uint64_t seed) {
  Rng rng(seed);
  Osc glottis, sub;
  Svf f1, f2, f3, lp, wob;
  OnePole hp;
  double jitter = 0;
  return render(length, [&](double t) {
    // Slow random wobble of pitch and a fast rattle of loudness make it sound wet and wrong.
    jitter += (rng.white() - jitter * 0.002) * 0.02;
    double hz = th.f0(t) * (1 + 0.04 * wob.low(static_cast<float>(jitter), 6));
    float src = glottis.pulse(hz, 0.18) * 0.7f + sub.saw(hz / 2) * static_cast<float>(0.5 * th.rough);
    float rattle = 1 - static_cast<float>(th.rough) * 0.6f * (0.5f + 0.5f * std::sin(2 * kPi * (28 + 6 * std::sin(t * 3)) * t));
    float n = rng.white() * static_cast<float>(th.breath);
    float x = (src * rattle + n) * th.env(t);
    Vowel v = th.vowel(t);
    float y = f1.band(x, v.f1, 6) * 1.0f + f2.band(x, v.f2, 8) * 0.55f + f3.band(x, v.f3, 9) * 0.25f;
    // The voice itself must end at silence; only the room may ring on.
    float tailFade = static_cast<float>(std::clamp((length - t) / 0.08, 0.0, 1.0));
    return hp.high(lp.low(y, 3800), 70) * tailFade;
  });
}

}  // namespace

Buffer buttonClick() {
  Osc o, body;
  Rng rng(7);
  Svf tick;
  Buffer b = render(0.09, [&](double t) {
    float tone = o.sine(glide(t, 1500, 850, 0.03)) * hit(t, 0.0008, 0.012, 0.09);
    float low = body.sine(glide(t, 320, 200, 0.04)) * hit(t, 0.001, 0.02, 0.09) * 0.6f;
    float n = tick.band(rng.white(), 3200, 2) * hit(t, 0.0003, 0.003, 0.02) * 0.25f;
    return tone * 0.6f + low + n;
  });
  lowpass(b, 6000);
  fadeEdges(b, 0.0005, 0.01);
  return b;
}

Buffer craftSuccess() {
  // The clank of the bench, then a rising three-note chime.
  Buffer b = noiseSweep(0.12, 2600, 1800, 3, [](double t) { return hit(t, 0.0005, 0.02, 0.12); }, 11);
  for (auto& v : b) v *= 0.5f;
  mixInto(b, fmPing(523, 2.76, 1.2, 0.05, 0.2), 0, 0.35f);
  mixInto(b, thump(220, 120, 0.05, 0.04, 0.15), 0, 0.5f);
  const double notes[] = {72, 76, 79, 84};  // C E G C
  for (int i = 0; i < 4; ++i) {
    double hz = midiHz(notes[i]);
    Buffer bell = fmPing(hz, 3.5, 1.6, i == 3 ? 0.35 : 0.18, i == 3 ? 0.9 : 0.45);
    mixInto(bell, fmPing(hz * 2, 1, 0.3, 0.12, 0.3), 0, 0.2f);
    mixInto(b, bell, samples(0.12 + i * 0.085), i == 3 ? 0.5f : 0.38f);
  }
  lowpass(b, 7500);
  addRoom(b, 0.6, 0.5, 0.35f, 0.5);
  fadeEdges(b, 0.0005, 0.15);
  return b;
}

Buffer kitchenOpen() {
  // A swish as the panel slides in, then the lid of a pot.
  Buffer b = noiseSweep(0.22, 380, 1900, 1.2, [](double t) { return static_cast<float>(std::sin(kPi * t / 0.22) * std::sin(kPi * t / 0.22)); }, 21);
  for (auto& v : b) v *= 0.6f;
  Buffer lid = fmPing(1760, 1.41, 2.2, 0.05, 0.3);
  mixInto(lid, fmPing(2637, 1.41, 1.5, 0.035, 0.2), samples(0.006), 0.5f);
  mixInto(lid, thump(300, 180, 0.04, 0.03, 0.12), 0, 0.5f);
  mixInto(b, lid, samples(0.17), 0.45f);
  mixInto(b, fmPing(1760 * 1.06, 1.41, 1.8, 0.04, 0.25), samples(0.25), 0.25f);
  lowpass(b, 7000);
  addRoom(b, 0.4, 0.6, 0.25f, 0.25);
  fadeEdges(b, 0.002, 0.08);
  return b;
}

Buffer backButton() {
  Rng rng(31);
  Buffer b;
  const double notes[] = {67, 62};  // G down to D
  for (int i = 0; i < 2; ++i) {
    Pluck p(midiHz(notes[i]), 0.45, 0.35, rng);
    Buffer s = render(0.32, [&](double t) { return p.step() * hit(t, 0.001, 0.12, 0.32); });
    mixInto(b, s, samples(i * 0.075), 0.6f);
  }
  mixInto(b, thump(140, 70, 0.06, 0.05, 0.2), samples(0.075), 0.5f);
  lowpass(b, 5000);
  addRoom(b, 0.35, 0.6, 0.2f, 0.2);
  fadeEdges(b, 0.001, 0.06);
  return b;
}

Buffer zombieGrowl(int variant) {
  struct P { double len, f0a, f0b, f0c; Vowel v0, v1, v2; double rough, breath; };
  const P ps[] = {
      {1.35, 88, 78, 70, kO, kA, kO, 0.55, 0.30},
      {1.60, 66, 92, 60, kU, kA, kU, 0.75, 0.35},
      {1.05, 115, 95, 78, kE, kA, kO, 0.45, 0.40},
  };
  const P& p = ps[std::clamp(variant, 1, 3) - 1];
  Throat th;
  th.f0 = [&](double t) {
    double u = t / p.len;
    return u < 0.4 ? p.f0a + (p.f0b - p.f0a) * u / 0.4 : p.f0b + (p.f0c - p.f0b) * (u - 0.4) / 0.6;
  };
  th.vowel = [&](double t) {
    double u = t / p.len;
    return u < 0.45 ? mixVowel(p.v0, p.v1, u / 0.45) : mixVowel(p.v1, p.v2, (u - 0.45) / 0.55);
  };
  th.env = [&](double t) { return adsr(t, 0.18, 0.5, 0.7f, 0.25, p.len - 0.35); };
  th.rough = p.rough;
  th.breath = p.breath;
  Buffer b = voice(p.len, th, 100 + variant);
  addRoom(b, 0.45, 0.7, 0.18f, 0.35);
  fadeEdges(b, 0.01, 0.12);
  return b;
}

Buffer zombieHit(int variant) {
  Rng pick(200 + variant);
  double len = pick.range(0.16, 0.26);
  Buffer b = thump(pick.range(120, 170), pick.range(45, 60), 0.06, pick.range(0.03, 0.05), len);
  // The wet part: noise in the low mids, short.
  double centre = pick.range(700, 1400);
  Buffer splat = noiseSweep(len, centre * 1.4, centre * 0.6, 1.5,
                            [&](double t) { return hit(t, 0.001, 0.035, len); }, 300 + variant);
  mixInto(b, splat, samples(0.003), 0.8f);
  if (variant % 2 == 1) {  // some hits force a grunt out
    Throat th;
    double f = pick.range(105, 140);
    th.f0 = [=](double t) { return glide(t, f, f * 0.7, 0.15); };
    th.vowel = [](double t) { return mixVowel(kA, kO, t / 0.15); };
    th.env = [](double t) { return hit(t, 0.01, 0.06, 0.18); };
    th.rough = 0.5;
    th.breath = 0.4;
    mixInto(b, voice(0.18, th, 400 + variant), samples(0.01), 0.9f);
  }
  lowpass(b, 4500);
  addRoom(b, 0.25, 0.7, 0.12f, 0.12);
  fadeEdges(b, 0.0008, 0.04);
  return b;
}

Buffer zombieDeath(int variant) {
  Rng pick(500 + variant);
  double len = pick.range(0.85, 1.25);
  double f0 = pick.range(95, 125);
  Throat th;
  th.f0 = [=](double t) { return glide(t, f0, f0 * 0.45, len * 0.8); };
  Vowel from = variant % 3 == 0 ? kE : kA;
  th.vowel = [=](double t) { return mixVowel(from, kU, t / (len * 0.75)); };
  th.env = [=](double t) { return adsr(t, 0.04, 0.25, 0.55f, 0.2, len * 0.6); };
  th.rough = pick.range(0.5, 0.8);
  th.breath = pick.range(0.3, 0.5);
  Buffer b = voice(len, th, 600 + variant);
  // The body hits the floor.
  double fall = len * pick.range(0.55, 0.7);
  mixInto(b, thump(pick.range(85, 110), 40, 0.08, 0.07, 0.35), samples(fall), 0.9f);
  mixInto(b, noiseSweep(0.25, 500, 250, 1, [](double t) { return hit(t, 0.002, 0.05, 0.25); }, 700 + variant),
          samples(fall), 0.5f);
  lowpass(b, 4000);
  addRoom(b, 0.45, 0.7, 0.15f, 0.3);
  fadeEdges(b, 0.005, 0.1);
  return b;
}

}  // namespace snd
