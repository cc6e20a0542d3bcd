/*
 * Plays a level without a window, a sound device or real time, and writes the state after a frame
 * as one JSON object. startPlay comes first; then runFrame is called for each frame in turn,
 * setting the clock, applying that frame's key events and running the screen controller. The clock
 * is a variable of this file that the FrameHost functions read and advance, so a run does not
 * depend on the machine's speed. Sound calls are collected in a list, which appendFrameJson prints
 * along with the game state.
 */
#include "tools/sim/sim.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "game/level_load.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "world/world.h"

namespace sim {

namespace {

void appendInt(std::string& out, long long value) {
    out += std::to_string(value);
}

}  // namespace

namespace {
// Each thread has its own clock, so simulations on different threads do not disturb each other. A
// host must therefore be used on the thread that runs the frames.
thread_local uint32_t virtualClock = 0;
uint32_t readVirtualClock() {
    return virtualClock;
}
void passVirtualTime(uint32_t ms) {
    // A wait returns at once and only moves the clock. The next setFrameClock sets an absolute
    // time, so waits do not add up from frame to frame.
    virtualClock += ms;
}
}  // namespace

int startPlay(World& world, int levelNumber) {
    // Lives and screen are set only once the level has started; on 0 the caller must not run
    // frames.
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
    // Frames count from 1: frame 1 is at 0 ms, frame 2 at 30 and frame 100 at 2970. The cast comes
    // before the multiplication, so a very long run wraps around as unsigned instead of
    // overflowing an int.
    virtualClock = 30u * static_cast<uint32_t>(frame - 1);
}

void runFrame(World& world, PlaySession& session, const FrameHost& host,
              const std::vector<KeyEvent>& events, size_t& next, int frame) {
    setFrameClock(frame);
    // `events` must be sorted by frame, and `next` must be kept by the caller between calls. With
    // events at frames 3, 3 and 7, frame 3 takes two and leaves `next` at 2. Frames must not be
    // skipped: an event left behind never matches again and blocks those after it. If a key
    // changes twice in one frame, the controller sees only the last state.
    for (; next < events.size() && events[next].frame == frame; ++next) {
        session.keys.keys[events[next].code] = events[next].down ? 1 : 0;
    }
    runScreenController(world, session, host);
}

int RecordingSoundPort::playSound(int id, int loop) {
    // The letters 'p', 'k' and 's' are what appendFrameJson tells the calls apart by. The list
    // grows until its owner clears it, so it must be cleared before each frame to hold that
    // frame's calls alone.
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
int RecordingSoundPort::soundStatus(int) {
    // The answer is the same for every sound, even one just started, so the game's course cannot
    // depend on how long a sound lasts.
    return 0;
}

void appendFloat(std::string& out, float value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Nine significant digits identify a float exactly, so two runs can be compared by their text;
    // 0.1f comes out as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out += text;
}

// Appends to `out` without clearing it and adds no newline; both are left to the caller.
void appendFrameJson(std::string& out, int frame, const World& world, const PlaySession& session,
                     const std::vector<SoundCall>& sounds) {
    const GameState& g = world.state;
    const BeamPath& beam = world.beam;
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
        // The comma can follow each entry, the last included, because menuAngle comes after the
        // loop.
        out += ',';
    }
    out += "\"menuAngle\":";
    appendFloat(out, g.menuAngle);
    out += ",\"menuAngleTarget\":";
    appendFloat(out, g.menuAngleTarget);
    out += ",\"spinAngle\":";
    appendFloat(out, g.spinAngle);
    out += "},\"dozer\":[";
    appendInt(out, world.dozer.column);
    out += ',';
    appendInt(out, world.dozer.row);
    out += "],\"trace\":";
    // null keeps a frame without a trace apart from one whose trace returned 0.
    if (session.lastTrace.called) {
        appendInt(out, session.lastTrace.result);
    } else {
        out += "null";
    }
    out += ",\"beam\":[";
    for (const BeamNode* n = beam.firstNode; n != nullptr; n = n->nextNode) {
        if (n != beam.firstNode) out += ',';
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
    appendInt(out, beam.pathSum);
    out += ",\"lastPathSum\":";
    appendInt(out, beam.lastPathSum);
    out += ",\"pulse\":[";
    appendFloat(out, beam.red);
    out += ',';
    appendFloat(out, beam.redDir);
    out += ',';
    appendFloat(out, beam.alpha);
    out += ',';
    appendFloat(out, beam.alphaDir);
    out += "],\"camera\":[";
    appendFloat(out, session.cameraFollowX);
    out += ',';
    appendFloat(out, session.cameraFollowY);
    out += ',';
    appendFloat(out, session.cameraZoom);
    out += "],\"sounds\":[";
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundCall& s = sounds[i];
        if (i > 0) out += ',';
        // A play has a third element, its loop flag reduced to 0 or 1; the other kinds have only
        // the id.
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
    // The squares have no names or coordinates, so a reader finds them by index and their fifteen
    // values by position. That order is the field order of the level source, and changing it
    // breaks whatever reads the output.
    for (int i = 0; i < CELL_COUNT; ++i) {
        const Cell& c = world.grid.cells[i];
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
