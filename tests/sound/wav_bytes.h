// Builds RIFF WAVE files byte by byte for the sound tests: chunks with their pad bytes, format
// bodies and sample blocks, and a helper that writes them into a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace wavbytes {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline Bytes id(const char* four) {
    return Bytes(four, four + 4);
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A chunk with its header; an odd-sized body gets its pad byte. `claimed` overrides the size field.
inline Bytes chunk(const char* four, const Bytes& body, int64_t claimed = -1) {
    Bytes out = id(four);
    put32(out, claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(0);
    return out;
}

inline Bytes riff(const char* form, const Bytes& chunks, int64_t claimed = -1) {
    return chunk("RIFF", join({id(form), chunks}), claimed);
}

// A `fmt ` body: 16 bytes of PCM form, or 18 with the extra size when `extra` is given.
inline Bytes format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int extra = -1) {
    Bytes b;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    if (extra >= 0) put16(b, static_cast<uint32_t>(extra));
    return b;
}

// The 40-byte extensible form with the given sub-format's first GUID word (1 = integer PCM).
inline Bytes extensible(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t subFormat) {
    Bytes b = format(0xFFFE, channels, rate, bits, 22);
    put16(b, bits);                     // valid bits
    put32(b, channels == 2 ? 3u : 4u);  // speaker mask
    put32(b, subFormat);
    const uint8_t rest[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                              0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 12);
    return b;
}

inline Bytes samples16(std::initializer_list<int16_t> values) {
    Bytes b;
    for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
    return b;
}

inline Bytes samples16(const std::vector<int16_t>& values) {
    Bytes b;
    for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
    return b;
}

// A plain PCM file of 16-bit samples at `rate` with `channels` interleaved.
inline Bytes pcm16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& values) {
    return riff("WAVE", join({chunk("fmt ", format(1, channels, rate, 16)),
                              chunk("data", samples16(values))}));
}

// A scratch folder of its own for one test process (CTest runs the cases of one program as
// parallel processes), emptied on construction.
class Scratch {
  public:
    explicit Scratch(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  (name + "-" + std::to_string(static_cast<long>(getpid())))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string path(const std::string& file) const { return (folder_ / file).string(); }
    std::string write(const std::string& file, const Bytes& bytes) const {
        const std::string p = path(file);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }

  private:
    std::filesystem::path folder_;
};

}  // namespace wavbytes
