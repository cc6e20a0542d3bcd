/*
 * Turns the command line into GameOptions in three steps whose order matters. parseOptions looks
 * only at the arguments, their form and their ranges. readOptionFiles then makes the output paths
 * absolute, tests the places to be written and loads the demo script, while the working folder is
 * still the one the game was started in. checkLevelFile opens the level by its name in the game's
 * folder, so it follows the move there. Each step stops at the first problem and leaves one line,
 * without a line end, in the caller's error text.
 */
#include "shell/options.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/screen_controller.h"
#include "platform/data_file.h"
#include "platform/input_text.h"
#include "world/level_file.h"
#include "world/world.h"

namespace {

// A whole decimal number in [low, high]; nothing else on the text.
bool parseNumber(const char* text, long low, long high, long& value) {
    // strtol would read an empty text as 0 without an error, so it is refused beforehand.
    if (text == nullptr || *text == '\0') return false;
    // strtol reports overflow through errno but does not clear it on success, so an older error
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use: "12x" leaves end at the x and is refused.
    // A leading space or plus sign, which it would accept, is refused too; a minus sign is left to
    // the range test.
    if (errno != 0 || *end != '\0' || text[0] == ' ' || text[0] == '+') return false;
    if (parsed < low || parsed > high) return false;
    // Written only on success; after a failure the caller's variable keeps its old value.
    value = parsed;
    return true;
}

bool parseScreenshot(const char* text, Screenshot& shot) {
    // The first colon divides the text, so the path may hold more of them: "120:C:\a.png" is frame
    // 120 and path "C:\a.png".
    const char* colon = text != nullptr ? std::strchr(text, ':') : nullptr;
    if (colon == nullptr || colon[1] == '\0') return false;
    long frame = 0;
    // An empty frame, as in ":a.png", fails here. The upper limit fits a 32-bit int, so the cast
    // below loses nothing.
    if (!parseNumber(std::string(text, colon).c_str(), 1, 1000000000L, frame)) return false;
    shot.frame = static_cast<int>(frame);
    shot.path = colon + 1;
    return true;
}

// 1048576 bytes; the "at most 1 MiB" in readOptionFiles is plain text and has to change with it.
constexpr size_t DEMO_FILE_LIMIT = size_t{1} << 20;

// Built by appending: g++ 12 at -O3 sees a false overlap (-Wrestrict) in a literal + std::string.
std::string inQuotes(const std::string& shown) {
    std::string out = "'";
    out += shown;
    out += '\'';
    return out;
}

// For options and their values; file names go through quotedPath, which passes a length limit made
// for paths.
std::string quoted(const std::string& text) {
    return inQuotes(platform::quotedInput(text));
}

std::string quotedPath(const std::string& path) {
    return inQuotes(platform::quotedInput(path, platform::QUOTED_PATH_LIMIT));
}

// Only asks about permission and opens nothing, so no empty file is left behind when a later check
// fails.
bool writable(const std::filesystem::path& path) {
#ifdef _WIN32
    // Mode 2 asks for write access. Paths hold wide characters on Windows, hence the wide
    // function.
    return _waccess(path.c_str(), 2) == 0;
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

// Why no screenshot can be written at `path` (absolute), or nullptr when one can: the picture
// goes to a regular file, new or overwritten, in a folder the player may write to. A FIFO would
// hold the game at that frame for ever, a device or a folder takes no picture.
const char* screenshotPathProblem(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path ending in a separator has no file name, whether or not the folder exists.
    if (!path.has_filename()) return "is a folder";
    // Links are followed, so a link is judged by what it points to.
    const fs::file_status file = fs::status(path, ec);
    if (fs::exists(file)) {
        if (fs::is_directory(file)) return "is a folder";
        if (!fs::is_regular_file(file)) return "not a regular file";
        // Overwriting needs permission on the file itself; the folder's permission matters only
        // for a new file, below.
        return writable(path) ? nullptr : "permission denied";
    }
    // A missing file is the normal case for a new picture and goes on to the folder checks;
    // another error ends here.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return ec == std::errc::permission_denied ? "permission denied" : "cannot be reached";
    }
    // An absolute path is needed for this: a bare "a.png" would have an empty parent.
    const fs::file_status folder = fs::status(path.parent_path(), ec);
    if (!fs::exists(folder)) return "no such folder";
    if (!fs::is_directory(folder)) return "its folder is not a folder";
    return writable(path.parent_path()) ? nullptr : "the folder is not writable";
}

}  // namespace

