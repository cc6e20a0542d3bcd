// A sound played from its file as it goes, for the music: only about three quarters of a second
// of it is held at the mixing format, in a ring that a feeder thread of its own keeps filled
// ahead of the player, reading the file from its start again after its end, so the loop joins
// exactly as the whole sound's would. The audio thread takes the frames out while it mixes.
// Only a file already at the mixing rate streams (its frames convert one by one); the sound bank
// holds any other whole, as it holds the effects.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/wav_reader.h"

class SampleStream {
  public:
    static constexpr uint32_t RING_FRAMES = 1u << 15;  // 32768 frames, 0.74 s
    static constexpr uint32_t READ_FRAMES = 1u << 12;  // frames read from the file at a time

    SampleStream() = default;
    ~SampleStream();
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // Opens `path` for streaming: a RIFF WAVE file the bank could play whole, at the mixing
    // rate. Fills the ring from the start before it returns, then, with `feeder`, starts the
    // thread that keeps it filled (without, the caller calls fill() itself). False, with
    // nothing kept, for a file that cannot stream.
    bool open(const char* path, bool feeder = true);
    // Stops the feeder; the stream is empty again.
    void close();
    bool isOpen() const { return frames_ != 0; }
    // The sound's length in frames at the mixing format.
    uint32_t frames() const { return frames_; }

    // Tops the ring up from the file. When the file can no longer be read, the stream goes
    // quiet for good: the music ends and the game goes on.
    void fill();
    // Audio thread: adds the next `count` frames to `sum` (interleaved stereo). Frames the
    // feeder has not read yet are silence and are skipped, so the music keeps its time.
    void addTo(int32_t* sum, int count);
    // With the audio thread kept out: the next frame taken is the sound's frame `frame`.
    void seek(uint32_t frame);

  private:
    void feed();

    std::string path_;
    WaveChunks chunks_;
    uint32_t frames_ = 0;
    std::vector<int16_t> ring_;  // RING_FRAMES stereo frames
    // Frames counted since the start, across loops: frame n of the count is the sound's frame
    // n % frames_. The feeder moves `written_`, the audio thread `taken_`.
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> taken_{0};
    std::atomic<bool> failed_{false};
    std::thread feeder_;
    std::mutex mutex_;  // one filler at a time; the feeder's wake-ups
    std::condition_variable wake_;
    bool stopping_ = false;
};
