#include "sound/mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/audio.h"
#include "sound/sample_stream.h"

namespace {

// Keeps the audio callback out while the game thread reads or changes a buffer.
struct AudioLock {
    AudioLock() { platform::lockAudio(); }
    ~AudioLock() { platform::unlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

int16_t clip(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

bool Mixer::valid(int buffer) const {
    return buffer >= 0 && buffer < CAPACITY && buffers_[buffer].used;
}

int Mixer::createBuffer(const int16_t* samples, uint32_t frames, int channels) {
    if (samples == nullptr || frames == 0 || (channels != 1 && channels != 2)) return -1;
    AudioLock lock;
    for (int i = 0; i < CAPACITY; ++i) {
        if (!buffers_[i].used) {
            buffers_[i] = MixBuffer{samples, nullptr, frames, channels, 0, true, false, false};
            return i;
        }
    }
    return -1;
}

int Mixer::createStreamBuffer(SampleStream* stream) {
    if (stream == nullptr || !stream->isOpen()) return -1;
    AudioLock lock;
    for (int i = 0; i < CAPACITY; ++i) {
        if (!buffers_[i].used) {
            buffers_[i] = MixBuffer{nullptr, stream, stream->frames(), 2, 0, true, false, false};
            return i;
        }
    }
    return -1;
}

int Mixer::duplicateBuffer(int buffer) {
    const int16_t* samples = nullptr;
    uint32_t frames = 0;
    int channels = 2;
    {
        AudioLock lock;
        if (!valid(buffer) || buffers_[buffer].stream != nullptr) return -1;
        samples = buffers_[buffer].samples;
        frames = buffers_[buffer].frames;
        channels = buffers_[buffer].channels;
    }
    return createBuffer(samples, frames, channels);
}

bool Mixer::releaseBuffer(int buffer) {
    AudioLock lock;
    if (!valid(buffer)) return false;
    buffers_[buffer] = MixBuffer{};
    return true;
}

// Leaves the position alone: a stopped buffer resumes where it was, and one that ran out starts
// again from 0.
bool Mixer::play(int buffer, bool looping) {
    AudioLock lock;
    if (!valid(buffer)) return false;
    buffers_[buffer].playing = true;
    buffers_[buffer].looping = looping;
    return true;
}

bool Mixer::stop(int buffer) {
    AudioLock lock;
    if (!valid(buffer)) return false;
    buffers_[buffer].playing = false;
    buffers_[buffer].looping = false;
    return true;
}

bool Mixer::setPosition(int buffer, uint32_t frame) {
    AudioLock lock;
    // Refusing a position equal to the length keeps at least one frame left to play, which
    // addBuffer's loop needs in order to advance.
    if (!valid(buffer) || frame >= buffers_[buffer].frames) return false;
    buffers_[buffer].position = frame;
    if (buffers_[buffer].stream != nullptr) buffers_[buffer].stream->seek(frame);
    return true;
}

int Mixer::status(int buffer) const {
    AudioLock lock;
    if (!valid(buffer)) return -1;
    const MixBuffer& b = buffers_[buffer];
    if (!b.playing) return 0;
    return MIX_STATUS_PLAYING | (b.looping ? MIX_STATUS_LOOPING : 0);
}

uint32_t Mixer::position(int buffer) const {
    AudioLock lock;
    return valid(buffer) ? buffers_[buffer].position : 0;
}

uint64_t Mixer::periods() const {
    AudioLock lock;
    return periods_;
}

void Mixer::addBuffer(MixBuffer& buffer, int32_t* sum, int frames) {
    int at = 0;
    while (at < frames && buffer.playing) {
        const uint32_t left = buffer.frames - buffer.position;
        const int take =
            static_cast<int>(std::min<uint32_t>(left, static_cast<uint32_t>(frames - at)));
        int32_t* target = sum + 2 * at;
        if (buffer.stream != nullptr) {
            buffer.stream->addTo(target, take);
        } else if (buffer.channels == 1) {
            const int16_t* source = buffer.samples + buffer.position;
            for (int i = 0; i < take; ++i) {
                target[2 * i] += source[i];
                target[2 * i + 1] += source[i];
            }
        } else {
            const int16_t* source = buffer.samples + 2 * static_cast<size_t>(buffer.position);
            for (int i = 0; i < 2 * take; ++i) target[i] += source[i];
        }
        at += take;
        buffer.position += static_cast<uint32_t>(take);
        if (buffer.position >= buffer.frames) {
            buffer.position = 0;
            if (!buffer.looping) buffer.playing = false;
        }
    }
}

void Mixer::mix(int16_t* out, int frames) {
    ++periods_;
    int32_t sum[2 * CHUNK_FRAMES];
    for (int done = 0; done < frames; done += CHUNK_FRAMES) {
        const int count = std::min(CHUNK_FRAMES, frames - done);
        std::memset(sum, 0, sizeof(int32_t) * 2 * static_cast<size_t>(count));
        for (MixBuffer& buffer : buffers_) {
            if (buffer.used && buffer.playing) addBuffer(buffer, sum, count);
        }
        int16_t* target = out + 2 * static_cast<size_t>(done);
        // Volume comes before clipping: two samples of 30000 at volume 50 come out as 30000, where
        // clipping their sum first would give 16383.
        if (volume_ != 100) {
            // 64 full-scale buffers times 100 stays far inside 32 bits.
            for (int i = 0; i < 2 * count; ++i) sum[i] = sum[i] * volume_ / 100;
        }
        for (int i = 0; i < 2 * count; ++i) target[i] = clip(sum[i]);
    }
}

void Mixer::setVolume(int percent) {
    // Within 0 to 100, scaling can shrink a sum but not enlarge it.
    volume_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void Mixer::pull(void* mixer, int16_t* out, int frames) {
    static_cast<Mixer*>(mixer)->mix(out, frames);
}
