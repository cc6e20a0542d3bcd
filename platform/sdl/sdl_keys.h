// Translation of SDL's keys into the virtual-key codes the game's key table is written in.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The virtual-key code for a key, or 0 for a key the game has no code for. Letters and digits
// follow the key's label (the keyboard layout); punctuation keys follow their position.
uint8_t virtualKeyFor(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace platform
