#include "sound/sound_bank.h"

#include "platform/audio.h"
#include "sound/pcm_convert.h"

const char* const soundFiles[SOUND_COUNT] = {
    "data/flip.wav",  "data/punch.wav", "data/machine.wav",   "data/exp.wav",   "data/expbig.wav",
    "data/music.wav", "data/laser.wav", "data/metaldrag.wav", "data/alarm.wav", "data/wooddrag.wav",
};

const char* const SOUND_INIT_FAILED_MESSAGE = "Dsound Initialization Failed.";
const char* const SOUND_FILE_FAILED_MESSAGE = "Error opening file";

SoundBank::SoundBank() {
    for (int& s : sounds) s = -1;
    for (int& c : channels) c = platform::AUDIO_CHANNELS;
    for (int& d : duplicates) d = -1;
    for (int& d : duplicateOf) d = -1;
}

SoundBank::~SoundBank() {
    if (device) releaseSounds();
}

bool SoundBank::loaded(int id) const {
    return id >= 0 && id < SOUND_COUNT && sounds[id] >= 0;
}

int SoundBank::initSound() {
    // A bank already open answers 0, just as when no device is found, and keeps what it has
    // loaded.
    if (device) return 0;
    device = platform::openAudioDevice(&Mixer::pull, &mixer);
    return device ? 1 : 0;
}

int SoundBank::loadWav(int id, const char* file) {
    if (!device || id < 0 || id >= SOUND_COUNT) return 0;
    // A slot loaded again lets go of its old samples, and of the copies still playing them.
    releaseSlot(id);

    if (id == SND_MUSIC && streamMusic && music.open(file)) {
        sounds[id] = mixer.createStreamBuffer(&music);
        if (sounds[id] >= 0) return 1;
        music.close();
        return 0;
    }

    std::vector<uint8_t> bytes;
    WaveChunks chunks;
    std::vector<int16_t> converted;
    if (!readWaveFile(file, bytes, chunks) ||
        !convertWaveSamples(bytes.data(), chunks, converted)) {
        return 0;
    }
    const size_t frames = converted.size() / platform::AUDIO_CHANNELS;
    // A mono file converts to the same sample on both sides: one of them is kept.
    const int kept = chunks.format.channels == 1 ? 1 : platform::AUDIO_CHANNELS;
    if (kept == 1) {
        std::vector<int16_t> mono(frames);
        for (size_t f = 0; f < frames; ++f) mono[f] = converted[platform::AUDIO_CHANNELS * f];
        converted = std::move(mono);
    }
    const int buffer = mixer.createBuffer(converted.data(), static_cast<uint32_t>(frames), kept);
    if (buffer < 0) return 0;
    samples[id] = std::move(converted);  // the vector's storage moves with it
    channels[id] = kept;
    sounds[id] = buffer;
    return 1;
}

int convertWaveSamples(const uint8_t* file, const WaveChunks& chunks, std::vector<int16_t>& out) {
    out.clear();
    // Refuses data shorter than one frame, such as 3 bytes of 16-bit stereo.
    if (!isPlayableFormat(chunks) || chunks.dataSize < chunks.format.blockAlign) return 0;
    if (!convertToMixFormat(file + chunks.dataOffset, chunks.dataSize,
                            static_cast<int>(chunks.format.samplesPerSec), chunks.format.channels,
                            chunks.format.bitsPerSample, out)) {
        return 0;
    }
    const size_t frames = out.size() / platform::AUDIO_CHANNELS;
    // Resampling can round a tiny sound down to nothing: one frame at 192000 Hz gives (44100 +
    // 96000) / 192000 = 0 frames.
    return frames > 0 && frames <= UINT32_MAX ? 1 : 0;
}

int SoundBank::playSound(int id, int loop) {
    if (!loaded(id)) return 0;
    // The comparison is exact because a looping slot reports 5 and must not get a copy. The copy
    // plays once, whatever `loop` asks.
    if (soundStatus(id) == MIX_STATUS_PLAYING) return playDuplicate(id);
    return mixer.play(sounds[id], loop != 0) ? 1 : 0;
}

