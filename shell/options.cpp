#include "shell/options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "world/level_file.h"
#include "world/world.h"

namespace {

// A whole decimal number in [low, high]; nothing else on the text.
bool parseNumber(const char* text, long low, long high, long& value) {
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] == ' ' || text[0] == '+') return false;
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseScreenshot(const char* text, Screenshot& shot) {
    const char* colon = text != nullptr ? std::strchr(text, ':') : nullptr;
    if (colon == nullptr || colon[1] == '\0') return false;
    long frame = 0;
    if (!parseNumber(std::string(text, colon).c_str(), 1, 1000000000L, frame)) return false;
    shot.frame = static_cast<int>(frame);
    shot.path = colon + 1;
    return true;
}

constexpr long DEMO_FILE_LIMIT = 1L << 20;

}  // namespace

const char* usageText() {
    return "usage: glimmerhaus [options]\n"
           "  --windowed            play in a 640 x 480 window instead of full screen\n"
           "  --level N             start with level N loaded (data/levelN.map)\n"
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
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool takesValue = option == "--level" || option == "--volume" || option == "--demo" ||
                                option == "--record" || option == "--screenshot" ||
                                option == "--frames";
        const char* value = nullptr;
        if (takesValue) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return OptionsResult::Error;
            }
            value = argv[++i];
        }
        long number = 0;
        bool ok = true;
        if (option == "--windowed") {
            options.windowed = true;
        } else if (option == "--mute") {
            options.mute = true;
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--level") {
            ok = parseNumber(value, 1, 1000000, number);
            options.level = static_cast<int>(number);
            options.levelGiven = true;
        } else if (option == "--volume") {
            ok = parseNumber(value, 0, 100, number);
            options.volume = static_cast<int>(number);
        } else if (option == "--frames") {
            ok = parseNumber(value, 1, 1000000000L, number);
            options.frames = number;
        } else if (option == "--demo") {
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
            error = "unknown option '" + option + "' (--help lists them)";
            return OptionsResult::Error;
        }
        if (!ok) {
            error = "bad value '" + std::string(value) + "' for " + option;
            if (option == "--volume") error += " (0-100)";
            if (option == "--screenshot") error += " (FRAME:PATH)";
            return OptionsResult::Error;
        }
    }
    return options.help ? OptionsResult::Help : OptionsResult::Run;
}

bool readOptionFiles(GameOptions& options, std::string& error) {
    for (Screenshot& shot : options.screenshots) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(shot.path, ec);
        if (!ec) shot.path = absolute.string();
    }
    if (!options.recordPath.empty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(options.recordPath, ec);
        if (!ec) options.recordPath = absolute.string();
    }
    if (options.demoPath.empty()) return true;
    const std::string& path = options.demoPath;
    // A FIFO or a device would never end (or block); a demo is a small regular file.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = "cannot read demo file '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > DEMO_FILE_LIMIT) {
        error = "cannot read demo file '" + path + "': not a regular file of at most 1 MiB";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf() || info.st_size == 0)) {
        error = "cannot read demo file '" + path + "'";
        return false;
    }
    std::string scriptError;
    if (!parseKeyScript(text.str(), options.demo, scriptError)) {
        error = "demo file '" + path + "' " + scriptError;
        return false;
    }
    return true;
}

bool checkLevelFile(const GameOptions& options, std::string& error) {
    if (!options.levelGiven) return true;
    char name[256];
    levelFileName(options.level, name);
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    const bool regular = !ec && std::filesystem::is_regular_file(status);
    if (!regular ||
        std::filesystem::file_size(name, ec) < static_cast<uintmax_t>(LEVEL_FILE_SIZE) || ec) {
        error = "no level " + std::to_string(options.level) + ": " + name +
                " is missing or not a level file";
        return false;
    }
    return true;
}
