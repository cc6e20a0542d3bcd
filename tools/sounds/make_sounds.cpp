// Writes the game's ten sounds into the folder given as the only argument: the effects as 16-bit
// mono and the music as 16-bit stereo, all at 44100 Hz, so the loops stay sample-exact while the
// mono files still go through the mixer's format conversion. Effects are balanced to the same
// loudness; the music sits a little under them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sounds/effects.h"
#include "tools/sounds/music.h"
#include "tools/sounds/synth.h"

namespace {

// Loudest 50 ms of every effect, in dB below full scale, and the peak it must stay under.
constexpr double EFFECT_LEVEL_DB = -15.0;
constexpr double EFFECT_CEILING_DB = -1.0;
// The music's average level: under the effects so they stay clear over it.
constexpr double MUSIC_LEVEL_DB = -21.0;

struct Effect {
    const char* file;
    synth::Signal (*make)();
    // The engine runs whenever the bulldozer moves; held that long it would tire the ear at the
    // level of a short effect, so it sits a little under the others.
    double offsetDb = 0.0;
};

const Effect effectList[] = {
    {"flip.wav", effects::flip},
    {"punch.wav", effects::punch},
    {"machine.wav", effects::machine, -3.0},
    {"exp.wav", effects::explosion},
    {"expbig.wav", effects::bigBlast},
    {"laser.wav", effects::laser},
    {"metaldrag.wav", effects::metalDrag},
    {"alarm.wav", effects::alarm},
    {"wooddrag.wav", effects::woodDrag},
};

bool writeMusic(const std::string& folder) {
    music::Stereo tune = music::tune();
    double sum = 0;
    for (size_t i = 0; i < tune.left.size(); ++i) {
        sum += tune.left[i] * tune.left[i] + tune.right[i] * tune.right[i];
    }
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(tune.left.size())));
    const double top = std::max(synth::peak(tune.left), synth::peak(tune.right));
    const double gain = std::min(std::pow(10.0, MUSIC_LEVEL_DB / 20.0) / rms,
                                 std::pow(10.0, EFFECT_CEILING_DB / 20.0) / top);
    for (double& v : tune.left) v *= gain;
    for (double& v : tune.right) v *= gain;
    return synth::writeWave(folder + "/music.wav", {&tune.left, &tune.right});
}

}  // namespace

int main(int argc, char** argv) {
    const bool report = argc == 3 && std::string(argv[2]) == "--report";
    if (argc != 2 && !report) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--report]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const Effect& e : effectList) {
        synth::Signal s = e.make();
        synth::normalise(s, EFFECT_LEVEL_DB + e.offsetDb, EFFECT_CEILING_DB);
        if (report) {
            std::printf("%-14s heard %6.2f dB  peak %6.2f dB\n", e.file, synth::heardLevelDb(s),
                        synth::decibels(synth::peak(s)));
        }
        if (!synth::writeWave(folder + "/" + e.file, {&s})) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), e.file);
            return 1;
        }
    }
    if (!writeMusic(folder)) {
        std::fprintf(stderr, "cannot write %s/music.wav\n", folder.c_str());
        return 1;
    }
    return 0;
}
