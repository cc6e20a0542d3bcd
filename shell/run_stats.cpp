#include "shell/run_stats.h"

#ifdef _WIN32
#include "platform/win32/lean_windows.h"
#else
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/frame_pacing.h"

namespace {

// When the game's own code started: static objects are made before main() runs. The processor
// time counts from about here too (a script that started the game by exec spent next to none).
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

#ifdef _WIN32
double fileTimeSeconds(const FILETIME& t) {  // in 100 ns units
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e7;
}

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
#else
// Milliseconds since the process was started, from its start time in /proc/self/stat (in clock
// ticks since boot) and the boot-time clock; -1 when either cannot be read.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold spaces; the fields after it are plain numbers.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

void processorSeconds(double& userS, double& systemS) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    userS = seconds(usage.ru_utime);
    systemS = seconds(usage.ru_stime);
}
#endif

double processorSecondsNow() {
    double userS = 0.0, systemS = 0.0;
    processorSeconds(userS, systemS);
    return userS + systemS;
}

}  // namespace

RunStats::RunStats(bool enabled) : enabled_(enabled) {
    if (enabled_) {
        workMs_.reserve(1 << 16);
        cpuMs_.reserve(1 << 16);
    }
}

void RunStats::beginFrame(bool play) {
    if (!enabled_) return;
    // The whole turn since the last frame started: drawing, showing, waiting and whatever the
    // renderer's own threads did meanwhile.
    const double cpuNow = processorSecondsNow();
    if (turnCpuStart_ >= 0.0) {
        const double turnMs = (cpuNow - turnCpuStart_) * 1000.0;
        cpuMs_.push_back(turnMs);
        if (turnPlay_) playCpuMs_.push_back(turnMs);
    }
    turnCpuStart_ = cpuNow;
    turnPlay_ = play;
    play_ = play;
    frameStart_ = Clock::now();
    waitedAtStart_ = waitedNs;
}

void RunStats::endFrame() {
    if (!enabled_) return;
    const double totalMs =
        std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
    const double work = totalMs - static_cast<double>(waitedNs - waitedAtStart_) / 1e6;
    workMs_.push_back(work);
    if (play_) playWorkMs_.push_back(work);
    if (first_) {
        first_ = false;
        firstShownMs_ = msSinceProcessStart();
    }
}

double RunStats::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

bool RunStats::print(std::FILE* out) const {
    const double wallS = std::chrono::duration<double>(Clock::now() - programStart).count();
    double userS = 0.0, systemS = 0.0;
    processorSeconds(userS, systemS);
    const double cpuS = userS + systemS;
    std::fprintf(out, "frames: %zu (%zu of play)\n", workMs_.size(), playWorkMs_.size());
    std::fprintf(out, "work per frame: median %.2f ms, 99th percentile %.2f ms\n",
                 percentile(workMs_, 0.5), percentile(workMs_, 0.99));
    if (!playWorkMs_.empty()) {
        std::fprintf(out, "work per play frame: median %.2f ms, 99th percentile %.2f ms\n",
                     percentile(playWorkMs_, 0.5), percentile(playWorkMs_, 0.99));
    }
    if (!cpuMs_.empty()) {
        std::fprintf(out, "processor time per frame: median %.2f ms, 99th percentile %.2f ms\n",
                     percentile(cpuMs_, 0.5), percentile(cpuMs_, 0.99));
    }
    if (!playCpuMs_.empty()) {
        std::fprintf(out,
                     "processor time per play frame: median %.2f ms, 99th percentile %.2f ms\n",
                     percentile(playCpuMs_, 0.5), percentile(playCpuMs_, 0.99));
    }
    std::fprintf(out, "cpu time: %.2f s user, %.2f s system over %.2f s (%.1f%% of one core)\n",
                 userS, systemS, wallS, wallS > 0 ? 100.0 * cpuS / wallS : 0.0);
    if (firstShownMs_ >= 0) {
        std::fprintf(out, "first frame shown: %.0f ms after process start\n", firstShownMs_);
    }
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}
