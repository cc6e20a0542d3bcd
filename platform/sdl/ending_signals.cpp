#include "platform/sdl/ending_signals.h"

#include <signal.h>

#include <cstdlib>

namespace platform {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

volatile sig_atomic_t caught = 0;  // set by the handler, taken by the message loop
volatile sig_atomic_t ending = 0;  // the first signal caught, raised again at exit

void onSignal(int number) {
    if (ending == 0) ending = number;
    caught = number;
}

// Runs when the game has shut down (the display mode restored): the process ends by the signal.
void raiseAgain() {
    const int number = ending;
    if (number == 0) return;
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

void catchEndingSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : ENDING_SIGNALS) sigaction(number, &action, nullptr);
    std::atexit(raiseAgain);
}

int takeEndingSignal() {
    const int number = caught;
    caught = 0;
    return number;
}

}  // namespace platform
