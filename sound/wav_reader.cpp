#include "sound/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/data_file.h"

namespace {

constexpr uint64_t CHUNK_HEADER = 8;

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool isId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The next chunk after the one at `at`: header, body and the pad byte of an odd-sized body.
uint64_t nextChunk(uint64_t at, uint32_t bodySize) {
    return at + CHUNK_HEADER + bodySize + (bodySize & 1u);
}

// Searches chunk headers from `from` up to `end` for `id`; returns its offset or `end` when the
// region holds no such chunk. Only the first `have` bytes of the file are at hand: a header past
// them is not looked at.
uint64_t findChunk(const uint8_t* file, uint64_t have, uint64_t from, uint64_t end,
                   const char* id) {
    for (uint64_t at = from; at + CHUNK_HEADER <= std::min(end, have);
         at = nextChunk(at, read32(file + at + 4))) {
        if (isId(file + at, id)) return at;
    }
    return end;
}

// The RIFF chunk of form type WAVE among the file's top-level chunks.
bool findWaveForm(const uint8_t* file, uint64_t have, uint64_t size, uint64_t& formStart,
                  uint64_t& formEnd) {
    for (uint64_t at = 0; at + CHUNK_HEADER <= have; at = nextChunk(at, read32(file + at + 4))) {
        if (isId(file + at, "RIFF") && at + CHUNK_HEADER + 4 <= have &&
            isId(file + at + CHUNK_HEADER, "WAVE")) {
            formStart = at + CHUNK_HEADER + 4;
            formEnd = std::min<uint64_t>(at + CHUNK_HEADER + read32(file + at + 4), size);
            return true;
        }
    }
    return false;
}

void readFormatRecord(const uint8_t* body, uint32_t bodySize, WaveChunks& out) {
    uint8_t record[WAVE_FORMAT_RECORD_SIZE] = {};
    std::memcpy(record, body, std::min<size_t>(bodySize, sizeof record));
    out.format.formatTag = read16(record);
    out.format.channels = read16(record + 2);
    out.format.samplesPerSec = read32(record + 4);
    out.format.avgBytesPerSec = read32(record + 8);
    out.format.blockAlign = read16(record + 12);
    out.format.bitsPerSample = read16(record + 14);
    out.format.extraSize = read16(record + 16);
    // The extensible form names its sample type by a GUID at byte 24; integer PCM is
    // 00000001-0000-0010-8000-00AA00389B71.
    static const uint8_t pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.pcmSubFormat = out.format.formatTag == WAVE_FORMAT_EXTENSIBLE && bodySize >= 40 &&
                       std::memcmp(body + 24, pcmGuid, sizeof pcmGuid) == 0;
}

}  // namespace

int findWaveChunks(const uint8_t* file, size_t size, WaveChunks& out) {
    return findWaveChunksInHead(file, size, size, out);
}

int findWaveChunksInHead(const uint8_t* head, size_t have, uint64_t size, WaveChunks& out) {
    out = WaveChunks{};
    const uint8_t* file = head;
    if (file == nullptr || have > size) return 0;
    uint64_t formStart = 0;
    uint64_t formEnd = 0;
    if (!findWaveForm(file, have, size, formStart, formEnd)) return 0;

    const uint64_t fmt = findChunk(file, have, formStart, formEnd, "fmt ");
    if (fmt == formEnd) return 0;
    const uint32_t fmtSize = read32(file + fmt + 4);
    if (fmt + CHUNK_HEADER + fmtSize > have) return 0;
    readFormatRecord(file + fmt + CHUNK_HEADER, fmtSize, out);

    // The `data` chunk is searched from after `fmt `: one that comes first is not seen.
    const uint64_t data = findChunk(file, have, nextChunk(fmt, fmtSize), formEnd, "data");
    if (data == formEnd) return 0;
    const uint32_t dataSize = read32(file + data + 4);
    if (data + CHUNK_HEADER + dataSize > size) return 0;
    out.dataOffset = static_cast<size_t>(data + CHUNK_HEADER);
    out.dataSize = dataSize;
    return 1;
}

int readWaveFile(const char* path, std::vector<uint8_t>& bytes, WaveChunks& out) {
    out = WaveChunks{};
    if (platform::readDataFile(path, WAVE_FILE_LIMIT, bytes) != platform::DataFileStatus::Read) {
        return 0;
    }
    return findWaveChunks(bytes.data(), bytes.size(), out);
}

bool isPlayableFormat(const WaveChunks& chunks) {
    const WaveFormat& f = chunks.format;
    const bool pcm = f.formatTag == WAVE_FORMAT_PCM ||
                     (f.formatTag == WAVE_FORMAT_EXTENSIBLE && chunks.pcmSubFormat);
    const bool depth = f.bitsPerSample == 8 || f.bitsPerSample == 16;
    const bool channels = f.channels == 1 || f.channels == 2;
    return pcm && depth && channels && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000;
}
