// The game's RIFF WAVE reader: finds the WAVE form, its `fmt ` chunk (kept as the 18-byte format
// record the sound bank works from) and the `data` chunk that follows it. Every length is checked
// against the file, so a truncated or lying file fails instead of reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint16_t {
    WAVE_FORMAT_PCM = 1,
    WAVE_FORMAT_EXTENSIBLE = 0xFFFE,
};

// The format record: the first 18 bytes of the `fmt ` chunk, zero where the chunk is shorter.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

constexpr size_t WAVE_FORMAT_RECORD_SIZE = 18;

struct WaveChunks {
    WaveFormat format;
    // An extensible `fmt ` chunk whose sub-format is plain integer PCM.
    bool pcmSubFormat = false;
    size_t dataOffset = 0;  // where the sample bytes start in the file
    size_t dataSize = 0;    // the `data` chunk's size; the bytes are all inside the file
};

// Finds the chunks in a whole file held in memory. 1 when the RIFF WAVE form, `fmt ` and a later
// `data` chunk are there and inside the file, 0 otherwise.
int findWaveChunks(const uint8_t* file, size_t size, WaveChunks& out);

// The same search when only the file's first `have` bytes are at hand out of `size`: every
// header must lie in them, the `data` chunk's samples may go on past them to the file's end.
int findWaveChunksInHead(const uint8_t* head, size_t have, uint64_t size, WaveChunks& out);

// The largest sound file read: the game's longest, the music, is about 11 MB.
constexpr size_t WAVE_FILE_LIMIT = size_t{64} << 20;

// Reads the file whole into `bytes` and finds its chunks. 0 when it cannot be read or parsed,
// is not a regular file or is larger than WAVE_FILE_LIMIT.
int readWaveFile(const char* path, std::vector<uint8_t>& bytes, WaveChunks& out);

// Whether the mixer can play the format: integer PCM of 8 or 16 bits, one or two channels, a
// block alignment that matches, and a rate between 1000 and 192000 frames per second.
bool isPlayableFormat(const WaveChunks& chunks);
