/*
 * Makes input printable in a single pass; the cut counts input bytes, not output, so 60 bytes can
 * grow to 240 characters plus the dots.
 */
#include "platform/input_text.h"

namespace platform {

std::string quotedInput(std::string_view text, size_t limit) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    const size_t shown = text.size() < limit ? text.size() : limit;
    out.reserve(shown + 8);
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, so that 0xE9 gives the digits e and 9 rather than a negative index.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

}  // namespace platform
