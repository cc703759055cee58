#pragma once
// The three music loops, written as note lists for a small sequencer. Each loop is rendered
// so that whatever rings past its end (releases, reverb) is folded back onto its start:
// played on repeat, the join is as continuous as any other point of the piece.

#include <functional>
#include <vector>

#include "synth.h"

namespace snd {

struct Note {
  double beat;   // start, in beats from the loop start
  double len;    // held for, in beats
  double pitch;  // MIDI note number
  float vel = 1;
};

// Renders one note of `seconds` held length at `hz`; the result may ring on longer.
using Instrument = std::function<Buffer(double hz, double seconds, float vel, Rng& rng)>;

struct Track {
  Instrument inst;
  std::vector<Note> notes;
  float gain = 1;
  float reverb = 0.2f;  // send level
};

struct Song {
  double bpm = 100;
  int bars = 16;  // of four beats
  double reverbSize = 0.7;
  float reverbWet = 0.3f;
  std::vector<Track> tracks;
  double seconds() const { return bars * 4 * 60.0 / bpm; }
};

Buffer renderLoop(const Song& song, uint64_t seed);

Song homeTheme();    // calm, worn: the city and the home base
Song battleTheme();  // driving: running from the dead
Song travelTheme();  // steady road: the expedition

}  // namespace snd
