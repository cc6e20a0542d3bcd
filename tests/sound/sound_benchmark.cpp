// Sound measurements: the mixer's cost per second of audio with 26 voices playing (the music and
// 25 overlapping copies), the delay from playSound to the first mixed sample on a real SDL
// device, counted in callback periods, and the conversion of a minute of sound to the mixing
// format at rates from the game's own down to 1000 Hz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "sound/mixer.h"
#include "sound/pcm_convert.h"
#include "sound/sound_bank.h"

namespace {

// 26 looping voices over one second of audio each (different lengths so they wrap at different
// points); each iteration mixes one second in device-sized periods.
void BM_MixOneSecond26Voices(benchmark::State& state) {
    std::vector<std::vector<int16_t>> sounds;
    Mixer mixer;
    for (int v = 0; v < 26; ++v) {
        std::vector<int16_t> s(2 * static_cast<size_t>(platform::AUDIO_RATE + 997 * v));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int16_t>((i * 7919 + v) % 20001 - 10000);
        sounds.push_back(std::move(s));
    }
    for (const auto& s : sounds) {
        const int b = mixer.createBuffer(s.data(), static_cast<uint32_t>(s.size() / 2));
        mixer.play(b, true);
    }
    std::vector<int16_t> out(2 * platform::AUDIO_PERIOD);
    for (auto _ : state) {
        for (int done = 0; done < platform::AUDIO_RATE; done += platform::AUDIO_PERIOD) {
            mixer.mix(out.data(), platform::AUDIO_PERIOD);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    // One iteration's time is the cost of one second of sound; the counter gives it as seconds
    // of processor time per second of sound (0.01 is 1 % of one core).
    state.counters["cpu_per_audio_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond26Voices)->Unit(benchmark::kMicrosecond);

// One minute of 8-bit mono (or, at the mixing rate, 16-bit stereo as the game's music is) through
// the SDL back end's conversion; the argument is the file's rate.
void BM_ConvertOneMinute(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const bool mixingFormat = rate == platform::AUDIO_RATE;
    const int bits = mixingFormat ? 16 : 8;
    const int channels = mixingFormat ? 2 : 1;
    std::vector<uint8_t> input(static_cast<size_t>(rate) * 60 * static_cast<size_t>(bits / 8) *
                               static_cast<size_t>(channels));
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>((i * 37) % 251);
    std::vector<int16_t> out;
    for (auto _ : state) {
        if (!convertToMixFormat(input.data(), input.size(), rate, channels, bits, out)) {
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames_out"] = static_cast<double>(out.size() / 2);
}
BENCHMARK(BM_ConvertOneMinute)
    ->Arg(platform::AUDIO_RATE)
    ->Arg(22050)
    ->Arg(8000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// playSound to the first mixed sample on SDL's dummy driver. Manual time: from the call until
// the mixer's play position has moved; the counters give the delay in callback periods. With
// argument 0 the request comes right after a callback (the worst case: a whole period to wait),
// with 1 at a pseudo-random point of the period, as a game frame would.
void BM_PlayToFirstSample(benchmark::State& state) {
    const bool randomPhase = state.range(0) == 1;
    uint32_t seed = 12345;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundBank bank;
    const std::string laser = std::string(GLIMMER_DATA_DIR) + "/laser.wav";
    if (!bank.initSound() || !bank.loadWav(SND_LASER, laser.c_str())) {
        state.SkipWithError("no dummy audio device or no laser.wav");
        return;
    }
    double periods = 0;
    double worst = 0;
    for (auto _ : state) {
        bank.stopSound(SND_LASER);
        if (randomPhase) {
            seed = seed * 1664525u + 1013904223u;
            const int periodUs = 1000000 * platform::audioPeriodFrames() / platform::AUDIO_RATE;
            std::this_thread::sleep_for(std::chrono::microseconds((seed >> 8) % periodUs));
        }
        const uint64_t before = bank.mixer.periods();
        const auto start = std::chrono::steady_clock::now();
        bank.playSound(SND_LASER, 0);
        while (bank.mixer.position(bank.sounds[SND_LASER]) == 0 &&
               bank.soundStatus(SND_LASER) == 1) {
            std::this_thread::yield();
        }
        const auto end = std::chrono::steady_clock::now();
        const double delay = static_cast<double>(bank.mixer.periods() - before);
        periods += delay;
        worst = std::max(worst, delay);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["periods_mean"] = periods / static_cast<double>(state.iterations());
    state.counters["periods_worst"] = worst;
    state.counters["period_ms"] =
        1000.0 * platform::audioPeriodFrames() / static_cast<double>(platform::AUDIO_RATE);
    bank.releaseSounds();
}
BENCHMARK(BM_PlayToFirstSample)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
