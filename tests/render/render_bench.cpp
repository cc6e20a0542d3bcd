// Speed of the renderer on Mesa's software OpenGL at 640 x 480 (run under Xvfb):
//  - loading the art: both pictures, the font's lists, the sixteen models and their lists;
//  - one frame of the menu, the credits and a help page as their drawers make them;
//  - one full frame of play as the in-game screen draws it: backdrop, camera, floor, a board of
//    400 occupied squares, a long beam and the head-up display, finished (glFinish) so the
//    software renderer has done the work.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game/input_state.h"
#include "gl_window.h"
#include "render/overlay.h"
#include "render/world_draw.h"
#include "screens/screens.h"
#include "world/world.h"

namespace {

GlWindow window;

void releaseArt() {
    killFont();
    resetModelSlots();
    GLuint textures[2] = {fontTexture, backgroundTexture};
    glDeleteTextures(2, textures);
}

void BM_LoadArt(benchmark::State& state) {
    for (auto _ : state) {
        if (!GlWindow::loadGameData()) {
            state.SkipWithError("the game's data does not load");
            break;
        }
        glFinish();
        state.PauseTiming();
        releaseArt();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadArt)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Every square occupied, a mix of every kind of object.
void fillBoard(LevelGrid& grid) {
    const int32_t types[] = {CELL_BRICK_WALL,     CELL_METAL_BOX,    CELL_METAL_BALL,
                             CELL_CRUMBLING_WALL, CELL_WOODEN_CRATE, CELL_FIXED_METAL_BOX,
                             CELL_EXPLOSION,      CELL_POWDER_KEG,   CELL_BALLOON,
                             CELL_BULLDOZER,      CELL_TURRET};
    for (int i = 0; i < CELL_COUNT; ++i) {
        Cell& c = grid.cells[i];
        c = Cell{};
        c.cellType = types[i % 11];
        c.enduranceMax = 100;
        c.endurance = i % 100;
        c.animA = static_cast<float>(i * 7 % 360);
        c.animB = c.cellType == CELL_EXPLOSION ? 5.0f : static_cast<float>(i % 360);
        c.param = i % 7;
        c.param2 = 1 + i % 4;
    }
}

// A beam zig-zagging down the board and back: 390 segments.
void longBeam(BeamPath& path, LevelGrid& grid) {
    Cell& turret = grid.cells[0];
    turret.cellType = CELL_TURRET;
    turret.param = 3;
    turret.param2 = 2;
    path.startBeam();
    path.resetBeam();
    int x = 0, y = 0;
    for (int step = 0; step < 390; ++step) {
        if (step % 2 == 0) {
            ++y;
            path.appendBeamNode(x, y % 20, 4, 1);
        } else {
            x = (x + 1) % 20;
            path.appendBeamNode(x, y % 20, 3, 2);
        }
    }
}

// The in-game screen's drawing of one frame, camera at rest on the middle of the board; the
// frame's logic (trace, step) is the frame benchmark's.
void drawPlayFrame() {
    PlayDrawer& screen = playScreen();
    screen.clearFrame();
    screen.drawBackdrop();
    screen.setCamera();
    screen.drawFloor();
    screen.drawWorld();
    screen.drawBeam();
    screen.drawOverlay();
    glFinish();
}

// Argument 1: the full board of every kind of object and the beam; 0: the same frame with an
// empty board and no beam (what the backdrop, the floor and the text cost on their own); 2: 400
// brick walls (12 triangles each) and the beam, what 400 squares cost when their models are
// about as small as they can be.
void BM_DrawPlayFrame(benchmark::State& state) {
    resetGameLogic();
    LevelGrid& grid = levelGrid;
    BeamPath& path = beamPath;
    grid.modelTable = modelSlots;
    fillBoard(grid);
    longBeam(path, grid);
    if (state.range(0) == 0) {
        for (Cell& c : grid.cells) c = Cell{};
        path.clear();
    }
    if (state.range(0) == 2) {
        for (Cell& c : grid.cells) c.cellType = CELL_BRICK_WALL;
    }
    gameState = GameState{.targetsTotal = 3, .levelNumber = 1, .lives = 5, .elapsedSeconds = 65};
    restCameraOn(10, 10);
    if (!GlWindow::loadGameData()) {
        state.SkipWithError("the game's data does not load");
        return;
    }
    for (auto _ : state) drawPlayFrame();
    state.counters["segments"] = path.firstNode != nullptr ? path.nodeCount() - 1 : 0;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    releaseArt();
}
BENCHMARK(BM_DrawPlayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One frame of each of the other screens as its drawer makes it: 1 the main menu, 2 the credits,
// 4 the help page with five models (the screen's own values).
void BM_DrawOtherScreen(benchmark::State& state) {
    resetGameLogic();
    gameState.screen = static_cast<int32_t>(state.range(0));
    frameTick = 300;
    if (!GlWindow::loadGameData()) {
        state.SkipWithError("the game's data does not load");
        return;
    }
    ScreenDrawer& screens = otherScreens();
    for (auto _ : state) {
        if (gameState.screen == SCREEN_MENU) screens.drawMenuScreen();
        if (gameState.screen == SCREEN_CREDITS) screens.drawCreditsScreen();
        if (gameState.screen >= SCREEN_HELP_STORY) screens.drawHelpScreen();
        glFinish();
    }
    releaseArt();
}
BENCHMARK(BM_DrawOtherScreen)
    ->Arg(SCREEN_MENU)
    ->Arg(SCREEN_CREDITS)
    ->Arg(SCREEN_HELP_OBJECTS)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    if (!window.open()) {
        std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.close();
    return 0;
}
