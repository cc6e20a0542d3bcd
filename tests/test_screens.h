// The game's screens as the tests, the benchmarks and the gallery-like checks draw them: made on a
// 640 x 480 view of their own, drawing the tests' own world and session (tests/test_world.h).
#pragma once

#include "screens/screens.h"
#include "tests/test_world.h"

inline ViewSize testView;
inline PlayScreen testPlayScreen{testView};
inline PageScreens testPageScreens{testView};
