#include "music.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"

namespace snd {
namespace {

// Chord tones as MIDI numbers, lowest first.
using Chord = std::vector<double>;

void add(Track& t, double beat, double len, double pitch, float vel = 1) { t.notes.push_back({beat, len, pitch, vel}); }

// A melody written as (beat, length, pitch) triples from `offset`.
void phrase(Track& t, double offset, std::initializer_list<std::array<double, 3>> notes, float vel = 1) {
  for (const auto& n : notes) add(t, offset + n[0], n[1], n[2], vel);
}

Track track(Instrument inst, float gain, float reverb) {
  Track t;
  t.inst = std::move(inst);
  t.gain = gain;
  t.reverb = reverb;
  return t;
}

}  // namespace

Buffer renderLoop(const Song& song, uint64_t seed) {
  const double beat = 60.0 / song.bpm;
  const size_t n = static_cast<size_t>(samples(song.seconds()));
  Buffer dry(n, 0), send(n, 0);
  Rng rng(seed);
  for (const auto& tr : song.tracks) {
    for (const auto& note : tr.notes) {
      // A few milliseconds of looseness so the parts breathe like players, not a grid.
      double at = note.beat * beat + rng.range(-0.004, 0.004);
      Buffer b = tr.inst(midiHz(note.pitch), note.len * beat, note.vel, rng);
      int start = std::max(0, samples(at));
      mixInto(dry, b, start, tr.gain);
      mixInto(send, b, start, tr.gain * tr.reverb);
    }
  }
  // Reverb of one pass, run until it has died away; everything past the loop end is then
  // folded onto the start, which is exactly what a repeating loop would have heard there.
  send.resize(std::max(send.size(), n) + samples(6), 0);
  Reverb rev(song.reverbSize, 0.5);
  OnePole hp;
  Buffer wet(send.size());
  for (size_t i = 0; i < send.size(); ++i) wet[i] = rev.step(hp.high(send[i], 120)) * song.reverbWet;
  Buffer loop(n, 0);
  for (size_t i = 0; i < dry.size(); ++i) loop[i % n] += dry[i];
  for (size_t i = 0; i < wet.size(); ++i) loop[i % n] += wet[i];
  return loop;
}

Song homeTheme() {
  // A minor, slow: Am F C G Am F Dm E, two bars each; E leads back into the top.
  Song s;
  s.bpm = 72;
  s.bars = 16;
  s.reverbSize = 0.85;
  s.reverbWet = 0.45f;
  const std::vector<Chord> chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                                     {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
  Track pad = track(inst::pad, 0.22f, 0.5f), bass = track(inst::bass, 0.32f, 0.1f);
  Track arp = track(inst::pluck, 0.28f, 0.35f), keys = track(inst::keys, 0.3f, 0.45f);
  Track wind = track(inst::wind, 0.5f, 0.0f), beat = track(inst::tom, 0.22f, 0.2f);
  for (size_t c = 0; c < chords.size(); ++c) {
    double at = c * 8.0;
    for (double p : chords[c]) add(pad, at, 7.6, p, 0.8f);
    add(bass, at, 3.8, chords[c][0] - 12, 0.8f);
    add(bass, at + 4, 3.8, chords[c][0] - 12, 0.7f);
    if (c >= 2) {  // the arpeggio joins after the opening chords
      const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int k = 0; k < 16; ++k)
        add(arp, at + k * 0.5, 0.45, chords[c][order[k % 8]] + 12, k % 4 == 0 ? 0.7f : 0.45f);
    }
    if (c >= 4)  // a slow heartbeat in the second half
      for (int bar = 0; bar < 2; ++bar) {
        add(beat, at + bar * 4, 0.5, 45, 0.6f);
        add(beat, at + bar * 4 + 0.6, 0.5, 45, 0.35f);
      }
  }
  phrase(keys, 16, {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 72}, {4, 2, 67}, {6, 1, 69}, {7, 1, 72},
                    {8, 3, 74}, {11, 1, 71}, {12, 3, 67}}, 0.8f);
  phrase(keys, 32, {{0, 2, 69}, {2, 1, 72}, {3, 3, 76}, {8, 2, 72}, {10, 2, 69}, {12, 4, 65}}, 0.7f);
  phrase(keys, 48, {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 74}, {4, 2, 69}, {6, 1, 72}, {7, 1, 74},
                    {8, 2, 76}, {10, 1, 74}, {11, 1, 72}, {12, 3, 71}, {15, 1, 68}}, 0.8f);
  add(wind, 0, s.bars * 4, 60, 1);
  s.tracks = {pad, bass, arp, keys, wind, beat};
  return s;
}

