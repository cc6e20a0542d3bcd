// --record FILE: the keys the player pressed, written as a key script while the game runs, with
// frames counted as --demo counts them, so that --demo FILE plays the same game again frame for
// frame. Each frame in which a key changed is written out and flushed at once: a crash loses at
// most that frame's lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "game/input_state.h"
#include "game/key_script.h"

class KeyRecording {
  public:
    KeyRecording() = default;
    KeyRecording(const KeyRecording&) = delete;
    KeyRecording& operator=(const KeyRecording&) = delete;
    ~KeyRecording();

    // Creates the file (or empties it) and writes `header` as its first line, a comment. A
    // recording is a regular file: a folder, FIFO or device in its place is refused, as is a path
    // that cannot be written. False with a one-line `error`.
    bool open(const std::string& path, const std::string& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // The keys frame `frame` sees. A write that fails closes the recording with one line on
    // stderr, the file cut back to its last whole frame; the game goes on.
    void frame(long frame, const KeyState& keys);
    // True once a write failed: the file holds only the keys up to then.
    bool stopped() const { return stopped_; }

  private:
    void fail();

    std::FILE* file_ = nullptr;
    std::string path_;       // as the messages quote it
    std::string file_path_;  // as the system names it
    bool stopped_ = false;
    size_t kept_ = 0;  // bytes of the header and the frames written whole
    KeyScriptWriter writer_;
    std::string lines_;
};
