#include "shell/key_recording.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/input_text.h"

namespace {

// The path as the command line's other messages quote it: control bytes escaped, cut short.
// Built by appending: g++ 12 at -O3 sees a false overlap (-Wrestrict) in a literal + std::string.
std::string quoted(const std::string& path) {
    std::string out = "'";
    out += platform::quotedInput(path, platform::QUOTED_PATH_LIMIT);
    out += '\'';
    return out;
}

}  // namespace

KeyRecording::~KeyRecording() {
    if (file_ != nullptr) std::fclose(file_);
}

bool KeyRecording::open(const std::string& path, const std::string& header, std::string& error) {
    // Opening a FIFO for writing would wait for a reader before the window ever opened.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "cannot write recording " + quoted(path) + ": not a regular file";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = "cannot write recording " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    path_ = quoted(path);
    file_path_ = path;
    const std::string line = "# " + header + "\n";
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        error = "cannot write recording " + quoted(path) + ": " + std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    kept_ = line.size();
    return true;
}

void KeyRecording::frame(long frame, const KeyState& keys) {
    if (file_ == nullptr) return;
    lines_.clear();
    writer_.frame(static_cast<int>(frame), keys.keys, lines_);
    if (lines_.empty()) return;
    if (std::fwrite(lines_.data(), 1, lines_.size(), file_) != lines_.size() ||
        std::fflush(file_) != 0) {
        fail();
        return;
    }
    kept_ += lines_.size();
}

void KeyRecording::fail() {
    std::fprintf(stderr, "glimmerhaus: cannot write recording %s: %s; recording stopped\n",
                 path_.c_str(), std::strerror(errno));
    std::fclose(file_);
    file_ = nullptr;
    // The part of a frame's lines that went in is cut off again (after the close, which may
    // still write what the stream held), so that --demo reads the keys up to the last whole frame
    // instead of refusing a file whose last line is half written. Nothing more to tell the player
    // when even that fails: the line above said the recording stopped.
    std::error_code ec;
    std::filesystem::resize_file(file_path_, kept_, ec);
    stopped_ = true;
}
