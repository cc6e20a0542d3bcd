// libFuzzer target for the RIFF WAVE reader: any bytes either fail or name a format record and a
// data block that lie wholly inside the input.
#include <cstdint>
#include <cstdlib>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveChunks chunks;
    if (findWaveChunks(data, size, chunks) != 1) return 0;
    if (chunks.dataOffset > size || chunks.dataSize > size - chunks.dataOffset) std::abort();
    // Touch the first and last sample byte so a wrong offset shows up under the sanitizer.
    if (chunks.dataSize > 0) {
        volatile uint8_t first = data[chunks.dataOffset];
        volatile uint8_t last = data[chunks.dataOffset + chunks.dataSize - 1];
        (void)first;
        (void)last;
    }
    (void)isPlayableFormat(chunks);
    return 0;
}
