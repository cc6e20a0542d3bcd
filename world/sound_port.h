// The world rules and the frame logic ask for sounds only through this port. The game adapts its
// sound bank to it; the simulator and the tests record the calls. With no port set, sound
// requests do nothing (and soundStatus answers -1, as for an empty slot).
#pragma once

// Sound slots, in the sound bank's order.
inline constexpr int SND_FLIP = 0;
inline constexpr int SND_PUNCH = 1;
inline constexpr int SND_MACHINE = 2;
inline constexpr int SND_EXP = 3;
inline constexpr int SND_EXPBIG = 4;
inline constexpr int SND_MUSIC = 5;
inline constexpr int SND_LASER = 6;
inline constexpr int SND_METALDRAG = 7;
inline constexpr int SND_ALARM = 8;
inline constexpr int SND_WOODDRAG = 9;
inline constexpr int SOUND_COUNT = 10;

struct SoundPort {
    virtual ~SoundPort() = default;
    virtual int playSound(int id, int loop) = 0;  // loop: 0 once, 1 looping
    virtual int keepLooping(int id) = 0;          // start looping unless the sound already loops
    virtual int stopSound(int id) = 0;            // stop and rewind
    virtual int soundStatus(int id) = 0;          // 1 playing, 2 lost, 4 looping; -1 empty slot
};

// The port the rules play through; nullptr (the start value) silences them.
void setSoundPort(SoundPort* port);
SoundPort* soundPort();

// What the rules call: forwarded to the port when one is set. Results as the port gives them.
namespace sfx {
int playSound(int id, int loop);
int keepLooping(int id);
int stopSound(int id);
int soundStatus(int id);
}  // namespace sfx
