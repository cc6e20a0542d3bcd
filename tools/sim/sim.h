// glimmerhaus-sim's pieces: the key script reader, the recording sound port and the JSON Lines
// frame dump. The program runs the game's own frame logic headless on a virtual clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/frame_host.h"
#include "game/key_script.h"
#include "game/play_session.h"
#include "world/sound_port.h"

struct World;

namespace sim {

// The key script reader lives with the frame logic (the game's --demo reads the same files).
using ::keyCode;
using ::KeyEvent;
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

// Loads level n into the world the game's way, then sets five lives and the in-game screen, as
// the simulator starts every run: the uncle's dialog is up. 1 on success, 0 when the level cannot
// be loaded.
int startPlay(World& world, int levelNumber);

// The simulator's clock: frame k runs at tick 30·(k−1) ms and the frame cap moves the clock on
// instead of waiting. Each thread has a clock of its own, so worlds played on different threads
// (the solver's) keep their own time.
FrameHost virtualClockHost();   // tickCount and waitMs on this thread's clock; no drawing
void setFrameClock(int frame);  // this thread's clock to the start of frame `frame`

// Frame `frame` of a key script: the clock set to the frame's start, the frame's events applied to
// the keys in order (events sorted by frame; `next` is the first not yet applied and moves past
// them), then one run of the screen controller.
void runFrame(World& world, PlaySession& session, const FrameHost& host,
              const std::vector<KeyEvent>& events, size_t& next, int frame);

// One frame's JSON object (without the newline) for the world and session, as the simulator
// prints it.
void appendFrameJson(std::string& out, int frame, const World& world, const PlaySession& session,
                     const std::vector<SoundCall>& sounds);

// %.9g, or null for a value that is not finite (JSON has no NaN or infinity).
void appendFloat(std::string& out, float value);

}  // namespace sim
