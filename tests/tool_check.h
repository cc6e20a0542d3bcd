// For tests that need a tool or an X display the machine may lack (ImageMagick's convert, Xvfb):
// a local run without it skips them, but the test command installs everything and sets
// GLIMMER_REQUIRE_TOOLS=1, so there a missing tool fails the test instead of hiding it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool toolsRequired() {
    const char* value = std::getenv("GLIMMER_REQUIRE_TOOLS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Leaves the test (or its SetUp) as skipped, or as failed when the tools are required.
#define GLIMMER_SKIP_WITHOUT(reason)                                 \
    do {                                                             \
        if (toolsRequired())                                         \
            FAIL() << reason                                         \
                   << " (GLIMMER_REQUIRE_TOOLS=1: the test command " \
                      "provides it)";                                \
        GTEST_SKIP() << reason;                                      \
    } while (0)
