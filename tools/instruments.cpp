/*
 * Synthesises single notes and drum hits, each as a buffer of its own. An instrument sets up its
 * oscillators and filters as locals, and render calls its lambda once per sample in time order, so
 * their state carries from one sample to the next. vel scales the output, and in some instruments
 * it also shapes the tone. Those that draw from the shared rng advance it, so the order in which
 * notes are rendered affects the result.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace snd::inst {
namespace {

// f gets the time in seconds and must be called in ascending order exactly once per sample,
// because the lambdas advance oscillators and filters as a side effect.
template <class F>
Buffer render(double seconds, F&& f) {
  Buffer b(samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<double>(i) / kRate);
  return b;
}

// Moves from a to b by equal ratios, as pitch is heard, then holds b. Halfway from 115 to 44 Hz it
// is at about 71, not 79.5. Both ends must be positive.
double glide(double t, double a, double b, double time) { return a * std::pow(b / a, std::clamp(t / time, 0.0, 1.0)); }

}  // namespace

Buffer pad(double hz, double seconds, float vel, Rng& rng) {
  const double release = 1.6;
  Osc o[3];
  // Random start phases keep the three saws from lining up at the start of each note.
  for (auto& x : o) x.phase = rng.uniform();
  Osc sub;
  Svf f;
  double lfo = rng.uniform() * 6;
  return render(seconds + release * 3, [&](double t) {
    // Detuned by 0.4% each way: at 220 Hz the outer saws are 1.76 Hz apart and beat slowly.
    float s = o[0].saw(hz * 0.996) + o[1].saw(hz) + o[2].saw(hz * 1.004);
    s = s * 0.3f + sub.sine(hz / 2) * 0.35f;
    // The cutoff drifts between 250 and 1150 Hz above the note, one swing taking about nine
    // seconds.
    double cut = 700 + 450 * std::sin(lfo + t * 0.7) + hz;
    return f.low(s, cut, 0.8) * adsr(t, 0.9, 1.5, 0.8f, release, seconds) * vel;
  });
}

Buffer strings(double hz, double seconds, float vel, Rng& rng) {
  const double release = 0.25;
  Osc a, b, vib;
  a.phase = rng.uniform();
  b.phase = rng.uniform();
  Svf f;
  return render(seconds + release * 4, [&](double t) {
    // The vibrato grows over the first half second to 0.4%, so short notes stay nearly straight.
    double v = 1 + 0.004 * vib.sine(5.5) * std::min(1.0, t * 2);
    float s = a.saw(hz * v * 0.997) + b.saw(hz * v * 1.003);
    return f.low(s * 0.5f, 1600 + hz * 2, 0.7) * adsr(t, 0.03, 0.2, 0.7f, release, seconds) * vel;
  });
}

Buffer keys(double hz, double seconds, float vel, Rng&) {
  Osc car, mod, tine;
  const double length = seconds + 2.0;
  return render(length, [&](double t) {
    float e = adsr(t, 0.004, 1.1, 0.25f, 0.5, seconds);
    // Modulation depth falls from 1.6 at the strike to about 0.36 after half a second, giving a
    // bright attack and a mellow tail.
    double m = mod.sine(hz) * (0.3 + 1.3 * std::exp(-t * 6));
    car.phase += m * hz / kRate;
    float bell = tine.sine(hz * 4) * static_cast<float>(0.08 * std::exp(-t * 12));
    return (car.sine(hz) + bell) * e * vel;
  });
}

Buffer pluck(double hz, double seconds, float vel, Rng& rng) {
  Pluck p(hz, 0.35 + 0.2 * vel, 1.4, rng);
  Svf f;
  // The cap cuts long notes: 2 seconds gives 2.5, not 3.2.
  double length = std::min(seconds + 1.2, 2.5);
  return render(length, [&](double t) {
    // Damping starts 0.05 s after the note ends and falls to about 37% every 0.15 s.
    float damp = t > seconds + 0.05 ? static_cast<float>(std::exp(-(t - seconds - 0.05) / 0.15)) : 1.0f;
    return f.low(p.step(), 3200, 0.7) * damp * vel * hit(t, 0.001, 10, length);
  });
}

Buffer bass(double hz, double seconds, float vel, Rng&) {
  Osc s, o;
  Svf f;
  return render(seconds + 0.4, [&](double t) {
    float x = s.saw(hz) * 0.4f + o.sine(hz) * 0.8f;
    // Velocity opens the filter as well as raising the level: at 1 the cutoff starts at 1080 Hz
    // and drops to about 451 after 0.1 s.
    double cut = 180 + 900 * std::exp(-t * 12) * vel;
    return f.low(x, cut, 0.9) * adsr(t, 0.004, 0.25, 0.7f, 0.06, seconds) * vel;
  });
}

Buffer lead(double hz, double seconds, float vel, Rng&) {
  Osc o, vib;
  Svf f;
  return render(seconds + 0.8, [&](double t) {
    // No vibrato for the first quarter second, then it rises to 0.6% by about 0.58 s.
    double depth = 0.006 * std::clamp((t - 0.25) * 3, 0.0, 1.0);
    double h = hz * (1 + depth * vib.sine(5.2));
    return f.low(o.pulse(h, 0.32), 1800 + hz, 0.7) * adsr(t, 0.02, 0.4, 0.7f, 0.18, seconds) * vel * 0.6f;
  });
}

Buffer whistle(double hz, double seconds, float vel, Rng& rng) {
  Osc o, vib;
  Svf air;
  return render(seconds + 0.6, [&](double t) {
    double depth = 0.008 * std::clamp((t - 0.2) * 3, 0.0, 1.0);
    float tone = o.sine(hz * (1 + depth * vib.sine(5.6)));
    float breath = air.band(rng.white(), hz * 2, 2) * 0.12f;
    return (tone + breath) * adsr(t, 0.05, 0.5, 0.8f, 0.15, seconds) * vel * 0.7f;
  });
}

// Pitch and length are unnamed because this drum ignores them; they keep the signature the same as
// the other instruments.
Buffer kick(double, double, float vel, Rng&) {
  Osc o;
  return render(0.45, [&](double t) { return o.sine(glide(t, 115, 44, 0.09)) * hit(t, 0.002, 0.13, 0.45) * vel; });
}

Buffer snare(double, double, float vel, Rng& rng) {
  Svf f;
  Osc body;
  return render(0.3, [&](double t) {
    float n = f.band(rng.white(), 1900, 0.7) * hit(t, 0.001, 0.07, 0.3);
    float b = body.sine(glide(t, 230, 180, 0.03)) * hit(t, 0.001, 0.04, 0.2) * 0.6f;
    return (n + b) * vel;
  });
}

Buffer brush(double, double, float vel, Rng& rng) {
  Svf f;
  return render(0.3, [&](double t) { return f.band(rng.white(), 1300, 0.6) * hit(t, 0.012, 0.08, 0.3) * vel * 0.8f; });
}

Buffer hat(double, double, float vel, Rng& rng) {
  Svf hp, lp;
  return render(0.08, [&](double t) {
    // High-pass then low-pass leaves noise roughly between 5500 and 9000 Hz.
    return lp.low(hp.high(rng.white(), 5500, 0.7), 9000, 0.7) * hit(t, 0.0005, 0.018, 0.08) * vel;
  });
}

Buffer tom(double hz, double, float vel, Rng&) {
  Osc o;
  // Starts at 1.6 times the pitch, so a 100 Hz tom falls from 160.
  return render(0.5, [&](double t) { return o.sine(glide(t, hz * 1.6, hz, 0.1)) * hit(t, 0.002, 0.16, 0.5) * vel; });
}

Buffer wind(double hz, double seconds, float vel, Rng& rng) {
  const double fade = 3.0;
  Svf f;
  OnePole gust;
  return render(seconds + fade, [&](double t) {
    // The buffer runs one fade past seconds, and that tail is meant to overlap the start. At 1.5 s
    // into the overlap both sines are 0.707, and their squares add up to 1, so the power of the
    // noise stays level.
    double in = std::clamp(t / fade, 0.0, 1.0), out = std::clamp((seconds + fade - t) / fade, 0.0, 1.0);
    float e = static_cast<float>(std::sin(kPi / 2 * in) * std::sin(kPi / 2 * out));
    // Two slow sines at unrelated rates swing the level between 0.2 and 1.0 without an obvious
    // repeat; filtered noise then adds irregular gusts.
    float g = 0.6f + 0.4f * std::sin(static_cast<float>(t * 0.37)) * std::sin(static_cast<float>(t * 0.23 + 1));
    g += gust.low(rng.white(), 0.5) * 2;
    return f.band(rng.white(), hz * (1 + 0.3 * std::sin(t * 0.31)), 0.9) * e * g * vel;
  });
}

}  // namespace snd::inst
