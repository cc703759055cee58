#pragma once
// Instruments of the music loops.

#include "music.h"

namespace snd::inst {

Buffer pad(double hz, double seconds, float vel, Rng& rng);        // slow detuned saws, warm
Buffer strings(double hz, double seconds, float vel, Rng& rng);    // bowed, a little brighter
Buffer keys(double hz, double seconds, float vel, Rng& rng);       // FM electric piano
Buffer pluck(double hz, double seconds, float vel, Rng& rng);      // nylon-ish string
Buffer bass(double hz, double seconds, float vel, Rng& rng);       // round synth bass
Buffer lead(double hz, double seconds, float vel, Rng& rng);       // soft pulse with vibrato
Buffer whistle(double hz, double seconds, float vel, Rng& rng);    // breathy sine
Buffer kick(double hz, double seconds, float vel, Rng& rng);
Buffer snare(double hz, double seconds, float vel, Rng& rng);
Buffer brush(double hz, double seconds, float vel, Rng& rng);
Buffer hat(double hz, double seconds, float vel, Rng& rng);
Buffer tom(double hz, double seconds, float vel, Rng& rng);
// Filtered noise for a whole loop: wind over the city, or the hum of the road (`hz` sets
// the colour). Fades in and out with equal power so the folded loop keeps its level.
Buffer wind(double hz, double seconds, float vel, Rng& rng);

}  // namespace snd::inst
