// The game's music: an original tune of 32 bars at 120 beats a minute (64 s) in C major, with a
// bell-like melody, plucked arpeggios, a soft pad, bass, light percussion and here and there a
// soft high line. Every four bars are scored differently, so no stretch of the loop sounds again
// before it comes round. Every note's tail and the echo wrap round the end, so the loop joins
// without a seam.
#pragma once

#include "tools/sounds/synth.h"

namespace music {
struct Stereo {
    synth::Signal left, right;
};
Stereo tune();
}  // namespace music
