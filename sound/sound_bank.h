// The sound bank: the game's effects held whole in memory and the music played from its file as
// it goes (a second of it in memory at a time), each played once or looping on its own buffer, with
// a shared pool of 25 duplicates so that a sound requested while it still plays (two explosions in
// one frame, a second scrape) overlaps instead of being cut. The shell opens it at start-up and
// releases it at shut-down; the game rules play and stop sounds by SoundId. Every call comes from
// the game thread; the device mixes on a thread of its own, which the mixer keeps out while a call
// changes or asks what plays.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/mixer.h"
#include "sound/sample_stream.h"
#include "sound/wav_reader.h"
#include "world/sound_ids.h"  // SoundId and SOUND_COUNT, shared with the game rules

constexpr int DUPLICATE_POOL_SIZE = 25;

// The files the bank loads, indexed by SoundId, as the game opens them from its folder.
extern const char* const soundFiles[SOUND_COUNT];

// What start-up shows when the bank cannot open.
extern const char* const SOUND_INIT_FAILED_MESSAGE;  // "Dsound Initialization Failed."
extern const char* const SOUND_FILE_FAILED_MESSAGE;  // "Error opening file"

struct SoundBank {
    bool device = false;  // the audio device is open
    Mixer mixer;
    int sounds[SOUND_COUNT];               // mixer buffer of each slot, -1 when empty
    int duplicates[DUPLICATE_POOL_SIZE];   // mixer buffer of each pool entry, -1 when free
    int duplicateOf[DUPLICATE_POOL_SIZE];  // the slot whose samples a pool entry plays
    // Each slot's samples at the mixing rate: interleaved stereo, or for a mono file one channel,
    // which the mixer plays on both sides (channels says which).
    std::vector<int16_t> samples[SOUND_COUNT];
    int channels[SOUND_COUNT];
    // The music's slot plays from here when its file streams (its samples then stay empty).
    SampleStream music;
    bool streamMusic = true;  // tests that look at the music's samples whole turn it off

    SoundBank();
    // A bank still open at exit closes its device before its samples go.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Opens the audio device. 1 on success, 0 when there is none.
    int initSound();
    // Loads a RIFF WAVE file into a slot. 0 when the file is missing, not RIFF WAVE, lacks `fmt `
    // or a `data` chunk after it, is truncated, or holds a format the mixer cannot play
    // (compressed, 24 or 32 bits, more than two channels); the slot is then empty. The music's
    // slot streams its file when it is at the mixing rate, and is otherwise held whole.
    int loadWav(int id, const char* file);
    // Plays the slot once or looping from its play position. A slot playing once gets an
    // overlapping copy from the pool instead; a looping slot carries on undisturbed.
    int playSound(int id, int loop);
    // Starts an overlapping copy of the slot, once, on the lowest free pool entry after
    // reclaiming the finished ones. 0 when all 25 still play.
    int playDuplicate(int id);
    // For loops requested every frame: starts the slot looping unless it already loops. A slot
    // playing once goes on from where it is, now looping, with no copy from the pool.
    int keepLooping(int id);
    // Stops the slot's own buffer and rewinds it; its duplicates play to their end.
    int stopSound(int id);
    // 1 playing, 4 looping (5 both), 0 stopped; -1 for an empty slot.
    int soundStatus(int id) const;
    // Stops and releases the pool, then the slots, then closes the device. Always 1.
    int releaseSounds();

  private:
    bool loaded(int id) const;
    void releaseDuplicate(int entry);
    void releaseSlot(int id);
};

// The part of loadWav between reading the file and handing the samples to the mixer: the
// format checked and the `data` chunk's samples converted to the mixing format. 1 when at least
// one whole frame came out (and no more than the mixer can count), 0 otherwise.
int convertWaveSamples(const uint8_t* file, const WaveChunks& chunks, std::vector<int16_t>& out);

// The bank's part of start-up: open the device, load the ten files in SoundId order (stopping at
// the first that fails) and start the music looping. Returns nullptr when all is well, otherwise
// the message the shell shows under "ERROR". After a failure the bank holds whatever opened before
// it; releaseSounds takes that down.
const char* startSoundBank(SoundBank& bank, const char* const files[SOUND_COUNT] = soundFiles);
