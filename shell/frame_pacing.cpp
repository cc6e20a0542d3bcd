#include "shell/frame_pacing.h"

#include <chrono>

#include "platform/platform.h"

uint64_t waitedNs = 0;

namespace {

WaitClock current{platform::tickCount, platform::sleepMs, 2, platform::napBriefly};

// Waits until `mark`: sleeps until `pollMargin` before it, then naps until it is reached.
// Differences are taken modulo 2^32, so the tick count's wrap does not matter.
void waitUntil(uint32_t mark, uint32_t pollMargin) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int32_t left = static_cast<int32_t>(mark - current.tickCount());
        if (left <= 0) break;
        if (static_cast<uint32_t>(left) > pollMargin) {
            current.sleepMs(static_cast<uint32_t>(left) - pollMargin);
        } else {
            current.nap();
        }
    }
    waitedNs += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
}

}  // namespace

void setWaitClock(const WaitClock& clock) {
    current.tickCount = clock.tickCount != nullptr ? clock.tickCount : platform::tickCount;
    current.sleepMs = clock.sleepMs != nullptr ? clock.sleepMs : platform::sleepMs;
    current.pollMargin = clock.pollMargin;
    current.nap = clock.nap != nullptr ? clock.nap : platform::napBriefly;
}

const WaitClock& waitClock() {
    return current;
}

void waitForFrameCap(uint32_t missingMs) {
    waitUntil(current.tickCount() + missingMs, current.pollMargin);
}

void ScreenPacer::startTurn(bool heldScreen, uint32_t framesPerSecond) {
    if (!heldScreen) {
        running_ = false;
        return;
    }
    if (framesPerSecond != rate_) {
        running_ = false;
        rate_ = framesPerSecond;
    }
    const uint32_t now = current.tickCount();
    if (running_) {
        const uint32_t next = count_ + 1;
        const uint32_t mark = first_ + (next * 1000u + rate_ - 1) / rate_;
        const int32_t early = static_cast<int32_t>(mark - now);
        // More than a frame behind (a slow frame, a pause): start a new run from here.
        if (early < -static_cast<int32_t>(1000u / rate_)) {
            running_ = false;
        } else {
            // A menu frame a millisecond late is never seen, and the marks do not drift: the
            // whole wait is slept, without polling.
            if (early > 0) waitUntil(mark, 0);
            count_ = next;
            // Keep the numbers small: a new run every second, on the same schedule.
            if (count_ == rate_) {
                first_ += 1000u;
                count_ = 0;
            }
            return;
        }
    }
    running_ = true;
    first_ = now;
    count_ = 0;
}
