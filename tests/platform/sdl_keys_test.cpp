/*
 * Checks the translation from SDL key events to Windows virtual-key codes: one table pairs a
 * keycode and scancode with the code expected, and a single loop runs every row through
 * platform::virtualKeyFor.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(SdlKeys, GameKeysMapToTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        // The physical position, passed along with the symbol because the symbol changes with the
        // layout: SDLK_HASH at the backslash position must still give 0xDC.
        SDL_Scancode scancode;
        // Left and right modifiers share one code, letters use the uppercase character (SDLK_a is
        // 0x61, 'A' is 0x41), and 0 means no mapping.
        uint8_t vk;
    };
    const Case cases[] = {
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
        {SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
        {SDLK_END, SDL_SCANCODE_END, 0x23},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F10, SDL_SCANCODE_F10, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
        // The backslash key by position, whatever the layout prints on it.
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_HASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    // EXPECT rather than ASSERT, so one wrong row doesn't hide later ones.
    for (const Case& c : cases)
        EXPECT_EQ(platform::virtualKeyFor(c.sym, c.scancode), c.vk) << SDL_GetKeyName(c.sym);
}

}  // namespace
