// The software mixer that plays the sound bank's buffers into the audio device: each buffer holds
// a sound's samples whole at the mixing rate (44100 Hz, 16-bit; stereo, or one channel that plays
// on both sides, which mixes to the same stereo frames in half the memory), plays once or looping
// from its own play position, and duplicates share the samples while playing on their own. The
// game thread calls everything but `mix`, which the audio callback runs.
#pragma once

#include <cstdint>

class SampleStream;

enum : int {
    MIX_STATUS_PLAYING = 1,  // the buffer is playing
    MIX_STATUS_LOST = 2,     // never set: a software buffer cannot be lost
    MIX_STATUS_LOOPING = 4,  // playing and looping
};

struct MixBuffer {
    const int16_t* samples = nullptr;  // owned by whoever made the buffer
    SampleStream* stream = nullptr;    // or the stream its frames come from, in step with it
    uint32_t frames = 0;
    int channels = 2;       // 2: interleaved left, right; 1: each sample on both sides
    uint32_t position = 0;  // next frame to play
    bool used = false;
    bool playing = false;
    bool looping = false;
};

class Mixer {
  public:
    static constexpr int CAPACITY = 64;
    static constexpr int CHUNK_FRAMES = 1024;

    // A stopped buffer at position 0 over `frames` frames of `channels` samples (2: stereo, 1:
    // played on both sides), or -1 when none is free, the sound is empty or the channels are
    // neither. The samples must outlive the buffer and its duplicates.
    int createBuffer(const int16_t* samples, uint32_t frames, int channels = 2);
    // A stopped buffer at position 0 playing an open stream (which must outlive it), or -1.
    int createStreamBuffer(SampleStream* stream);
    // A new stopped buffer at position 0 sharing `buffer`'s samples, or -1 (always for a
    // stream's buffer: one stream plays in one place).
    int duplicateBuffer(int buffer);
    bool releaseBuffer(int buffer);
    // Starts playing from the current position; a playing buffer carries on where it is and only
    // takes the new looping flag.
    bool play(int buffer, bool looping);
    bool stop(int buffer);
    bool setPosition(int buffer, uint32_t frame);
    // MIX_STATUS_* flags, or -1 for a buffer that does not exist.
    int status(int buffer) const;
    // The buffer's play position in frames, or 0 for a buffer that does not exist.
    uint32_t position(int buffer) const;
    // Callback periods mixed so far.
    uint64_t periods() const;
    // Output level in percent of full (0 silent .. 100, the start value), applied to the sum
    // before clipping. Set it before the device opens: the audio thread reads it unlocked.
    void setVolume(int percent);
    int volume() const { return volume_; }

    // Sums every playing buffer into `frames` stereo frames at `out`, clipping to 16 bits. A
    // buffer playing once stops at its end and rewinds to 0; a looping one wraps round.
    void mix(int16_t* out, int frames);
    // The audio device's callback; `mixer` is the Mixer.
    static void pull(void* mixer, int16_t* out, int frames);

  private:
    bool valid(int buffer) const;
    void addBuffer(MixBuffer& buffer, int32_t* sum, int frames);

    MixBuffer buffers_[CAPACITY];
    uint64_t periods_ = 0;
    int32_t volume_ = 100;
};
