// Key scripts: "FRAME KEY down|up" lines that stand in for the keyboard. The simulator reads its
// --keys file with them and the game its --demo file, so a recorded run plays the same in both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeyEvent {
    int frame = 0;     // applied before this frame's controller runs (frames count from 1)
    uint8_t code = 0;  // virtual-key code
    bool down = false;
};

// Reads "FRAME KEY down|up" lines; blank lines and lines starting with '#' are skipped. KEY is a
// name (UP DOWN LEFT RIGHT SPACE ESC DELETE ENTER HOME END Z BACKSPACE R) or a code such as 0x27.
// Returns
// false on the first malformed line with `error` naming its number. Events keep file order.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// Virtual-key code for a key name or 0xNN; -1 when the text is neither.
int keyCode(const std::string& text);
// The key's name in a script: one of the names above, else 0xNN.
std::string keyName(uint8_t code);

// Writing a key script as a game goes: each frame, a line for every key whose down flag differs
// from the frame before, so that reading the lines back gives every frame the keys it saw.
class KeyScriptWriter {
  public:
    // Lines for frame `frame` (frames count from 1) appended to `out`; none when nothing changed.
    void frame(int frame, const uint8_t (&keys)[256], std::string& out);

  private:
    uint8_t last_[256] = {};
};
