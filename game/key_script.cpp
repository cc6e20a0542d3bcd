// The key script reader shared by the simulator and the game's --demo option.
#include "game/key_script.h"

#include <sstream>

#include "platform/input_text.h"
#include "platform/platform.h"

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
};
// Read in both directions, by keyCode and keyName, so a key written by name reads back as the same
// code. Names match exactly: "up" is not UP.
constexpr NamedKey KEY_NAMES[] = {
    {"UP", platform::KEY_UP},         {"DOWN", platform::KEY_DOWN},
    {"LEFT", platform::KEY_LEFT},     {"RIGHT", platform::KEY_RIGHT},
    {"SPACE", platform::KEY_SPACE},   {"ESC", platform::KEY_ESCAPE},
    {"DELETE", platform::KEY_DELETE}, {"ENTER", platform::KEY_RETURN},
    {"HOME", platform::KEY_HOME},     {"END", platform::KEY_END},
    {"Z", platform::KEY_Z},           {"BACKSPACE", platform::KEY_BACK},
    {"R", platform::KEY_R},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A frame number: decimal digits only, 1 .. 10^9.
bool parseFrame(const std::string& text, int& frame) {
    // Ten characters are enough for 1000000000 and keep the sum below far inside long long.
    // Leading zeros count toward the ten.
    if (text.empty() || text.size() > 10) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The upper bound fits an int, so the cast loses nothing; on a failure `frame` keeps its old
    // value.
    if (value < 1 || value > 1000000000LL) return false;
    frame = static_cast<int>(value);
    return true;
}

}  // namespace

int keyCode(const std::string& text) {
    for (const NamedKey& k : KEY_NAMES) {
        if (text == k.name) return k.code;
    }
    // One or two digits may follow the prefix, so the value stays within 0 to 255: 0x27 gives 2 *
    // 16 + 7 = 39.
    if (text.size() >= 3 && text.size() <= 4 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X')) {
        int value = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) return -1;
            value = value * 16 + d;
        }
        return value;
    }
    return -1;
}

std::string keyName(uint8_t code) {
    for (const NamedKey& k : KEY_NAMES) {
        if (k.code == code) return k.name;
    }
    // Two digits even for small codes, high half first, in the form keyCode accepts: 39 becomes
    // 0x27 and 8 would become 0x08.
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[code >> 4] + digits[code & 0xF];
}

void KeyScriptWriter::frame(int frame, const uint8_t (&keys)[256], std::string& out) {
    for (int code = 0; code < 256; ++code) {
        // Flags are reduced to 0 or 1 before the comparison, so a change from one nonzero value to
        // another writes no line.
        const uint8_t down = keys[code] != 0 ? 1 : 0;
        if (down == last_[code]) continue;
        // last_ starts with every key up, so a key already held at the first call gets a down
        // line.
        last_[code] = down;
        out += std::to_string(frame);
        out += ' ';
        out += keyName(static_cast<uint8_t>(code));
        out += down != 0 ? " down\n" : " up\n";
    }
}

bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF ending in place, and the search below would then take
        // an empty line for a malformed one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        std::string frameText, keyText, stateText, extra;
        fields >> frameText >> keyText >> stateText;
        KeyEvent event;
        const int code = keyCode(keyText);
        const bool stateOk = stateText == "down" || stateText == "up";
        // A missing field stays an empty string and fails its own check; a fourth field fails
        // through `extra`. Events from the lines before stay in `events`.
        if (!parseFrame(frameText, event.frame) || code < 0 || !stateOk || (fields >> extra)) {
            error = "line " + std::to_string(number) + ": expected 'FRAME KEY down|up', got '" +
                    platform::quotedInput(line) + "'";
            return false;
        }
        event.code = static_cast<uint8_t>(code);
        event.down = stateText == "down";
        events.push_back(event);
    }
    return true;
}
