// libFuzzer target: any bytes as a sound file, through both of the game's load paths: held whole
// (the chunks found, the format checked and the samples converted to the mixing format by the
// SDL back end) and streamed as the music is (the file's head read, then its frames read and
// played as they are needed). Whatever the bytes, the chunks lie inside the input, a converted
// sound is whole stereo frames within the conversion's limit, and a sound that streams plays
// the very frames the whole conversion gives.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "sound/pcm_convert.h"
#include "sound/sound_bank.h"
#include "sound/wav_reader.h"

namespace {

// The input as the file the stream reads.
const std::string& inputFile() {
    static const std::string path = "/tmp/glimmer-wav-fuzz-" + std::to_string(getpid()) + ".wav";
    return path;
}

// Plays the start of a streamed file and checks it against the whole conversion.
void playStreamed(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(inputFile().c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    SampleStream stream;
    if (!stream.open(inputFile().c_str(), false)) return;
    WaveChunks chunks;
    std::vector<int16_t> whole;
    if (findWaveChunks(data, size, chunks) != 1 || convertWaveSamples(data, chunks, whole) != 1 ||
        whole.size() != size_t{stream.frames()} * platform::AUDIO_CHANNELS) {
        std::abort();  // streamed what cannot be held whole, or at another length
    }
    Mixer mixer;
    const int buffer = mixer.createStreamBuffer(&stream);
    if (buffer < 0 || !mixer.play(buffer, true)) std::abort();
    const int frames = static_cast<int>(std::min<uint32_t>(stream.frames(), 3000)) + 100;
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 512) {
        stream.fill();
        mixer.mix(out.data() + 2 * at, std::min(512, frames - at));
    }
    for (int k = 0; k < 2 * frames; ++k) {
        const size_t at = static_cast<size_t>(k) % whole.size();
        if (out[static_cast<size_t>(k)] != whole[at]) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    playStreamed(data, size);
    WaveChunks chunks;
    if (findWaveChunks(data, size, chunks) != 1) return 0;
    if (chunks.dataOffset > size || chunks.dataSize > size - chunks.dataOffset) std::abort();
    std::vector<int16_t> converted;
    if (convertWaveSamples(data, chunks, converted) == 1) {
        if (converted.empty() || converted.size() % platform::AUDIO_CHANNELS != 0 ||
            converted.size() / platform::AUDIO_CHANNELS > AUDIO_CONVERTED_FRAME_LIMIT) {
            std::abort();
        }
    } else if (!converted.empty()) {
        std::abort();
    }
    return 0;
}
