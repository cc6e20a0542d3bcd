// --stats: how much work each frame took (the frame cap's and the menus' waits left out, the
// picture finished before the clock stops), the processor time each frame turn cost on all of the
// process's threads (a software renderer fills pixels on threads of its own), the processor time
// the whole run used, and how long the first frame took to reach the screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

class RunStats {
  public:
    // A run without --stats keeps no figures.
    explicit RunStats(bool enabled);
    // Around one frame turn: from before the frame is drawn until it has been shown.
    void beginFrame(bool play);
    bool enabled() const { return enabled_; }
    void endFrame();
    // The figures; false when `out` could not take them all.
    bool print(std::FILE* out) const;

    // Median and 99th percentile of a set of figures (nearest rank); 0 for none.
    static double percentile(std::vector<double> values, double fraction);

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_;
    uint64_t waitedAtStart_ = 0;
    bool enabled_ = false;
    bool play_ = false;
    bool first_ = true;
    double firstShownMs_ = -1.0;  // process start to the first frame shown
    double turnCpuStart_ = -1.0;  // processor seconds at the last frame's start
    bool turnPlay_ = false;       // whether that frame was a play frame
    std::vector<double> workMs_;  // every frame
    std::vector<double> playWorkMs_;
    std::vector<double> cpuMs_;  // processor time from one frame's start to the next's
    std::vector<double> playCpuMs_;
};
