// The ten sound slots by SoundId, as the rules name them: the sound bank's numbering, shared by the
// rules (through world/sound_port.h, which includes this) and the bank (sound/sound_bank.h).
#pragma once

enum SoundId : int {
    SND_FLIP = 0,
    SND_PUNCH = 1,
    SND_MACHINE = 2,
    SND_EXP = 3,
    SND_EXPBIG = 4,
    SND_MUSIC = 5,
    SND_LASER = 6,
    SND_METALDRAG = 7,
    SND_ALARM = 8,
    SND_WOODDRAG = 9,
};

constexpr int SOUND_COUNT = 10;
