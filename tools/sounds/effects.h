// The game's nine sound effects, each a mono signal at 44100 Hz scaled to full level (the
// generator balances them afterwards). The loops (machine, alarm) wrap round without a seam.
#pragma once

#include "tools/sounds/synth.h"

namespace effects {
synth::Signal flip();       // the carousel's card-flip tick
synth::Signal punch();      // the menu's confirm thump
synth::Signal machine();    // the bulldozer's engine, a 1 s loop
synth::Signal explosion();  // a crate or balloon going up, about 1 s
synth::Signal bigBlast();   // a powder keg: bigger, longer, deeper
synth::Signal laser();      // the beam's zap when its path changes
synth::Signal metalDrag();  // a shiny metal box scraped over the floor
synth::Signal alarm();      // the overheating warning, a two-tone 1 s loop
synth::Signal woodDrag();   // a powder keg dragged over the floor
}  // namespace effects