Song battleTheme() {
  // D minor, fast: Dm Bb C A, two bars each, three times; drums all the way, the lead
  // from the second round, doubled by strings in the third.
  Song s;
  s.bpm = 140;
  s.bars = 24;
  s.reverbSize = 0.55;
  s.reverbWet = 0.25f;
  const std::vector<Chord> chords = {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 49, 52}};
  Track bass = track(inst::bass, 0.42f, 0.05f), kick = track(inst::kick, 0.6f, 0.05f);
  Track snare = track(inst::snare, 0.32f, 0.25f), hat = track(inst::hat, 0.12f, 0.1f);
  Track tom = track(inst::tom, 0.35f, 0.2f), stab = track(inst::strings, 0.16f, 0.3f);
  Track pad = track(inst::strings, 0.08f, 0.4f), lead = track(inst::lead, 0.26f, 0.3f);
  Track dbl = track(inst::strings, 0.12f, 0.35f);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& ch = chords[(bar / 2) % 4];
    double at = bar * 4.0;
    const int shape[] = {0, 0, 12, 0, 0, 0, 7, 0};
    for (int k = 0; k < 8; ++k)
      add(bass, at + k * 0.5, 0.42, ch[0] - 24 + shape[k], k == 0 || k == 3 || k == 6 ? 1.0f : 0.7f);
    for (double b : {0.0, 2.0, 2.5}) add(kick, at + b, 0.2, 36, 1);
    for (double b : {1.0, 3.0}) add(snare, at + b, 0.2, 60, 1);
    for (int k = 0; k < 8; ++k) add(hat, at + k * 0.5, 0.1, 90, k % 2 ? 0.5f : 0.9f);
    if (bar % 8 == 7) {  // a tom run into every eighth bar line
      const double pitches[] = {55, 52, 48, 45};
      for (int k = 0; k < 4; ++k) add(tom, at + 3 + k * 0.25, 0.2, pitches[k], 0.9f);
    } else if (bar % 4 == 3) {
      add(kick, at + 3.75, 0.2, 36, 0.7f);
    }
    for (double b : {0.0, 1.5, 2.5})
      for (double p : ch) add(stab, at + b, 0.3, p + 12, b == 0 ? 1.0f : 0.7f);
    if (bar % 2 == 0)
      for (double p : ch) add(pad, at, 7.8, p, 0.7f);
  }
  auto melody = [&](Track& t, double offset, double shift, float vel) {
    phrase(t, offset, {{0, 1, 69}, {1, 0.5, 74}, {1.5, 0.5, 76}, {2, 1, 77}, {3, 0.5, 76}, {3.5, 0.5, 74},
                       {4, 1.5, 72}, {5.5, 0.5, 74}, {6, 2, 69},
                       {8, 1, 77}, {9, 1, 74}, {10, 1, 70}, {11, 1, 74}, {12, 2, 77}, {14, 1, 79}, {15, 1, 77},
                       {16, 1, 76}, {17, 1, 79}, {18, 1, 72}, {19, 1, 76}, {20, 2, 79}, {22, 1, 81}, {23, 1, 79},
                       {24, 1, 73}, {25, 1, 76}, {26, 1, 69}, {27, 1, 73}, {28, 3, 76}}, vel);
    for (auto& n : t.notes)
      if (n.beat >= offset && n.beat < offset + 32) n.pitch += shift;
  };
  melody(lead, 32, 0, 0.9f);
  melody(lead, 64, 0, 0.9f);
  melody(dbl, 64, -12, 0.8f);
  s.tracks = {bass, kick, snare, hat, tom, stab, pad, lead, dbl};
  return s;
}

Song travelTheme() {
  // E minor, walking pace: Em C G D, two bars each, twice; plucked strings over a steady
  // beat and the hum of the road, a whistled tune in the second half.
  Song s;
  s.bpm = 96;
  s.bars = 16;
  s.reverbSize = 0.7;
  s.reverbWet = 0.3f;
  const std::vector<Chord> chords = {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}};
  Track guitar = track(inst::pluck, 0.3f, 0.3f), bass = track(inst::bass, 0.36f, 0.05f);
  Track kick = track(inst::kick, 0.34f, 0.05f), brush = track(inst::brush, 0.2f, 0.2f);
  Track hat = track(inst::hat, 0.07f, 0.1f), pad = track(inst::pad, 0.12f, 0.4f);
  Track tune = track(inst::whistle, 0.24f, 0.4f), road = track(inst::wind, 0.4f, 0.0f);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& ch = chords[(bar / 2) % 4];
    double at = bar * 4.0;
    const int order[] = {0, 2, 1, 2, 0, 2, 1, 2};
    for (int k = 0; k < 8; ++k) {
      double p = ch[order[k]] + (k == 0 ? 0 : 12);
      add(guitar, at + k * 0.5, 0.48, p, k == 0 ? 0.8f : (k % 2 ? 0.45f : 0.6f));
    }
    for (double b : {0.0, 1.5, 2.0, 3.0}) add(bass, at + b, b == 1.5 ? 0.45 : 0.9, ch[0] - 12, b == 0 ? 0.9f : 0.7f);
    for (double b : {0.0, 2.0}) add(kick, at + b, 0.2, 36, 0.9f);
    for (double b : {1.0, 3.0}) add(brush, at + b, 0.2, 60, 0.9f);
    for (int k = 0; k < 8; ++k) add(hat, at + k * 0.5, 0.1, 90, k % 2 ? 0.4f : 0.7f);
    if (bar % 2 == 0)
      for (double p : ch) add(pad, at, 7.8, p + 12, 0.6f);
  }
  phrase(tune, 32, {{0, 1.5, 71}, {1.5, 0.5, 67}, {2, 1, 69}, {3, 1, 71}, {4, 2, 76}, {6, 1, 74}, {7, 1, 71},
                    {8, 1.5, 72}, {9.5, 0.5, 71}, {10, 1, 69}, {11, 1, 67}, {12, 3, 64},
                    {16, 1.5, 74}, {17.5, 0.5, 71}, {18, 1, 67}, {19, 1, 71}, {20, 2, 74}, {22, 1, 76}, {23, 1, 74},
                    {24, 1, 66}, {25, 1, 69}, {26, 2, 74}, {28, 1, 72}, {29, 1, 71}, {30, 2, 69}}, 0.85f);
  add(road, 0, s.bars * 4, 40, 1);
  s.tracks = {guitar, bass, kick, brush, hat, pad, tune, road};
  return s;
}

}  // namespace snd
