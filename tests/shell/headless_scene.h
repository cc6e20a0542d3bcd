// A rendering context without a window for the shell's tests (headless_scene.cpp).
#pragma once

// Makes a context current that draws nowhere, once per process; false where there is none.
bool makeHeadlessContext();
