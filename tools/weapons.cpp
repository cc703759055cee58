// Shots of the ranged weapons, one recipe per kind of weapon, scaled by its damage.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sfx.h"

namespace snd {
namespace {

// Exponential sweep, so equal times cover equal pitch ratios; the clamp holds b once time has
// passed. Halfway from 95 to 38 is 95 * sqrt(0.4), about 60. Both ends must be nonzero and share a
// sign, as b / a goes into pow.
double glide(double t, double a, double b, double time) { return a * std::pow(b / a, std::clamp(t / time, 0.0, 1.0)); }

// Calls f once per sample, in time order. The recipes rely on this: their lambdas capture filters,
// oscillators and noise by reference, and each call moves that state on.
Buffer render(double seconds, const std::function<float(double t)>& f) {
  Buffer b(samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<double>(i) / kRate);
  return b;
}

// Noise burst whose low-pass closes quickly: the crack of a muzzle, softened.
Buffer crack(double length, double openHz, double closedHz, double tau, uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return render(length, [&](double t) {
    // The cut-off reaches closedHz after three tau: 33 ms for the pistol's tau of 0.011.
    return f.low(rng.white(), glide(t, openHz, closedHz, tau * 3), 0.8) * hit(t, 0.0004, tau, length);
  });
}

// The pitch drop takes 0.07 s whatever tau and length are, then the tone stays at toHz.
Buffer boom(double fromHz, double toHz, double tau, double length) {
  Osc o;
  return render(length, [&](double t) { return o.sine(glide(t, fromHz, toHz, 0.07)) * hit(t, 0.0015, tau, length); });
}

// The room answering: dark noise dying away, with a late reflection.
Buffer tail(double length, double hz, uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return render(length, [&](double t) {
    // The reflection starts at 30% of the length and is given the other 70%, so both envelopes end
    // together: 0.18 s to 0.6 s in a 0.6 s tail.
    float e = hit(t, 0.004, length * 0.22, length) + 0.35f * hit(t - length * 0.3, 0.01, length * 0.15, length * 0.7);
    return f.low(rng.white(), glide(t, hz, hz * 0.4, length), 0.7) * e;
  });
}

Buffer click(double hz, double length, uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return render(length, [&](double t) { return f.band(rng.white(), hz, 4) * hit(t, 0.0003, length * 0.25, length); });
}

Buffer whoosh(double length, double fromHz, double toHz, uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return render(length, [&](double t) {
    // Squared half sine: 0 at both ends, 0.5 at a quarter of the length, 1 in the middle.
    float bell = static_cast<float>(std::pow(std::sin(kPi * std::clamp(t / length, 0.0, 1.0)), 2));
    return f.band(rng.white(), glide(t, fromHz, toHz, length), 1.6) * bell;
  });
}

Buffer fmPing(double hz, double ratio, double index, double tau, double length) {
  Osc car, mod;
  return render(length, [&](double t) {
    float e = hit(t, 0.002, tau, length);
    // The push stays in the carrier's phase, so it bends the frequency. Scaling it by e makes the
    // tone purer as it fades.
    car.phase += mod.sine(hz * ratio) * index * e * hz / kRate;
    return car.sine(hz) * e;
  });
}

Buffer twang(double hz, double decay, double length, uint64_t seed) {
  Rng rng(seed);
  Pluck p(hz, 0.55, decay, rng);
  return render(length, [&](double t) { return p.step() * hit(t, 0.0008, decay * 0.3, length); });
}

// Layers crack, boom and tail. As size goes from 0 to 1 the crack's opening cut-off falls from
// 7000 to 4500 Hz, the boom's tau grows from 0.03 to 0.08 s and its gain from 0.9 to 1.3. It uses
// seed and seed + 1, so callers adding noise layers start higher.
Buffer gun(double size, double crackTau, double length, double bodyHz, uint64_t seed) {
  Buffer b = crack(length * 0.5, 7000 - 2500 * size, 900 - 300 * size, crackTau, seed);
  mixInto(b, boom(bodyHz, bodyHz * 0.35, 0.03 + 0.05 * size, length * 0.6), 0, 0.9f + 0.4f * static_cast<float>(size));
  mixInto(b, tail(length, 1400 - 600 * size, seed + 1), samples(0.004), 0.35f);
  return b;
}

// Runs once per recipe, after the layers are mixed. The fade comes last so that the filters cannot
// disturb the faded edges.
void finish(Buffer& b, double lowpassHz) {
  Svf lp;
  OnePole hp;
  for (auto& v : b) v = hp.high(lp.low(v, lowpassHz), 40);
  fadeEdges(b, 0.0004, 0.05);
}

bool has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

}  // namespace

// The first matching word wins, so the order matters: 弹弓 contains 弓 and must be tested before it,
// and the bare 枪 comes after the longer gun words. A name with both 自动 and 步枪 is an Smg.
Weapon weaponKind(const gen::Item& w) {
  const std::string& n = w.name;
  double cooldown = w.number("冷却", 1);
  // A 步枪 with a cooldown of 0.2 becomes an Smg, while one of exactly 0.4 stays a Rifle. A cooldown
  // of 0 or less does not count as fast.
  auto firearm = [&](Weapon k) {
    // Whatever its name, a gun that fires several times a second needs a short shot.
    return cooldown > 0 && cooldown < 0.4 ? Weapon::Smg : k;
  };
  if (has(n, "弹弓")) return Weapon::Sling;
  if (has(n, "吹箭") || has(n, "吹管")) return Weapon::Blowgun;
  if (has(n, "弩")) return Weapon::Crossbow;
  if (has(n, "弓")) return Weapon::Bow;
  if (has(n, "喷火") || has(n, "火焰")) return Weapon::Flame;
  if (has(n, "火箭") || has(n, "榴弹") || has(n, "炮")) return Weapon::Rocket;
  if (has(n, "电磁") || has(n, "激光") || has(n, "等离子") || has(n, "脉冲")) return Weapon::Rail;
  if (has(n, "气枪") || has(n, "射钉")) return Weapon::Air;
  if (has(n, "冲锋") || has(n, "机枪") || has(n, "突击") || has(n, "自动")) return Weapon::Smg;
  if (has(n, "栓动") || has(n, "狙") || has(n, "步枪") || has(n, "反器材")) return firearm(Weapon::Rifle);
  if (has(n, "霰弹") || has(n, "猎枪") || has(n, "喷子")) return firearm(Weapon::Shotgun);
  if (has(n, "枪")) return firearm(Weapon::Pistol);
  // No telling word: a weapon that needs melee skill and fires nothing is swung.
  bool ranged = w.number("射击需求") > 0 || w.has("飞行文字") || w.number("射程") > 200;
  if (!ranged && w.has("近战需求")) return Weapon::Melee;
  // Reach decides for what is left: 1300 counts as a Rifle, 1299 as a Pistol, both still subject
  // to the cooldown test.
  if (w.number("射程") >= 1300) return firearm(Weapon::Rifle);
  return firearm(Weapon::Pistol);
}

const char* weaponKindName(Weapon w) {
  switch (w) {
    case Weapon::Sling: return "sling";
    case Weapon::Blowgun: return "blowgun";
    case Weapon::Air: return "air";
    case Weapon::Rail: return "rail";
    case Weapon::Bow: return "bow";
    case Weapon::Crossbow: return "crossbow";
    case Weapon::Pistol: return "pistol";
    case Weapon::Shotgun: return "shotgun";
    case Weapon::Smg: return "smg";
    case Weapon::Rifle: return "rifle";
    case Weapon::Flame: return "flame";
    case Weapon::Rocket: return "rocket";
    case Weapon::Melee: return "melee";
  }
  return "?";
}

// Repeatable for a given kind, size and seed where the random draws have a fixed order. Only the
// recipes built on gun read size; layers take offsets of seed so their noise differs. A kind
// outside the enum gives an empty buffer.
Buffer weaponShot(Weapon kind, double size, uint64_t seed) {
  size = std::clamp(size, 0.0, 1.0);
  Rng pick(seed);
  double detune = pick.range(0.92, 1.08);
  Buffer b;
  switch (kind) {
    case Weapon::Sling:
      b = twang(230 * detune, 0.1, 0.15, seed);
      mixInto(b, whoosh(0.25, 2200, 700, seed + 1), samples(0.01), 0.7f);
      finish(b, 6000);
      break;
    case Weapon::Blowgun: {
      // A puff of breath, then a dart hissing away.
      Rng rng(seed);
      Svf f;
      b = render(0.09, [&](double t) { return f.band(rng.white(), 700, 0.8) * hit(t, 0.004, 0.025, 0.09); });
      mixInto(b, whoosh(0.22, 3000, 1200, seed + 1), samples(0.02), 0.45f);
      finish(b, 7000);
      break;
    }
    case Weapon::Air:
      // Compressed air: a dull pop and the click of the mechanism.
      b = crack(0.12, 2500, 500, 0.012, seed);
      mixInto(b, boom(260 * detune, 140, 0.02, 0.1), 0, 0.5f);
      mixInto(b, click(3000, 0.02, seed + 1), samples(0.002), 0.3f);
      mixInto(b, click(2000, 0.015, seed + 2), samples(0.09), 0.15f);
      finish(b, 6500);
      break;
    case Weapon::Rail: {
      // Charge whine rising, then a sharp discharge.
      Osc car, mod;
      double len = 0.28;
      // The whine climbs by ratio while its level grows with the square of time: at 0.14 s it is
      // near 812 Hz with a gain of 0.0875, a quarter of the final 0.35.
      b = render(len, [&](double t) {
        double hz = glide(t, 300, 2200, len);
        double m = mod.sine(hz * 1.5) * 1.5;
        car.phase += m * hz / kRate;
        return car.sine(hz) * static_cast<float>(std::pow(t / len, 2)) * 0.35f;
      });
      Buffer shot = gun(0.5 + 0.5 * size, 0.008, 0.6, 140 * detune, seed);
      mixInto(shot, fmPing(1800 * detune, 3.3, 2.5, 0.05, 0.3), 0, 0.35f);
      // The discharge starts 10 ms before the whine ends, leaving no gap between them.
      mixInto(b, shot, samples(len - 0.01), 1.0f);
      finish(b, 8000);
      break;
    }
    case Weapon::Bow:
      b = twang(105 * detune, 0.3, 0.4, seed);
      mixInto(b, whoosh(0.28, 3000, 600, seed + 1), samples(0.015), 0.6f);
      finish(b, 6000);
      break;
    case Weapon::Crossbow:
      b = click(1800, 0.03, seed);
      mixInto(b, twang(150 * detune, 0.22, 0.32, seed + 1), samples(0.004), 0.9f);
      mixInto(b, whoosh(0.25, 3200, 800, seed + 2), samples(0.02), 0.55f);
      finish(b, 6500);
      break;
    case Weapon::Pistol:
      // Each gun kind maps size to its own band: Pistol 0 to 0.6, Shotgun 0.6 to 1, Smg 0 to 0.4,
      // Rifle 0.4 to 0.9.
      b = gun(size * 0.6, 0.011, 0.45 + 0.2 * size, 170 * detune, seed);
      mixInto(b, click(2600, 0.015, seed + 3), samples(0.07), 0.12f);
      finish(b, 7500);
      break;
    case Weapon::Shotgun:
      b = gun(0.6 + size * 0.4, 0.02, 0.75 + 0.2 * size, 120 * detune, seed);
      mixInto(b, click(1500, 0.025, seed + 3), samples(0.42), 0.18f);  // the pump, back
      mixInto(b, click(1900, 0.02, seed + 4), samples(0.5), 0.18f);    // and forth
      finish(b, 6000);
      break;
    case Weapon::Smg:
      b = gun(size * 0.4, 0.007, 0.22, 200 * detune, seed);
      finish(b, 7000);
      break;
    case Weapon::Rifle: {
      b = gun(0.4 + size * 0.5, 0.009, 0.6, 150 * detune, seed);
      // Copied before any echo is mixed in, so the one at 0.41 s repeats the shot itself and not
      // the first echo.
      Buffer echo = b;  // the shot coming back from far buildings, darker each time
      Svf dark;
      for (auto& v : echo) v = dark.low(v, 1200);
      mixInto(b, echo, samples(0.19), 0.3f);
      mixInto(b, echo, samples(0.41), 0.14f);
      finish(b, 8000);
      break;
    }
    case Weapon::Flame: {
      Rng rng(seed);
      Svf f;
      OnePole flutter;
      double len = 0.55;
      b = render(len, [&](double t) {
        float fl = 0.7f + 0.3f * flutter.low(rng.white() * 3, 14);
        // The cut-off rises from 900 to 1400 Hz at about 0.22 s, then sinks to about 575 Hz by the
        // end.
        return f.low(rng.white(), 900 + 500 * std::sin(t * 7), 0.9) * adsr(t, 0.04, 0.2, 0.8f, 0.12, len - 0.2) * fl;
      });
      // Seeds seed + 10 to seed + 18 keep the crackles apart from the flame's own noise. The
      // latest start, 0.45 s, plus 0.012 s still fits within the 0.55 s flame.
      for (int i = 0; i < 9; ++i)  // crackles
        mixInto(b, click(pick.range(1200, 2600), 0.012, seed + 10 + i), samples(pick.range(0.03, 0.45)), 0.25f);
      finish(b, 5000);
      break;
    }
    case Weapon::Rocket:
      b = boom(95 * detune, 38, 0.12, 0.5);
      mixInto(b, crack(0.2, 3000, 600, 0.03, seed), 0, 0.6f);
      mixInto(b, whoosh(1.0, 1600, 420, seed + 1), samples(0.03), 0.75f);
      finish(b, 6000);
      break;
    case Weapon::Melee:
      // The one whoosh here that rises in pitch.
      b = whoosh(0.26, 500 * detune, 1700 * detune, seed);
      finish(b, 5000);
      break;
  }
  return b;
}

}  // namespace snd
