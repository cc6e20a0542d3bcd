// Two's-complement addition for values that come from level files (endurance, lives, hits, the
// beam's path sum), where an overflow must wrap instead of being undefined.
#pragma once

#include <cstdint>

constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