// The ranges and the default in this text are written by hand, so a change to the checks in
// parseOptions, or to BRIEFED_LEVEL_COUNT, has to be repeated here.
const char* usageText() {
    return "usage: glimmerhaus [options]\n"
           "  --windowed            play in a window (640 x 480 to start, any size after)\n"
           "  --mode-switch         full screen by switching the display to 640 x 480\n"
           "  --render-size SIZE    native (the picture's own pixels) or 640x480 (scaled up)\n"
           "  --level N             start with level N (1-11) loaded (data/levelN.map)\n"
           "  --volume 0-100        sound volume in percent (default 100)\n"
           "  --mute                no sound and no audio device\n"
           "  --demo FILE           keys from FILE ('FRAME KEY down|up' lines) instead of the "
           "keyboard\n"
           "  --record FILE         write the keys pressed to FILE, to play back with --demo\n"
           "  --screenshot F:PATH   save frame F as a PNG picture at PATH (repeatable)\n"
           "  --frames N            quit after N frames\n"
           "  --stats               print the work per frame and the CPU time used on exit\n"
           "  --help                show this list\n"
           "keys in play:\n"
           "  arrows                drive the bulldozer, push a box or keg\n"
           "  Z or BACKSPACE        take the last move back (again for the one before)\n"
           "  R                     restart the level (no life lost)\n"
           "  SPACE                 close the dialog, go on after a banner\n"
           "  ESC                   back to the main menu\n"
           "  DELETE                blow up the bulldozer (costs a life)\n"
           "  HOME, END             zoom the camera in and out\n";
}

OptionsResult parseOptions(int argc, const char* const* argv, GameOptions& options,
                           std::string& error) {
    // Arguments are taken left to right: a repeated option overwrites the earlier value, except
    // --screenshot, which adds to a list. Values are stored before they are judged, so after an
    // Error the options are half filled and not for use.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that reads `value` has to be listed here, or it would find a null pointer
        // below.
        const bool takesValue = option == "--level" || option == "--volume" || option == "--demo" ||
                                option == "--record" || option == "--screenshot" ||
                                option == "--frames" || option == "--render-size";
        const char* value = nullptr;
        if (takesValue) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return OptionsResult::Error;
            }
            // The next argument is the value whatever it looks like: "--level --mute" tries
            // "--mute" as a number and fails.
            value = argv[++i];
        }
        long number = 0;
        bool ok = true;
        if (option == "--windowed") {
            options.windowed = true;
        } else if (option == "--mode-switch") {
            options.modeSwitch = true;
        } else if (option == "--render-size") {
            const std::string size = value;
            ok = size == "native" || size == "640x480";
            options.renderSize = size == "native" ? RenderSize::Native : RenderSize::Small;
        } else if (option == "--mute") {
            options.mute = true;
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--level") {
            ok = parseNumber(value, 1, BRIEFED_LEVEL_COUNT, number);
            options.level = static_cast<int>(number);
            // Kept apart from the number, so that checkLevelFile looks for a file only when a
            // level was asked for.
            options.levelGiven = true;
        } else if (option == "--volume") {
            ok = parseNumber(value, 0, 100, number);
            options.volume = static_cast<int>(number);
        } else if (option == "--frames") {
            ok = parseNumber(value, 1, 1000000000L, number);
            options.frames = number;
        } else if (option == "--demo") {
            // An empty path is refused because readOptionFiles takes an empty demoPath or
            // recordPath to mean the option was not given.
            ok = *value != '\0';
            options.demoPath = value;
        } else if (option == "--record") {
            ok = *value != '\0';
            options.recordPath = value;
        } else if (option == "--screenshot") {
            Screenshot shot;
            ok = parseScreenshot(value, shot);
            options.screenshots.push_back(shot);
        } else {
            error = "unknown option " + quoted(option) + " (--help lists them)";
            return OptionsResult::Error;
        }
        if (!ok) {
            // One place words the message for every option with a bad value; the range is added
            // where there is a short one to show.
            error = "bad value " + quoted(value) + " for " + option;
            if (option == "--level") error += " (1-" + std::to_string(BRIEFED_LEVEL_COUNT) + ")";
            if (option == "--volume") error += " (0-100)";
            if (option == "--screenshot") error += " (FRAME:PATH)";
            if (option == "--render-size") error += " (native or 640x480)";
            return OptionsResult::Error;
        }
    }
    // Waits for the end of the loop, so a wrong option is reported even beside --help, while the
    // comparison below is skipped.
    if (options.help) return OptionsResult::Help;
    // Compared after the loop because the two options may come in either order. With --frames 100,
    // frame 100 can be saved and frame 101 is an error; frames at 0 sets no limit.
    for (const Screenshot& shot : options.screenshots) {
        if (options.frames > 0 && shot.frame > options.frames) {
            error = "screenshot of frame " + std::to_string(shot.frame) +
                    " comes after the last frame (--frames " + std::to_string(options.frames) + ")";
            return OptionsResult::Error;
        }
    }
    return OptionsResult::Run;
}

