#include "tools/sim/sim.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "game/frame_logic.h"
#include "game/input_state.h"
#include "platform/platform.h"
#include "world/world.h"

namespace sim {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
};
constexpr NamedKey KEY_NAMES[] = {
    {"UP", platform::VK_UP},         {"DOWN", platform::VK_DOWN},
    {"LEFT", platform::VK_LEFT},     {"RIGHT", platform::VK_RIGHT},
    {"SPACE", platform::VK_SPACE},   {"ESC", platform::VK_ESCAPE},
    {"DELETE", platform::VK_DELETE}, {"ENTER", platform::VK_RETURN},
    {"HOME", platform::VK_HOME},     {"END", platform::VK_END},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A frame number: decimal digits only, 1 .. 10^9.
bool parseFrame(const std::string& text, int& frame) {
    if (text.empty() || text.size() > 10) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 1000000000LL) return false;
    frame = static_cast<int>(value);
    return true;
}

void appendInt(std::string& out, long long value) { out += std::to_string(value); }

}  // namespace

int keyCode(const std::string& text) {
    for (const NamedKey& k : KEY_NAMES) {
        if (text == k.name) return k.code;
    }
    if (text.size() >= 3 && text.size() <= 4 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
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

bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        std::string frameText, keyText, stateText, extra;
        fields >> frameText >> keyText >> stateText;
        KeyEvent event;
        const int code = keyCode(keyText);
        const bool stateOk = stateText == "down" || stateText == "up";
        if (!parseFrame(frameText, event.frame) || code < 0 || !stateOk || (fields >> extra)) {
            error = "line " + std::to_string(number) + ": expected 'FRAME KEY down|up', got '" +
                    line + "'";
            return false;
        }
        event.code = static_cast<uint8_t>(code);
        event.down = stateText == "down";
        events.push_back(event);
    }
    return true;
}

namespace {
thread_local uint32_t virtualClock = 0;
uint32_t readVirtualClock() {
    return virtualClock;
}
void passVirtualTime(uint32_t ms) {
    virtualClock += ms;
}
}  // namespace

int startPlay(World& world, int levelNumber) {
    if (startLevel(world, levelNumber) == 0) return 0;
    world.state.lives = START_LIVES;
    world.state.screen = SCREEN_PLAY;
    return 1;
}

FrameHost virtualClockHost() {
    FrameHost host;
    host.tickCount = readVirtualClock;
    host.waitMs = passVirtualTime;
    return host;
}

void setFrameClock(int frame) {
    virtualClock = 30u * static_cast<uint32_t>(frame - 1);
}

void runFrame(World& world, PlaySession& session, const FrameHost& host,
              const std::vector<KeyEvent>& events, size_t& next, int frame) {
    setFrameClock(frame);
    for (; next < events.size() && events[next].frame == frame; ++next) {
        session.keys.keys[events[next].code] = events[next].down ? 1 : 0;
    }
    runScreenController(world, session, host);
}

int RecordingSoundPort::playSound(int id, int loop) {
    calls.push_back({'p', id, loop});
    return 1;
}
int RecordingSoundPort::keepLooping(int id) {
    calls.push_back({'k', id, 0});
    return 1;
}
int RecordingSoundPort::stopSound(int id) {
    calls.push_back({'s', id, 0});
    return 1;
}
int RecordingSoundPort::soundStatus(int) { return 0; }

void appendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out += text;
}

void appendFrameJson(std::string& out, int frame, const std::vector<SoundCall>& sounds) {
    const GameState& g = gameState;
    out += "{\"frame\":";
    appendInt(out, frame);
    const struct {
        const char* name;
        int32_t value;
    } ints[] = {{"dead", g.dead},
                {"targetsTotal", g.targetsTotal},
                {"targetsHit", g.targetsHit},
                {"levelNumber", g.levelNumber},
                {"completed", g.completed},
                {"turretGone", g.turretGone},
                {"lives", g.lives},
                {"gameOver", g.gameOver},
                {"elapsedSeconds", g.elapsedSeconds},
                {"briefing", g.briefing},
                {"screen", g.screen},
                {"menuItem", g.menuItem},
                {"quitRequested", g.quitRequested}};
    out += ",\"game\":{";
    for (const auto& field : ints) {
        out += '"';
        out += field.name;
        out += "\":";
        appendInt(out, field.value);
        out += ',';
    }
    out += "\"menuAngle\":";
    appendFloat(out, g.menuAngle);
    out += ",\"menuAngleTarget\":";
    appendFloat(out, g.menuAngleTarget);
    out += ",\"spinAngle\":";
    appendFloat(out, g.spinAngle);
    out += "},\"dozer\":[";
    appendInt(out, dozerState.column);
    out += ',';
    appendInt(out, dozerState.row);
    out += "],\"trace\":";
    if (lastTrace.called) {
        appendInt(out, lastTrace.result);
    } else {
        out += "null";
    }
    out += ",\"beam\":[";
    for (const BeamNode* n = beamPath.firstNode; n != nullptr; n = n->nextNode) {
        if (n != beamPath.firstNode) out += ',';
        out += '[';
        appendInt(out, n->column);
        out += ',';
        appendInt(out, n->row);
        out += ',';
        appendInt(out, n->entrySide);
        out += ',';
        appendInt(out, n->exitSide);
        out += ']';
    }
    out += "],\"pathSum\":";
    appendInt(out, beamPath.pathSum);
    out += ",\"lastPathSum\":";
    appendInt(out, beamPath.lastPathSum);
    out += ",\"pulse\":[";
    appendFloat(out, beamPath.red);
    out += ',';
    appendFloat(out, beamPath.redDir);
    out += ',';
    appendFloat(out, beamPath.alpha);
    out += ',';
    appendFloat(out, beamPath.alphaDir);
    out += "],\"camera\":[";
    appendFloat(out, cameraFollowX);
    out += ',';
    appendFloat(out, cameraFollowY);
    out += ',';
    appendFloat(out, cameraZoom);
    out += "],\"sounds\":[";
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundCall& s = sounds[i];
        if (i > 0) out += ',';
        if (s.kind == 'p') {
            out += "[\"play\",";
            appendInt(out, s.id);
            out += ',';
            appendInt(out, s.loop != 0 ? 1 : 0);
        } else {
            out += s.kind == 'k' ? "[\"keep\"," : "[\"stop\",";
            appendInt(out, s.id);
        }
        out += ']';
    }
    out += "],\"cells\":[";
    for (int i = 0; i < CELL_COUNT; ++i) {
        const Cell& c = levelGrid.cells[i];
        if (i > 0) out += ',';
        out += '[';
        for (float f : {c.slideX, c.slideY, c.velX, c.velY}) {
            appendFloat(out, f);
            out += ',';
        }
        for (int32_t v : {c.cellType, c.motion, c.param, c.param2}) {
            appendInt(out, v);
            out += ',';
        }
        for (float f : {c.animA, c.animB, c.fuse}) {
            appendFloat(out, f);
            out += ',';
        }
        appendInt(out, c.enduranceMax);
        out += ',';
        appendInt(out, c.endurance);
        out += ',';
        appendInt(out, c.enduranceRegen);
        out += ',';
        appendInt(out, c.beamRule);
        out += ']';
    }
    out += "]}";
}

}  // namespace sim
