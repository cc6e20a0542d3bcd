// glimmerhaus-sim's pieces: the key script reader, the recording sound port and the JSON Lines
// frame dump. The program runs the game's own frame logic headless on a virtual clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/key_script.h"
#include "world/sound_port.h"

namespace sim {

// The key script reader lives with the frame logic (the game's --demo reads the same files).
using ::KeyEvent;
using ::keyCode;
using ::parseKeyScript;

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