bool readOptionFiles(GameOptions& options, std::string& error) {
    for (Screenshot& shot : options.screenshots) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(shot.path, ec);
        // The absolute path is stored because the working folder changes before the picture is
        // written.
        if (!ec) shot.path = absolute.string();
        if (const char* problem = screenshotPathProblem(shot.path)) {
            error = "cannot write screenshot " + quotedPath(shot.path) + ": " + problem;
            return false;
        }
    }
    if (!options.recordPath.empty()) {
        // A name that cannot be made whole (the folder the game was started in is gone) would
        // otherwise be created in the game's own folder once start-up moves there.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(options.recordPath, ec);
        if (ec) {
            error =
                "cannot write recording " + quotedPath(options.recordPath) + ": " + ec.message();
            return false;
        }
        options.recordPath = absolute.string();
    }
    if (options.demoPath.empty()) return true;
    // A FIFO or a device would never end (or block); a demo is a small regular file.
    const std::string shown = quotedPath(options.demoPath);
    std::vector<uint8_t> bytes;
    // Read while the start folder is current, so the demo's path can stay as the player typed it.
    const platform::DataFileStatus status =
        platform::readDataFile(options.demoPath.c_str(), DEMO_FILE_LIMIT, bytes);
    if (status != platform::DataFileStatus::Read) {
        error = "cannot read demo file " + shown + ": " + platform::dataFileStatusText(status);
        if (status == platform::DataFileStatus::TooLarge) error += " (at most 1 MiB)";
        return false;
    }
    std::string scriptError;
    // The keys are kept in options.demo, so the file is not needed again for play. scriptError
    // continues the sentence begun with the file's name.
    if (!parseKeyScript(std::string(bytes.begin(), bytes.end()), options.demo, scriptError)) {
        error = "demo file " + shown + " " + scriptError;
        return false;
    }
    // Recording over the demo being played would empty it before its first key was played
    // again, and a run cut short would leave only its start (a link or a second name counts).
    std::error_code ec;
    // Compares the files themselves, not their names. A recording that does not exist yet gives
    // false with `ec` set, and so passes.
    if (!options.recordPath.empty() &&
        std::filesystem::equivalent(options.recordPath, options.demoPath, ec)) {
        error = "cannot write recording " + quotedPath(options.recordPath) +
                ": it is the demo file being played";
        return false;
    }
    return true;
}

bool checkLevelFile(const GameOptions& options, std::string& error) {
    if (!options.levelGiven) return true;
    char name[256];
    levelFileName(options.level, name);
    // The same reader as the level switch's, so what passes here is what start-up loads.
    std::vector<unsigned char> bytes(LEVEL_FILE_SIZE);
    // Receives the number of bytes read, which shows a file that ends too early even though the
    // read itself succeeded.
    size_t got = 0;
    const platform::DataFileStatus status =
        platform::readDataFileStart(name, bytes.data(), bytes.size(), got);
    const char* problem = nullptr;
    if (status != platform::DataFileStatus::Read) problem = platform::dataFileStatusText(status);
    // The test uses LEVEL_FILE_SIZE through the buffer's size; the 24000 in the message is plain
    // text and has to be kept equal to it.
    if (status == platform::DataFileStatus::Read && got < bytes.size()) {
        problem = "shorter than a level file (24000 bytes)";
    }
    if (problem != nullptr) {
        error = "no level " + std::to_string(options.level) + ": " + name + ": " + problem;
        return false;
    }
    return true;
}
