// The game's music: an original tune of 32 bars at 120 beats a minute (64 s) in C major, with a
// bell-like melody, plucked arpeggios, a soft pad, bass and light percussion. Every note's tail and
// the echo wrap round the end, so the loop joins without a seam.
#pragma once

#include "tools/sounds/synth.h"

namespace music {
struct Stereo {
    synth::Signal left, right;
};
Stereo tune();
}  // namespace music
