// glimmerhaus-sim's pieces: the key script reader, the recording sound port and the JSON Lines
// frame dump. The program runs the game's own frame logic headless on a virtual clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "world/sound_port.h"

namespace sim {

struct KeyEvent {
    int frame = 0;     // applied before this frame's controller runs (frames count from 1)
    uint8_t code = 0;  // virtual-key code
    bool down = false;
};

// Reads "FRAME KEY down|up" lines; blank lines and lines starting with '#' are skipped. KEY is a
// name (UP DOWN LEFT RIGHT SPACE ESC DELETE ENTER HOME END) or a code such as 0x27. Returns
// false on the first malformed line with `error` naming its number. Events keep file order.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// Virtual-key code for a key name or 0xNN; -1 when the text is neither.
int keyCode(const std::string& text);

// A sound port that answers every request and keeps the frame's calls in order.
struct SoundCall {
    char kind;  // 'p' play, 'k' keepLooping, 's' stop
    int id;
    int loop;
};
class RecordingSoundPort : public SoundPort {
public:
    int playSound(int id, int loop) override;
    int keepLooping(int id) override;
    int stopSound(int id) override;
    int soundStatus(int id) override;
    std::vector<SoundCall> calls;
};

// One frame's JSON object (without the newline), as the simulator prints it.
void appendFrameJson(std::string& out, int frame, const std::vector<SoundCall>& sounds);

// %.9g, or null for a value that is not finite (JSON has no NaN or infinity).
void appendFloat(std::string& out, float value);

}  // namespace sim
