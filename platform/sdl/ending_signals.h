// Signals whose default is to end the program: the terminal closed (SIGHUP), SIGQUIT, a closed
// pipe (SIGPIPE), SIGALRM, SIGUSR1 and SIGUSR2. SDL turns SIGINT and SIGTERM into a quit event;
// these would end the game on the spot, leaving a switched display mode behind. Caught, they ask
// the game to close like its window's close box, and once it has shut down the process ends by
// the same signal, as it would have without the game's help.
#pragma once

namespace platform {

// Installs the handlers (once).
void catchEndingSignals();

// The signal caught and not yet answered by a close request, or 0; the next call says 0 again.
int takeEndingSignal();

}  // namespace platform
