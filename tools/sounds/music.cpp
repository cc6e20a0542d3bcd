#include "tools/sounds/music.h"

#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

using synth::LowPass;
using synth::Noise;
using synth::PI;
using synth::RATE;
using synth::Signal;

namespace music {

namespace {

constexpr int BARS = 32;
constexpr int BEATS_PER_BAR = 4;
constexpr size_t BEAT = 22050;  // 120 beats a minute
constexpr size_t LENGTH = BARS * BEATS_PER_BAR * BEAT;

// A voice: the sample of one note at time t (seconds after its start) for a note `length`
// seconds long at frequency f.
using Voice = std::function<double(double t, double length, double f)>;

struct Bus {
    Signal left = Signal(LENGTH, 0.0);
    Signal right = Signal(LENGTH, 0.0);
};

// Adds one note to a bus, wrapping its tail round the loop's end. `pan` 0 is left, 1 right.
void addNote(Bus& bus, double beat, double beats, double f, double gain, double pan, double tail,
             const Voice& voice) {
    const double seconds = beats * static_cast<double>(BEAT) / RATE;
    const size_t start = static_cast<size_t>(std::lround(beat * static_cast<double>(BEAT)));
    const size_t count = synth::samples(seconds + tail);
    const double l = gain * std::cos(pan * PI / 2);
    const double r = gain * std::sin(pan * PI / 2);
    for (size_t i = 0; i < count; ++i) {
        const double v = voice(static_cast<double>(i) / RATE, seconds, f);
        const size_t at = (start + i) % LENGTH;
        bus.left[at] += l * v;
        bus.right[at] += r * v;
    }
}

// Fades a note out after it is let go.
double release(double t, double length, double tau) {
    return t < length ? 1.0 : std::exp(-(t - length) / tau);
}

double bell(double t, double length, double f) {
    // A gentle vibrato of about 7 cents that eases in on held notes.
    const double depth = 0.004 * std::fmin(std::fmax((t - 0.25) / 0.3, 0.0), 1.0);
    const double w = 2 * PI * f * t + depth * f / 5.2 * std::sin(2 * PI * 5.2 * t);
    const double index = 1.4 * std::exp(-t / 0.25) + 0.25;
    const double s = std::sin(w);
    const double tone =
        std::sin(w + index * s) + 0.3 * s * std::cos(w) * std::exp(-t / 0.15);  // sin 2w

    return tone * synth::pluck(t, 0.005, 0.9) * release(t, length, 0.09);
}

double mallet(double t, double length, double f) {
    const double w = 2 * PI * f * t;
    const double s = std::sin(w);
    const double c = std::cos(w);
    const double sin4w = 4 * s * c * (1 - 2 * s * s);
    const double tone = s + 0.3 * sin4w * std::exp(-t / 0.03);
    return tone * synth::pluck(t, 0.002, 0.28) * release(t, length, 0.12);
}

// A triangle wave of the given phase in cycles.
double triangle(double cycles) {
    const double x = cycles - std::floor(cycles);
    return x < 0.5 ? 4 * x - 1 : 3 - 4 * x;
}

double pad(double t, double length, double f) {
    const double tone = triangle(f * 0.998 * t) + triangle(f * 1.003 * t + 0.16);
    const double swell = std::fmin(t / 0.25, 1.0);
    return 0.5 * tone * swell * release(t, length, 0.25);
}

double bass(double t, double length, double f) {
    const double w = 2 * PI * f * t;
    const double s = std::sin(w);
    const double sin2w = 2 * s * std::cos(w);
    const double sin3w = 3 * s - 4 * s * s * s;
    const double tone = s + 0.35 * sin2w + 0.1 * sin3w;
    return std::tanh(1.2 * tone) * synth::pluck(t, 0.006, 0.4) * release(t, length, 0.06);
}

// A soft, breathy whistle for the high line: slow to speak, with a slow vibrato.
double flute(double t, double length, double f) {
    const double w = 2 * PI * f * t + 0.003 * f / 4.5 * std::sin(2 * PI * 4.5 * t);
    const double tone = std::sin(w) + 0.15 * std::sin(2 * w);
    return tone * std::fmin(t / 0.12, 1.0) * release(t, length, 0.2);
}

double kick(double t, double, double) {
    const double phase = 2 * PI * (45 * t + (120 - 45) * 0.03 * (1 - std::exp(-t / 0.03)));
    return std::sin(phase) * synth::pluck(t, 0.001, 0.13);
}

// Noise voices draw from their own seeded sources, so each hit differs a little.
Voice snare(uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto lowPass = std::make_shared<LowPass>(5000);
    return [noise, lowPass](double t, double, double) {
        const double hiss = lowPass->step(noise->white());
        const double body = 0.5 * std::sin(2 * PI * 185 * t) * synth::pluck(t, 0.001, 0.04);
        return (hiss * synth::pluck(t, 0.001, 0.07) + body);
    };
}

Voice hat(uint32_t seed, double tau) {
    auto noise = std::make_shared<Noise>(seed);
    auto lowPass = std::make_shared<LowPass>(6500);
    return [noise, lowPass, tau](double t, double, double) {
        const double n = noise->white();
        return (n - lowPass->step(n)) * synth::pluck(t, 0.0005, tau);
    };
}

// Four sections of eight bars: the tune, a bridge, the tune again with a harmony, and a quieter
// breakdown that leads back to the top. Each section's two halves are scored differently, so no
// four bars of the loop sound alike.
enum Section { TUNE, BRIDGE, RETURN, BREAKDOWN };
Section sectionOf(int bar) {
    return static_cast<Section>(bar / 8);
}

enum ArpeggioStyle { UP_DOWN, ACROSS, BROKEN, SPARSE };
enum BassStyle { ROOT_FIFTH, WALKING, HELD, OCTAVES };
enum DrumStyle { HATS_ONLY, LIGHT, FULL, DRIVING };

struct Scoring {
    ArpeggioStyle arpeggio;
    int arpeggioOctave;  // semitones added to the arpeggio
    double padGain;
    BassStyle bass;
    DrumStyle drums;
    bool harmony;  // a third under the melody
    bool counter;  // a soft high line over the chords
};

// One scoring per four bars.
const Scoring scorings[] = {
    {UP_DOWN, 0, 0.03, ROOT_FIFTH, LIGHT, false, false},  // the tune, drums still light
    {UP_DOWN, 0, 0.03, ROOT_FIFTH, FULL, false, false},   // the tune in full
    {ACROSS, 0, 0.05, WALKING, LIGHT, false, false},      // the bridge
    {ACROSS, 12, 0.045, WALKING, LIGHT, false, true},     // the bridge lifts, a line above it
    {UP_DOWN, 12, 0.03, ROOT_FIFTH, FULL, true, false},   // the return with its harmony
    {BROKEN, 12, 0.035, OCTAVES, DRIVING, true, false},   // the return drives on
    {SPARSE, 0, 0.06, HELD, HATS_ONLY, false, false},     // the breakdown, almost bare
    {UP_DOWN, 0, 0.05, ROOT_FIFTH, LIGHT, false, true},   // the way back to the top
};
static_assert(std::size(scorings) * 4 == BARS, "one scoring per four bars");

const Scoring& scoringOf(int bar) {
    return scorings[bar / 4];
}

struct Chord {
    int root;                  // bass note
    std::array<int, 3> notes;  // voicing around middle C
};

const Chord C{36, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}},
    Dm{38, {57, 62, 65}}, Em{40, {55, 59, 64}}, A{45, {57, 61, 64}};

// One chord per half bar.
const Chord chords[] = {
    C,  C,  Am, Am, F,  F,  G,  G,  C,  C,  Am, Am, Dm, G,  C,  C,  // the tune
    F,  F,  G,  G,  Em, Em, Am, Am, Dm, Dm, G,  G,  Em, A,  Dm, G,  // the bridge
    C,  C,  Am, Am, F,  F,  G,  G,  C,  C,  Am, Am, Dm, Em, F,  G,  // the tune again
    Am, Am, F,  F,  C,  C,  G,  G,  Am, Am, F,  F,  Dm, Dm, G,  G,  // the breakdown
};
static_assert(std::size(chords) == BARS * 2, "one chord per half bar");

struct Step {
    int pitch;  // MIDI note, -1 for a rest
    int eighths;
};

// The melody bar by bar, in eighth notes.
const std::vector<Step> melody[] = {
    {{76, 2}, {79, 2}, {84, 2}, {83, 1}, {81, 1}},
    {{79, 2}, {76, 4}, {72, 1}, {74, 1}},
    {{76, 2}, {77, 2}, {81, 2}, {79, 1}, {77, 1}},
    {{76, 2}, {74, 4}, {-1, 2}},
    {{76, 2}, {79, 2}, {84, 2}, {86, 1}, {88, 1}},
    {{86, 2}, {84, 2}, {81, 4}},
    {{77, 2}, {81, 2}, {79, 2}, {77, 1}, {74, 1}},
    {{72, 6}, {-1, 2}},
    {{81, 3}, {84, 2}, {81, 1}, {79, 1}, {77, 1}},
    {{79, 4}, {74, 4}},
    {{79, 3}, {83, 2}, {79, 1}, {77, 1}, {76, 1}},
    {{76, 4}, {72, 4}},
    {{77, 3}, {81, 2}, {86, 2}, {84, 1}},
    {{83, 4}, {79, 4}},
    {{79, 2}, {76, 2}, {85, 2}, {81, 2}},
    {{86, 4}, {83, 4}},
    {{76, 2}, {79, 2}, {84, 2}, {83, 1}, {81, 1}},
    {{79, 2}, {76, 4}, {72, 1}, {74, 1}},
    {{76, 2}, {77, 2}, {81, 2}, {79, 1}, {77, 1}},
    {{76, 2}, {74, 4}, {-1, 2}},
    {{84, 2}, {83, 1}, {84, 1}, {86, 2}, {88, 2}},
    {{89, 3}, {88, 1}, {86, 2}, {84, 2}},
    {{77, 2}, {81, 2}, {79, 2}, {83, 2}},
    {{81, 2}, {84, 2}, {83, 4}},
    // the breakdown: lower and slower
    {{76, 4}, {72, 2}, {74, 2}},
    {{72, 4}, {69, 4}},
    {{67, 2}, {72, 2}, {76, 4}},
    {{74, 6}, {-1, 2}},
    {{76, 2}, {81, 2}, {79, 2}, {76, 2}},
    {{77, 4}, {76, 2}, {72, 2}},
    {{74, 2}, {77, 2}, {81, 4}},
    {{83, 4}, {79, 2}, {74, 2}},
};
static_assert(std::size(melody) == BARS, "one list of notes per bar");

// Two steps down the C major scale: the harmony a third under the tune.
int thirdBelow(int pitch) {
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    int degree = 0;
    while (degree < 6 && scale[degree] < pitch % 12) ++degree;
    const int octave = pitch / 12;
    const int target = degree - 2;
    return target >= 0 ? octave * 12 + scale[target] : (octave - 1) * 12 + scale[target + 7];
}

void writeMelody(Bus& lead) {
    Noise human(101);
    for (int bar = 0; bar < BARS; ++bar) {
        const Section section = sectionOf(bar);
        double beat = bar * BEATS_PER_BAR;
        for (const Step& s : melody[bar]) {
            const double beats = s.eighths * 0.5;
            if (s.pitch >= 0) {
                const double level = section == BREAKDOWN ? 0.3 : 0.35;
                const double gain = level * (0.93 + 0.07 * human.uniform());
                addNote(lead, beat, beats * 0.92, synth::midiToHz(s.pitch), gain, 0.42, 0.6, bell);
                // The tune's return gets a quiet harmony, all but its last two bars.
                if (scoringOf(bar).harmony && bar % 8 < 6) {
                    addNote(lead, beat, beats * 0.92, synth::midiToHz(thirdBelow(s.pitch)),
                            gain * 0.45, 0.58, 0.6, bell);
                }
            }
            beat += beats;
        }
    }
}

// Where scored, a slow line above the chords: one chord note an octave up per half bar, moving
// between the chord's top and middle notes.
void writeCounter(Bus& line) {
    for (int half = 0; half < BARS * 2; ++half) {
        if (!scoringOf(half / 2).counter) continue;
        const Chord& chord = chords[half];
        const int note = chord.notes[half % 2 == 0 ? 2 : 1] + 12;
        addNote(line, half * 2.0, 1.9, synth::midiToHz(note), 0.07, 0.3, 0.8, flute);
    }
}

// Plucked arpeggio in eighths, in the order and octave of its scoring.
void writeArpeggio(Bus& band) {
    Noise human(202);
    static const int orders[3][4] = {{0, 1, 2, 1}, {0, 2, 1, 2}, {2, 0, 1, 0}};
    for (int half = 0; half < BARS * 2; ++half) {
        const Chord& chord = chords[half];
        const Scoring& scoring = scoringOf(half / 2);
        for (int k = 0; k < 4; ++k) {
            // The sparse arpeggio plucks only the chord's first and third notes.
            if (scoring.arpeggio == SPARSE && k % 2 == 1) continue;
            const int style = scoring.arpeggio == SPARSE ? UP_DOWN : scoring.arpeggio;
            const int order = orders[style][k];
            const int note = chord.notes[order] + scoring.arpeggioOctave;
            const double gain = (k == 0 ? 0.11 : 0.08) * (0.9 + 0.1 * human.uniform());
            addNote(band, half * 2.0 + 0.5 * k, 0.45, synth::midiToHz(note), gain, 0.72, 0.5,
                    mallet);
        }
    }
}

// The pad holds each chord, louder where the drums step back.
void writePad(Bus& band) {
    for (int half = 0; half < BARS * 2; ++half) {
        const Chord& chord = chords[half];
        const double gain = scoringOf(half / 2).padGain;
        for (int n = 0; n < 3; ++n) {
            addNote(band, half * 2.0, 1.95, synth::midiToHz(chord.notes[n]), gain,
                    n == 1 ? 0.5 : (n == 0 ? 0.25 : 0.75), 0.7, pad);
        }
    }
}

// Bass: root and fifth, walking eighths, long held notes or octave pulses, as scored.
void writeBass(Bus& band) {
    for (int half = 0; half < BARS * 2; ++half) {
        const Chord& chord = chords[half];
        const int bar = half / 2;
        const BassStyle style = scoringOf(bar).bass;
        const double beat = half * 2.0;
        const double root = synth::midiToHz(chord.root);
        const double fifth = synth::midiToHz(chord.root + 7);
        if (style == WALKING) {
            addNote(band, beat, 0.45, root, 0.3, 0.5, 0.2, bass);
            addNote(band, beat + 0.5, 0.45, root * 2, 0.22, 0.5, 0.2, bass);
            addNote(band, beat + 1.0, 0.45, root, 0.28, 0.5, 0.2, bass);
            addNote(band, beat + 1.5, 0.45, fifth, 0.24, 0.5, 0.2, bass);
        } else if (style == HELD) {
            addNote(band, beat, 1.9, root, 0.3, 0.5, 0.2, bass);
        } else if (style == OCTAVES) {
            for (int k = 0; k < 4; ++k) {
                addNote(band, beat + 0.5 * k, 0.4, k % 2 == 0 ? root : root * 2,
                        k == 0 ? 0.3 : 0.22, 0.5, 0.2, bass);
            }
        } else {
            addNote(band, beat, 0.9, root, 0.32, 0.5, 0.2, bass);
            addNote(band, beat + 1.0, 0.45, root, 0.25, 0.5, 0.2, bass);
            addNote(band, beat + 1.5, 0.45, fifth, 0.25, 0.5, 0.2, bass);
        }
    }
}

void writeDrums(Bus& kit) {
    Noise human(303);
    uint32_t seed = 1000;
    for (int bar = 0; bar < BARS; ++bar) {
        const Section section = sectionOf(bar);
        const DrumStyle style = scoringOf(bar).drums;
        const bool hatsOnly = style == HATS_ONLY;
        const bool light = style == LIGHT;
        const double b = bar * BEATS_PER_BAR;
        if (!hatsOnly) {
            addNote(kit, b, 0.5, 0, 0.42, 0.5, 0.3, kick);
            if (section != BREAKDOWN) {
                addNote(kit, b + 2.0, 0.5, 0, light ? 0.3 : 0.4, 0.5, 0.3, kick);
            }
            if (style == FULL && section == RETURN) {
                addNote(kit, b + 2.5, 0.5, 0, 0.25, 0.5, 0.3, kick);
            }
            if (style == DRIVING) {
                for (double off : {1.5, 2.5, 3.5})
                    addNote(kit, b + off, 0.5, 0, 0.2, 0.5, 0.3, kick);
            }
            for (int beat : {1, 3}) {
                if (section == BREAKDOWN && beat == 1) continue;
                addNote(kit, b + beat, 0.5, 0, light ? 0.1 : 0.14, 0.53, 0.3, snare(seed++));
            }
        }
        for (int e = 0; e < 8; ++e) {
            if ((light || hatsOnly) && e % 2 == 1) continue;
            const double gain = (e % 2 == 1 ? 0.07 : 0.045) * (0.85 + 0.15 * human.uniform());
            addNote(kit, b + 0.5 * e, 0.25, 0, gain, 0.64, 0.2, hat(seed++, e == 7 ? 0.06 : 0.022));
        }
        // A little roll at the end of every section but the first.
        if (bar % 8 == 7 && section != TUNE) {
            for (int k = 0; k < 4; ++k) {
                addNote(kit, b + 3.0 + 0.25 * k, 0.25, 0, 0.05 + 0.025 * k, 0.53, 0.3,
                        snare(seed++));
            }
        }
    }
}

// A ping-pong echo of a dotted eighth on the melody, run round the loop twice so that the echo
// of the last bars sounds over the first.
void addEcho(const Bus& dry, Bus& out) {
    const size_t delay = static_cast<size_t>(std::lround(0.75 * static_cast<double>(BEAT)));
    Signal left(LENGTH, 0.0), right(LENGTH, 0.0);
    const double feedback = 0.32;
    LowPass darkL(3500), darkR(3500);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < LENGTH; ++i) {
            const size_t from = (i + LENGTH - delay) % LENGTH;
            left[i] = darkL.step(dry.right[from] + feedback * right[from]);
            right[i] = darkR.step(dry.left[from] + feedback * left[from]);
        }
    }
    for (size_t i = 0; i < LENGTH; ++i) {
        out.left[i] += dry.left[i] + 0.22 * left[i];
        out.right[i] += dry.right[i] + 0.22 * right[i];
    }
}

}  // namespace

Stereo tune() {
    // The parts are independent, so they are rendered side by side to keep the build quick.
    Bus lead, line, arpeggio, pad, low, kit;
    {
        std::thread parts[] = {
            std::thread(writeMelody, std::ref(lead)),
            std::thread(writeCounter, std::ref(line)),
            std::thread(writeArpeggio, std::ref(arpeggio)),
            std::thread(writePad, std::ref(pad)),
            std::thread(writeBass, std::ref(low)),
            std::thread(writeDrums, std::ref(kit)),
        };
        for (std::thread& t : parts) t.join();
    }
    Bus mix;
    for (const Bus* part : {&line, &arpeggio, &pad, &low, &kit}) {
        for (size_t i = 0; i < LENGTH; ++i) {
            mix.left[i] += part->left[i];
            mix.right[i] += part->right[i];
        }
    }
    addEcho(lead, mix);
    return Stereo{std::move(mix.left), std::move(mix.right)};
}

}  // namespace music
