// How a one-line message shows text it read from the player's input (a demo file's line, a key
// script, a level source, an option): bytes that a terminal would take as control codes, and
// bytes outside ASCII, are written as \xNN, and a long text is cut, so a message stays one short,
// harmless line whatever the input held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest piece of input a message quotes, in input bytes; longer text ends in "...".
inline constexpr size_t QUOTED_INPUT_LIMIT = 60;
// A file name given on the command line is shown whole unless it is longer than any real path.
inline constexpr size_t QUOTED_PATH_LIMIT = 256;

// `text` escaped (printable ASCII kept, backslash doubled, everything else \xNN) and cut after
// `limit` bytes of input.
std::string quotedInput(std::string_view text, size_t limit = QUOTED_INPUT_LIMIT);

}  // namespace platform
