#include "sound/sample_stream.h"

#include <algorithm>
#include <chrono>

#include "platform/audio.h"
#include "platform/data_file.h"
#include "sound/pcm_convert.h"

namespace {

// Enough of a file's start for its headers: the game's own have 44 bytes of them.
constexpr size_t HEAD_BYTES = 1 << 16;
// How often the feeder looks at the ring: a tenth of what it holds, so the ring is never near
// empty while the feeder is able to run.
constexpr auto FEED_PERIOD = std::chrono::milliseconds(70);

}  // namespace

SampleStream::~SampleStream() {
    close();
}

bool SampleStream::open(const char* path, bool feeder) {
    close();
    std::vector<uint8_t> head(HEAD_BYTES);
    size_t got = 0;
    uint64_t size = 0;
    if (path == nullptr ||
        platform::readDataFileRange(path, WAVE_FILE_LIMIT, 0, head.data(), head.size(), got,
                                    size) != platform::DataFileStatus::Read) {
        return false;
    }
    WaveChunks chunks;
    if (!findWaveChunksInHead(head.data(), got, size, chunks) || !isPlayableFormat(chunks) ||
        chunks.format.samplesPerSec != platform::AUDIO_RATE ||
        chunks.dataSize < chunks.format.blockAlign) {
        return false;
    }
    const std::optional<uint64_t> frames = mixFramesFor(
        chunks.dataSize, platform::AUDIO_RATE, chunks.format.channels, chunks.format.bitsPerSample);
    if (!frames || *frames == 0) return false;

    path_ = path;
    chunks_ = chunks;
    frames_ = static_cast<uint32_t>(*frames);
    ring_.assign(size_t{RING_FRAMES} * platform::AUDIO_CHANNELS, 0);
    written_ = 0;
    taken_ = 0;
    failed_ = false;
    fill();
    if (failed_) {
        close();
        return false;
    }
    if (feeder) {
        stopping_ = false;
        feeder_ = std::thread([this] { feed(); });
    }
    return true;
}

void SampleStream::close() {
    if (feeder_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        feeder_.join();
    }
    frames_ = 0;
    ring_ = std::vector<int16_t>();
    path_.clear();
}

void SampleStream::feed() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        fill();
        lock.lock();
        wake_.wait_for(lock, FEED_PERIOD, [this] { return stopping_; });
    }
}

void SampleStream::fill() {
    if (frames_ == 0 || failed_) return;
    const size_t frameBytes = chunks_.format.blockAlign;
    std::vector<uint8_t> bytes(size_t{READ_FRAMES} * frameBytes);
    std::vector<int16_t> converted;
    for (;;) {
        uint64_t written = written_.load(std::memory_order_relaxed);
        const uint64_t taken = taken_.load(std::memory_order_acquire);
        // The player went past what was read (a seek, or a feeder held up): go on from there.
        if (taken > written) written = taken;
        const uint64_t room = RING_FRAMES - (written - taken);
        if (room == 0) break;
        // One read, up to the sound's end at most: the next read starts at its beginning.
        const uint32_t at = static_cast<uint32_t>(written % frames_);
        const uint32_t want = static_cast<uint32_t>(
            std::min<uint64_t>({room, READ_FRAMES, static_cast<uint64_t>(frames_ - at)}));
        size_t got = 0;
        uint64_t size = 0;
        const uint64_t offset = chunks_.dataOffset + uint64_t{at} * frameBytes;
        if (platform::readDataFileRange(path_.c_str(), WAVE_FILE_LIMIT, offset, bytes.data(),
                                        size_t{want} * frameBytes, got,
                                        size) != platform::DataFileStatus::Read ||
            got != size_t{want} * frameBytes ||
            !convertToMixFormat(bytes.data(), got, platform::AUDIO_RATE, chunks_.format.channels,
                                chunks_.format.bitsPerSample, converted) ||
            converted.size() != size_t{want} * platform::AUDIO_CHANNELS) {
            failed_ = true;  // changed or gone while playing: the music ends here
            return;
        }
        for (uint32_t f = 0; f < want; ++f) {
            const size_t slot = static_cast<size_t>((written + f) % RING_FRAMES) * 2;
            ring_[slot] = converted[2 * size_t{f}];
            ring_[slot + 1] = converted[2 * size_t{f} + 1];
        }
        written_.store(written + want, std::memory_order_release);
    }
}

void SampleStream::addTo(int32_t* sum, int count) {
    if (frames_ == 0 || count <= 0) return;
    const uint64_t taken = taken_.load(std::memory_order_relaxed);
    const uint64_t written = written_.load(std::memory_order_acquire);
    const uint64_t ready = written > taken ? written - taken : 0;
    const uint64_t play = std::min<uint64_t>(ready, static_cast<uint64_t>(count));
    for (uint64_t f = 0; f < play; ++f) {
        const size_t slot = static_cast<size_t>((taken + f) % RING_FRAMES) * 2;
        sum[2 * f] += ring_[slot];
        sum[2 * f + 1] += ring_[slot + 1];
    }
    taken_.store(taken + static_cast<uint64_t>(count), std::memory_order_release);
}

void SampleStream::seek(uint32_t frame) {
    if (frames_ == 0) return;
    if (taken_.load(std::memory_order_acquire) % frames_ == frame) return;  // already there
    // The next pass of the sound from which frame `frame` has not been read yet: whatever the
    // ring holds is passed over, and the feeder reads on from there.
    const uint64_t written = written_.load(std::memory_order_acquire);
    const uint64_t pass = written / frames_ + 1;
    taken_.store(pass * frames_ + frame, std::memory_order_release);
    wake_.notify_all();
}
