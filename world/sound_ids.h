// The ten sound slots by SoundId, as the rules name them. The same numbering as the sound bank's;
// world/sound_port.h leaves them out so that the bank's adapter can include it beside the bank.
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
