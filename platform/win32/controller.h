// A game controller through XInput, played as key messages: the first connected pad's buttons
// and left stick press and release the game's own keys, so the shell sees a key like any other.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/platform.h"

namespace platform {

// The pad as far as the game cares: which of its keys the pad holds down, one bit per entry of
// the key table in controller.cpp.
struct PadKeys {
    uint32_t held = 0;
};

// The keys a pad with these XInput buttons and left-stick position holds.
PadKeys padKeysFor(uint16_t buttons, int16_t stickX, int16_t stickY);

// Key-down and key-up messages, in key-table order, for every key whose state differs between
// `before` and `now`.
void queueKeyChanges(PadKeys before, PadKeys now, std::deque<Message>& queue);

// Reads the pad (at most every 10 ms, through whichever XInput DLL the system has) and queues
// the changes. Nothing happens without a pad or without XInput.
void pollController(std::deque<Message>& queue);

}  // namespace platform
