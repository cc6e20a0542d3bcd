#include "platform/process_times.h"

#include <cstdint>

#include "platform/win32/lean_windows.h"

namespace platform {
namespace {

double fileTimeSeconds(const FILETIME& t) {  // in 100 ns units
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e7;
}

}  // namespace

// Milliseconds since the process was created, by the system clock; -1 when it cannot be read.
double msSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
    GetSystemTimeAsFileTime(&now);
    return (fileTimeSeconds(now) - fileTimeSeconds(created)) * 1000.0;
}

// User and system processor time of the process, in seconds.
void processorSeconds(double& userS, double& systemS) {
    FILETIME created, exited, kernel, user;
    userS = systemS = 0.0;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
    userS = fileTimeSeconds(user);
    systemS = fileTimeSeconds(kernel);
}

}  // namespace platform
