// The process's own clocks, for --stats: how long ago the system started the process, and the
// processor time it has used on all its threads. platform/process_times_posix.cpp and
// platform/win32/process_times.cpp are the two versions.
#pragma once

namespace platform {

// Milliseconds since the process was started, by the system's clock; -1 when it cannot be read.
double msSinceProcessStart();
// User and system processor time of the process, in seconds (0 when it cannot be read).
void processorSeconds(double& userS, double& systemS);

}  // namespace platform
