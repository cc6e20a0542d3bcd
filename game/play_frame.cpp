// One frame of the in-game screen: its order of work, with the drawing left to the PlayDrawer.
#include <cmath>
#include <limits>

#include "game/frame_logic.h"
#include "game/input_state.h"
#include "world/sound_ids.h"
#include "world/world.h"

uint32_t frameTick = 0;
uint32_t lastSecondTick = 0;
TraceReport lastTrace;

namespace {

uint32_t now() {
    const FrameHost& host = frameHost();
    return host.tickCount != nullptr ? host.tickCount() : 0u;
}

float clampStep(float step) {
    if (step > CAMERA_FOLLOW_MAX_STEP) return CAMERA_FOLLOW_MAX_STEP;
    if (step < -CAMERA_FOLLOW_MAX_STEP) return -CAMERA_FOLLOW_MAX_STEP;
    return step;
}

// One pulse value: the sum is taken in double precision and stored as float32.
void advancePulse(float& value, float& direction, float step, double upper, float lower) {
    const double sum = static_cast<double>(value) + static_cast<double>(step) * direction;
    if (sum > upper) direction = -1.0f;
    value = static_cast<float>(sum);
    if (value < lower) direction = 1.0f;
}

void holdFrame() {
    const FrameHost& host = frameHost();
    if (host.tickCount == nullptr) return;
    for (;;) {
        const uint32_t passed = host.tickCount() - frameTick;
        if (passed >= FRAME_MINIMUM_MS) return;
        if (host.waitMs != nullptr) host.waitMs(FRAME_MINIMUM_MS - passed);
    }
}

}  // namespace

void easeCameraFollow() {
    const Cell* b = dozerState.cell();
    if (b == nullptr) return;
    const float x = static_cast<float>(4 * dozerState.column);
    const float y = static_cast<float>(4 * dozerState.row);
    cameraFollowX += clampStep(CAMERA_FOLLOW_FACTOR * (cameraFollowX + x + b->slideX));
    cameraFollowY += clampStep(CAMERA_FOLLOW_FACTOR * (cameraFollowY + y + b->slideY));
}

void beamSoundAndPulse() {
    if (beamPath.pathSum != beamPath.lastPathSum && beamPath.lastPathSum != 0) {
        sfx::playSound(SND_LASER, 0);
    }
    if (beamPath.firstNode == nullptr) return;
    advancePulse(beamPath.red, beamPath.redDir, 0.2025f, 1.0, 0.7f);
    advancePulse(beamPath.alpha, beamPath.alphaDir, 0.01f, 1.0, 0.8f);
}

int bulldozerHeatPercent() {
    const Cell* b = dozerState.cell();
    if (b == nullptr || b->enduranceMax == 0) return 0;
    const float heat =
        100.0f - static_cast<float>(b->endurance) / static_cast<float>(b->enduranceMax) * 100.0f;
    if (std::isnan(heat)) return 0;
    // 2^31: no float lies between the largest int-sized float (2^31 - 128) and it.
    if (heat >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (heat <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(heat);
}

void drawGameScreen() {
    PlayDrawer fallback;
    PlayDrawer& draw = frameHost().play != nullptr ? *frameHost().play : fallback;

    draw.clearFrame();
    frameTick = now();
    gameState.spinAngle += 1.0f;
    // Play time stands still while the dialog, a death or a completed level shows.
    const uint32_t tick = now();
    if (tick - lastSecondTick >= 1000u && gameState.dead == 0 && gameState.completed == 0 &&
        gameState.briefing == 0) {
        lastSecondTick = tick;
        gameState.elapsedSeconds = wrapAdd(gameState.elapsedSeconds, 1);
    }
    draw.drawBackdrop();
    easeCameraFollow();
    draw.setCamera();
    draw.drawFloor();
    draw.drawWorld();

    // The trace heats what the beam meets, every frame, whatever the overlay shows.
    beamPath.resetBeam();
    lastTrace = TraceReport{};
    if (gameState.turretGone == 0) {
        lastTrace.called = true;
        lastTrace.result = beamPath.traceBeam();
        beamSoundAndPulse();
        if (beamPath.firstNode != nullptr) draw.drawBeam();
    }
    draw.drawOverlay();
    draw.flush();

    levelGrid.stepWorld();
    if (gameState.dead == 0) dozerState.checkHeat();
    holdFrame();
}

void resetGameLogic() {
    resetWorld();
    resetInputState();
    frameTick = 0;
    lastSecondTick = 0;
    lastTrace = TraceReport{};
}
