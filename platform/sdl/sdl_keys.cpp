/*
 * Translates an SDL key into the virtual-key code that the platform's key messages carry. Letters,
 * digits and function keys are computed from their ranges; what remains is looked up by key
 * symbol, then by physical position. The first match wins, and 0 means that the key has no code
 * here.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/platform.h"

namespace platform {
namespace {

struct KeyCode {
    SDL_Keycode sym;
    uint8_t vk;
};

// Named keys, by what they do.
const KeyCode namedKeys[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},        {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},        {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},      {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D}, {SDLK_KP_0, 0x60},         {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},        {SDLK_KP_3, 0x63},         {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},        {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},         {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},   {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
};

struct ScanCode {
    SDL_Scancode scancode;
    uint8_t vk;
};

// Punctuation keys by position on the keyboard, so the backslash key (the zoom drag modifier)
// is the same physical key whatever the layout prints on it.
const ScanCode positionKeys[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},     {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

}  // namespace

uint8_t virtualKeyFor(SDL_Keycode sym, SDL_Scancode scancode) {
    // SDL's letter symbols are the lowercase ASCII codes while virtual keys use the uppercase
    // ones, so SDLK_d gives 'A' + 3 = 0x44.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint8_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint8_t>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint8_t>(KEY_F1 + (sym - SDLK_F1));
    // SDL numbers F13 to F24 apart from F1 to F12, so they need a range of their own; F13 gives
    // 0x70 + 12 = 0x7C.
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return static_cast<uint8_t>(KEY_F1 + 12 + (sym - SDLK_F13));
    for (const KeyCode& k : namedKeys)
        if (k.sym == sym) return k.vk;
    // Reached only when the symbol matched nothing, so a layout with a letter at one of these
    // positions gets the letter: on a French keyboard the key at SDL_SCANCODE_SEMICOLON yields
    // 'M', not 0xBA.
    for (const ScanCode& k : positionKeys)
        if (k.scancode == scancode) return k.vk;
    return 0;
}

}  // namespace platform
