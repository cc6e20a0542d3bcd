// The world rules and the frame logic ask for sounds only through this port. The game adapts its
// sound bank to it; the simulator and the tests record the calls. Each world value carries its
// own port, grid.sounds (nullptr: silent, so a search on many threads shares no sound state); the
// game's own world plays through its sound bank. With no port, sound requests do nothing (and
// soundStatus answers -1, as for an empty slot).
#pragma once

#include "world/sound_ids.h"

struct SoundPort {
    virtual ~SoundPort() = default;
    virtual int playSound(int id, int loop) = 0;  // loop: 0 once, 1 looping
    virtual int keepLooping(int id) = 0;          // start looping unless the sound already loops
    virtual int stopSound(int id) = 0;            // stop and rewind
    virtual int soundStatus(int id) = 0;          // 1 playing, 2 lost, 4 looping; -1 empty slot
};

// What the rules call: forwarded to the given port when there is one. Results as the port gives
// them.
namespace sfx {
int playSound(SoundPort* port, int id, int loop);
int keepLooping(SoundPort* port, int id);
int stopSound(SoundPort* port, int id);
int soundStatus(SoundPort* port, int id);
}  // namespace sfx
