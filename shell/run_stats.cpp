/*
 * Times frames in two ways and reports both at the end. Between beginFrame and endFrame the steady
 * clock gives a frame's work, with the growth of the shared waitedNs counter taken off; from one
 * beginFrame to the next, the process's processor time gives the cost of a turn. Play frames also
 * go into lists of their own, and print reduces the lists to percentiles. The calls must come in
 * pairs, beginFrame first, because endFrame reads the start values it stored.
 */
#include "shell/run_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/process_times.h"
#include "shell/frame_pacing.h"

namespace {

// When the game's own code started: static objects are made before main() runs. The processor
// time counts from about here too (a script that started the game by exec spent next to none).
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

double processorSecondsNow() {
    double userS = 0.0, systemS = 0.0;
    platform::processorSeconds(userS, systemS);
    return userS + systemS;
}

}  // namespace

RunStats::RunStats(bool enabled) : enabled_(enabled) {
    if (enabled_) {
        // Room for 65,536 frames up front, so these lists do not reallocate during a run until
        // then.
        workMs_.reserve(1 << 16);
        cpuMs_.reserve(1 << 16);
    }
}

void RunStats::beginFrame(bool play) {
    if (!enabled_) return;
    // The whole turn since the last frame started: drawing, showing, waiting and whatever the
    // renderer's own threads did meanwhile.
    const double cpuNow = processorSecondsNow();
    // A turn is booked when the next one starts, so the first call has nothing to book and the
    // last frame's turn never enters the list. turnPlay_ still holds the earlier frame's kind
    // here, so it must not be replaced before this block.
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
    // The counter is in nanoseconds: 16 ms in all with waitedNs up by 12,000,000 leaves 4 ms of
    // work.
    const double work = totalMs - static_cast<double>(waitedNs - waitedAtStart_) / 1e6;
    workMs_.push_back(work);
    if (play_) playWorkMs_.push_back(work);
    if (first_) {
        first_ = false;
        firstShownMs_ = platform::msSinceProcessStart();
    }
}

double RunStats::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Ten values at 0.99 give ceil(9.9) = 10, index 9, the largest; at 0.5 they give index 4, the
    // lower of the middle two.
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

bool RunStats::print(std::FILE* out) const {
    const double wallS = std::chrono::duration<double>(Clock::now() - programStart).count();
    double userS = 0.0, systemS = 0.0;
    platform::processorSeconds(userS, systemS);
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
    // Buffered text may fail only when flushed, and the stream's error flag also remembers an
    // earlier failed write.
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}
