// X errors and a lost display connection under SDL's X11 video driver. Xlib's own answer to
// either is to print a few lines and end the process with exit code 1, in the middle of whatever
// the game was doing: a rendering context the X server refuses (an indirect GLX context, no
// driver) would never reach the game's "Can't Create A GL Rendering Context.", and a window that
// another program destroys would end the game with exit code 1. Here X errors during start-up are
// counted, so the window steps can fail as they should and start-up shows its own message.
// Once the game runs, an X error means its window or drawable has gone (nothing else the game
// asks of the server can fail): Mesa's software renderer goes on from a failed request with
// sizes it never received and corrupts its memory, so the handler does not return to it; like a
// lost connection, it runs the game's last words and ends the process.
#pragma once

struct SDL_Window;

namespace platform::x11 {

// Installs the handlers (nothing happens under another video driver). `lastWords` runs before
// the process ends on an X error once the game runs (exit code 0: the window went, as when it is
// closed) or on a lost connection (exit code 1); it must not use the game's display connection.
void watchErrors(void (*lastWords)());

// Whether the handlers are installed: SDL draws through X11.
bool watching();

// Start-up is over: from now on an X error ends the game.
void gameRunning();

// X errors seen during start-up.
int errorCount();

// Sends every request still queued for `window`'s display and waits until the server has handled
// them, so their errors have arrived; true when none came since errorCount() was `since`.
bool noErrorsSince(SDL_Window* window, int since);

}  // namespace platform::x11
