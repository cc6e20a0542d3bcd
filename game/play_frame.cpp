// One frame of the in-game screen: its order of work, with the drawing left to the PlayDrawer.
#include "game/play_frame.h"

#include <cmath>
#include <limits>

#include "game/frame_host.h"
#include "game/play_session.h"
#include "game/undo_history.h"
#include "world/sound_ids.h"
#include "world/world.h"
#include "world/wrap_add.h"

namespace {

uint32_t now(const FrameHost& host) {
    return host.tickCount != nullptr ? host.tickCount() : 0u;
}

float clampStep(float step) {
    if (step > CAMERA_FOLLOW_MAX_STEP) return CAMERA_FOLLOW_MAX_STEP;
    if (step < -CAMERA_FOLLOW_MAX_STEP) return -CAMERA_FOLLOW_MAX_STEP;
    return step;
}

// One pulse value: the sum is taken in double precision and stored as float32.
void advancePulse(float& value, float& direction, float step, double upper, float lower) {
    // The value is not clamped; passing a bound only turns the direction for the next call. With
    // step 0.2025 and bounds 1.0 and 0.7, a rising 0.9 goes to about 1.1025, back to 0.9, then to
    // 0.6975, where it turns upward again.
    const double sum = static_cast<double>(value) + static_cast<double>(step) * direction;
    if (sum > upper) direction = -1.0f;
    value = static_cast<float>(sum);
    if (value < lower) direction = 1.0f;
}

void holdFrame(const PlaySession& session, const FrameHost& host) {
    if (host.tickCount == nullptr) return;
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 4294967290 to 4 is 10
        // ms, leaving 20 to wait. The clock is read again after each wait, so a wait that ends
        // early is followed by another.
        const uint32_t passed = host.tickCount() - session.frameTick;
        if (passed >= FRAME_MINIMUM_MS) return;
        if (host.waitMs != nullptr) host.waitMs(FRAME_MINIMUM_MS - passed);
    }
}

}  // namespace

void easeCameraFollow(const World& world, PlaySession& session) {
    const Cell* b = world.dozer.cell();
    if (b == nullptr) return;
    const float x = static_cast<float>(4 * world.dozer.column);
    const float y = static_cast<float>(4 * world.dozer.row);
    // The offset settles at the negative of the bulldozer's position, slide included. For column 5
    // at rest the goal is -20: from 0 the step of -2 is cut to -1, while from -15 it is -0.5, so
    // the last 10 units slow down smoothly.
    session.cameraFollowX +=
        clampStep(CAMERA_FOLLOW_FACTOR * (session.cameraFollowX + x + b->slideX));
    session.cameraFollowY +=
        clampStep(CAMERA_FOLLOW_FACTOR * (session.cameraFollowY + y + b->slideY));
}

void beamSoundAndPulse(World& world) {
    BeamPath& beam = world.beam;
    // While lastPathSum is 0 there is no earlier path to differ from, so no sound plays.
    if (beam.pathSum != beam.lastPathSum && beam.lastPathSum != 0) {
        sfx::playSound(world.grid.sounds, SND_LASER, 0);
    }
    if (beam.firstNode == nullptr) return;
    advancePulse(beam.red, beam.redDir, 0.2025f, 1.0, 0.7f);
    advancePulse(beam.alpha, beam.alphaDir, 0.01f, 1.0, 0.8f);
}

int bulldozerHeatPercent(const World& world) {
    const Cell* b = world.dozer.cell();
    // A zero capacity would divide by zero. Otherwise 25 of 200 gives 87.5, returned as 87, and
    // endurance above the capacity gives a negative percentage.
    if (b == nullptr || b->enduranceMax == 0) return 0;
    const float heat =
        100.0f - static_cast<float>(b->endurance) / static_cast<float>(b->enduranceMax) * 100.0f;
    // NaN fails both range comparisons below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(heat)) return 0;
    // 2^31: no float lies between the largest int-sized float (2^31 - 128) and it.
    if (heat >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (heat <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(heat);
}

void drawGameScreen(World& world, PlaySession& session, const FrameHost& host) {
    // Its empty hooks stand in for a missing drawer, so the calls below need no null checks.
    PlayDrawer fallback;
    PlayDrawer& draw = host.play != nullptr ? *host.play : fallback;
    GameState& game = world.state;

    draw.clearFrame();
    // holdFrame measures from this tick, so the time spent drawing and stepping counts toward the
    // frame's minimum.
    session.frameTick = now(host);
    game.spinAngle += 1.0f;
    // Play time stands still while the dialog, a death or a completed level shows.
    const uint32_t tick = now(host);
    if (tick - session.lastSecondTick >= 1000u && game.dead == 0 && game.completed == 0 &&
        game.briefing == 0) {
        // The reference moves to the present tick, not on by 1000, and a frame adds at most one
        // second however long the gap was.
        session.lastSecondTick = tick;
        game.elapsedSeconds = wrapAdd(game.elapsedSeconds, 1);
    }
    draw.drawBackdrop();
    easeCameraFollow(world, session);
    draw.setCamera(session);
    draw.drawFloor();
    draw.drawWorld(world);

    // The trace heats what the beam meets, every frame, whatever the overlay shows.
    world.beam.resetBeam();
    // Cleared first, so a frame without a turret reports no trace instead of the previous frame's.
    session.lastTrace = TraceReport{};
    if (game.turretGone == 0) {
        session.lastTrace.called = true;
        session.lastTrace.result = world.beam.traceBeam();
        beamSoundAndPulse(world);
        if (world.beam.firstNode != nullptr) draw.drawBeam(world);
    }
    draw.drawOverlay(world);
    draw.flush();

    world.grid.stepWorld();
    // `dead` is read after the step, so a death recorded there skips the heat check in the same
    // frame.
    if (game.dead == 0) world.dozer.checkHeat();
    holdFrame(session, host);
}

void resetGameLogic(World& world, PlaySession& session) {
    resetWorld(world);
    // The assignment below overwrites the whole session, so the history pointer is saved first and
    // put back.
    UndoHistory* const undo = session.undo;
    session = PlaySession{};
    session.undo = undo;
    if (undo != nullptr) undo->clear();
}
