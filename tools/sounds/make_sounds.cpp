// Writes the game's ten sounds into the folder given as the only argument: the effects as 16-bit
// mono and the music as 16-bit stereo, all at 44100 Hz, so the loops stay sample-exact while the
// mono files still go through the mixer's format conversion.
//
// The sounds are mixed by what they do in the game, measured as a loudness meter hears them
// through both speakers: the blasts on top (a keg loudest), the beam's zap and the drags and
// alarm a little under them, the menu's flip and thump several dB under the blasts, the engine
// lower still, and the music under all of them. The mixer adds the sounds and clips at full
// scale, so the loud ones are held under peak ceilings chosen so that the music's loudest
// moment, two kegs and a crate going up at once still add up to less than full scale.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sounds/effects.h"
#include "tools/sounds/music.h"
#include "tools/sounds/synth.h"

namespace {

// Peak ceilings as fractions of full scale: music + 2 kegs + crate = 0.96.
constexpr double MUSIC_PEAK = 0.22;
constexpr double KEG_PEAK = 0.26;
constexpr double CRATE_PEAK = 0.22;
// Every other sound stays this far under full scale.
constexpr double OTHER_PEAK = 0.7;
// The music's integrated loudness, in LUFS.
constexpr double MUSIC_LOUDNESS = -22.8;

struct Effect {
    const char* file;
    synth::Signal (*make)();
    double loudness;  // its loudest 400 ms, in LUFS
    double ceiling;
    bool loop;
};

const Effect effectList[] = {
    {"expbig.wav", effects::bigBlast, -16.5, KEG_PEAK, false},
    {"exp.wav", effects::explosion, -18.3, CRATE_PEAK, false},
    {"laser.wav", effects::laser, -20.0, OTHER_PEAK, false},
    {"metaldrag.wav", effects::metalDrag, -19.8, OTHER_PEAK, false},
    {"wooddrag.wav", effects::woodDrag, -19.8, OTHER_PEAK, false},
    {"alarm.wav", effects::alarm, -19.3, OTHER_PEAK, true},
    {"punch.wav", effects::punch, -21.5, OTHER_PEAK, false},
    {"flip.wav", effects::flip, -21.8, OTHER_PEAK, false},
    // The engine runs whenever the bulldozer moves: held that long it sits under the rest.
    {"machine.wav", effects::machine, -23.5, OTHER_PEAK, true},
};

// Brings the channels to a loudness (their loudest 400 ms, or their integrated loudness) with
// their peaks held under the ceiling. Limiting takes a little loudness away, so the gain is
// found again until the loudness holds.
void level(const std::vector<synth::Signal*>& channels, double loudness, bool integrated,
           double ceiling, bool loop) {
    std::vector<const synth::Signal*> heard(channels.begin(), channels.end());
    if (heard.size() == 1) heard.push_back(heard.front());  // a mono effect plays on both
    for (int round = 0; round < 24; ++round) {
        const synth::Loudness now = synth::measureLoudness(heard);
        const double off = loudness - (integrated ? now.integrated : now.loudest400ms);
        if (std::fabs(off) < 0.05) break;
        const double gain = std::pow(10.0, off / 20.0);
        for (synth::Signal* c : channels) {
            for (double& v : *c) v *= gain;
        }
        synth::limit(channels, ceiling, 0.001, 0.01, loop);
    }
}

void report(const char* file, const std::vector<const synth::Signal*>& channels) {
    std::vector<const synth::Signal*> heard = channels;
    if (heard.size() == 1) heard.push_back(heard.front());
    const synth::Loudness l = synth::measureLoudness(heard);
    double top = 0;
    for (const synth::Signal* c : channels) top = std::max(top, synth::peak(*c));
    std::printf("%-14s integrated %6.1f LUFS  loudest 400 ms %6.1f LUFS  peak %6.1f dBFS\n", file,
                l.integrated, l.loudest400ms, synth::decibels(top));
}

}  // namespace

int main(int argc, char** argv) {
    const bool wantReport = argc == 3 && std::string(argv[2]) == "--report";
    if (argc != 2 && !wantReport) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--report]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const Effect& e : effectList) {
        synth::Signal s = e.make();
        level({&s}, e.loudness, false, e.ceiling, e.loop);
        if (wantReport) report(e.file, {&s});
        if (!synth::writeWave(folder + "/" + e.file, {&s})) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), e.file);
            return 1;
        }
    }
    music::Stereo tune = music::tune();
    level({&tune.left, &tune.right}, MUSIC_LOUDNESS, true, MUSIC_PEAK, true);
    if (wantReport) report("music.wav", {&tune.left, &tune.right});
    if (!synth::writeWave(folder + "/music.wav", {&tune.left, &tune.right})) {
        std::fprintf(stderr, "cannot write %s/music.wav\n", folder.c_str());
        return 1;
    }
    return 0;
}
