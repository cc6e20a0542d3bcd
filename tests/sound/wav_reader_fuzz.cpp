// libFuzzer target: any bytes as a sound file, through the game's whole load path short of the
// mixer: the chunks found, the format checked and the samples converted to the mixing format by
// the SDL back end. Whatever the bytes, the chunks lie inside the input and a converted sound is
// whole stereo frames within the conversion's limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio.h"
#include "sound/pcm_convert.h"
#include "sound/sound_bank.h"
#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
