// A millisecond clock for the frame logic's tests and benchmarks that only moves when the frame
// cap waits on it: each frame then takes exactly its 30 ms, whatever the machine, and nothing
// sleeps.
#pragma once

#include <cstdint>

#include "game/frame_host.h"

inline uint32_t virtualClockMs = 0;
inline uint32_t readVirtualClock() {
    return virtualClockMs;
}
inline void passVirtualTime(uint32_t ms) {
    virtualClockMs += ms;
}

// A host on the virtual clock, without drawers.
inline FrameHost virtualClockHost() {
    FrameHost host;
    host.tickCount = readVirtualClock;
    host.waitMs = passVirtualTime;
    return host;
}