int SoundBank::playDuplicate(int id) {
    if (!loaded(id)) return 0;
    // Finished copies keep their pool entry and mixer buffer until a request like this one
    // reclaims them. Copies never loop, so a status other than 1 means the copy is done.
    for (int entry = 0; entry < DUPLICATE_POOL_SIZE; ++entry) {
        if (duplicates[entry] >= 0 && mixer.status(duplicates[entry]) != MIX_STATUS_PLAYING) {
            releaseDuplicate(entry);
        }
    }
    int entry = 0;
    while (entry < DUPLICATE_POOL_SIZE && duplicates[entry] >= 0) ++entry;
    if (entry == DUPLICATE_POOL_SIZE) return 0;
    // Music playing from its stream cannot be duplicated, so asking for an overlapping copy of it
    // ends here with 0.
    const int copy = mixer.duplicateBuffer(sounds[id]);
    if (copy < 0) return 0;
    if (!mixer.play(copy, false)) {
        mixer.releaseBuffer(copy);
        return 0;
    }
    // Recorded only once the copy plays, so a failure above leaves the entry free.
    duplicates[entry] = copy;
    duplicateOf[entry] = id;
    return 1;
}

int SoundBank::keepLooping(int id) {
    const int status = soundStatus(id);
    // This must come before the flag test: -1 has every bit set, so an empty slot would pass for a
    // looping one.
    if (status < 0) return 0;
    if (status & MIX_STATUS_LOOPING) return 1;
    // The slot's own buffer takes the loop, even while it plays once: asked for every frame,
    // the request must not start an overlapping copy each time.
    return mixer.play(sounds[id], true) ? 1 : 0;
}

int SoundBank::stopSound(int id) {
    if (!loaded(id)) return 0;
    if (!mixer.stop(sounds[id])) return 0;
    // Playing starts from the current position, so without the rewind the next play would resume
    // mid-sound.
    return mixer.setPosition(sounds[id], 0) ? 1 : 0;
}

int SoundBank::soundStatus(int id) const {
    return loaded(id) ? mixer.status(sounds[id]) : -1;
}

void SoundBank::releaseDuplicate(int entry) {
    mixer.stop(duplicates[entry]);
    mixer.setPosition(duplicates[entry], 0);
    mixer.releaseBuffer(duplicates[entry]);
    duplicates[entry] = -1;
    duplicateOf[entry] = -1;
}

void SoundBank::releaseSlot(int id) {
    for (int entry = 0; entry < DUPLICATE_POOL_SIZE; ++entry) {
        if (duplicates[entry] >= 0 && duplicateOf[entry] == id) releaseDuplicate(entry);
    }
    if (sounds[id] >= 0) {
        stopSound(id);
        mixer.releaseBuffer(sounds[id]);
        sounds[id] = -1;
    }
    // Only now that no buffer plays them may the samples go.
    samples[id] = std::vector<int16_t>();
    channels[id] = platform::AUDIO_CHANNELS;
    if (id == SND_MUSIC) music.close();
}

int SoundBank::releaseSounds() {
    for (int entry = 0; entry < DUPLICATE_POOL_SIZE; ++entry) {
        if (duplicates[entry] >= 0) releaseDuplicate(entry);
    }
    for (int id = 0; id < SOUND_COUNT; ++id) releaseSlot(id);
    if (device) platform::closeAudioDevice();
    // Lets initSound open the bank again and keeps the destructor from releasing it a second time.
    device = false;
    return 1;
}

const char* startSoundBank(SoundBank& bank, const char* const files[SOUND_COUNT]) {
    if (!bank.initSound()) return SOUND_INIT_FAILED_MESSAGE;
    for (int id = 0; id < SOUND_COUNT; ++id) {
        if (!bank.loadWav(id, files[id])) return SOUND_FILE_FAILED_MESSAGE;
    }
    // The result is ignored: music that fails to start does not stop the game from starting.
    bank.playSound(SND_MUSIC, 1);
    return nullptr;
}
