// The desktop's own display mode under SDL's X11 video driver, for a game that switches the
// display to 640 x 480 (--mode-switch). SDL takes the mode the display has when it starts for the
// desktop's: a second game started while a first one holds 640 x 480 would "restore" 640 x 480.
// So the first game leaves a note of the desktop's mode on the root window, and every game puts
// the display back into the noted mode itself, through a connection of its own, so this also
// works when the game's own connection has been lost.
#pragma once

namespace platform::x11 {

struct DesktopMode {
    int width = 0;
    int height = 0;
    int refresh = 0;  // Hz; 0 when not known
};

// Before the game switches the display to width x height: the mode to come back to. When the
// display already shows that mode and a note from another game is on the root window, the note
// names it; otherwise it is `current`, and the note is left for a game started after this one.
DesktopMode desktopModeBefore(const DesktopMode& current, int width, int height);

// Puts the display back into `mode` (when it is not in it already) and takes the note away.
// Opens a connection of its own; false when it cannot.
bool restoreDesktopMode(const DesktopMode& mode);

}  // namespace platform::x11
