// Speed of the renderer on Mesa's software OpenGL at 640 x 480 (run under Xvfb):
//  - what one triangle costs the main thread, facing the viewer or away, at three sizes;
//  - loading the art: both pictures, the font's lists, the sixteen models and their lists;
//  - one frame of the menu, the credits and a help page as their drawers make them;
//  - one full frame of play as the in-game screen draws it: backdrop, camera, floor, a board of
//    400 occupied squares, a long beam and the head-up display, finished (glFinish) so the
//    software renderer has done the work. The software renderer fills pixels on threads of its
//    own; beside the wall time each case reports the main thread's CPU time per frame (main_ms),
//    which is what submitting the board costs, and the triangles its squares in view send.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "gl_window.h"
#include "render/overlay.h"
#include "render/textures.h"
#include "render/world_draw.h"
#include "screens/screens.h"
#include "test_beams.h"
#include "tests/test_screens.h"
#include "tests/test_world.h"
#include "world/world.h"

namespace {

GlWindow window;

void releaseArt() {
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

// The in-game screen's drawing of one frame, camera at rest on the middle of the board; the
// frame's logic (trace, step) is the frame benchmark's.
void drawPlayFrame() {
    PlayDrawer& screen = testPlayScreen;
    screen.clearFrame();
    screen.drawBackdrop();
    screen.setCamera(testSession);
    screen.drawFloor();
    screen.drawWorld(testWorld);
    screen.drawBeam(testWorld);
    screen.drawOverlay(testWorld);
    glFinish();
}

double mainThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Triangles the board's squares in view send with the camera that is set (each square's own model
// or its far one, as the drawing picks).
int trianglesInView(const LevelGrid& grid) {
    float toClip[16];
    viewMatrix(toClip);
    int triangles = 0;
    for (int x = 0; x < GRID_SIZE; ++x) {
        for (int y = 0; y < GRID_SIZE; ++y) {
            const Cell& cell = grid.cells[cellIndex(x, y)];
            const Model* shown = squareShownModel(cell, x, y, modelSlots);
            if (shown != nullptr && squareInView(cell, x, y, modelSlots, toClip)) {
                triangles += shown->faceCount;
            }
        }
    }
    return triangles;
}

// Argument board 1: the full board of every kind of object and the beam; 0: the same frame with
// an empty board and no beam (what the backdrop, the floor and the text cost on their own); 2:
// 400 brick walls (12 triangles each) and the beam, what 400 squares cost when their models are
// about as small as they can be. Argument camera 0: the play camera (pitch 60, zoom -35) at rest
// on the middle of the board, which sees a part of it; 1: zoomed out to -110, every square in
// view and small enough on screen to show its far model.
void BM_DrawPlayFrame(benchmark::State& state) {
    resetGameLogic(testWorld, testSession);
    LevelGrid& grid = levelGrid;
    BeamPath& path = beamPath;
    fillBoard(grid);
    zigZagBeam(grid, path, 390);
    if (state.range(0) == 0) {
        for (Cell& c : grid.cells) c = Cell{};
        path.clear();
    }
    if (state.range(0) == 2) {
        for (Cell& c : grid.cells) c.cellType = CELL_BRICK_WALL;
    }
    gameState = GameState{.targetsTotal = 3, .levelNumber = 1, .lives = 5, .elapsedSeconds = 65};
    restCameraOn(testSession, 10, 10);
    cameraPitch = 60.0f;
    cameraYaw = cameraRoll = 0.0f;
    cameraZoom = state.range(1) == 0 ? -35.0f : -110.0f;
    if (!GlWindow::loadGameData()) {
        state.SkipWithError("the game's data does not load");
        return;
    }
    double mainMs = 0;
    for (auto _ : state) {
        const double start = mainThreadMs();
        drawPlayFrame();
        mainMs += mainThreadMs() - start;
    }
    setPlayCamera(testSession, testView);
    state.counters["triangles"] = trianglesInView(grid);
    state.counters["main_ms"] = mainMs / static_cast<double>(state.iterations());
    state.counters["segments"] = path.firstNode != nullptr ? path.nodeCount() - 1 : 0;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    releaseArt();
}
// Under a busy machine single runs scatter: the fastest repetition is reported beside the mean.
BENCHMARK(BM_DrawPlayFrame)
    ->ArgNames({"board", "camera"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

// What one triangle costs the main thread, the figure the board's budgets rest on: 20000
// triangles with a texture coordinate, colour, normal and position each, lit and textured as the
// board's models are, legs of `side` pixels, tiled over the screen and sent in one array. Argument
// facing 1: towards the viewer; 0: away (culled after the vertex stage).
void BM_TriangleCost(benchmark::State& state) {
    const bool front = state.range(0) != 0;
    const float side = static_cast<float>(state.range(1));
    constexpr int count = 20000;
    struct Corner {
        float s, t, colour[4], normal[3], position[3];
    };
    std::vector<Corner> corners;
    const int across = static_cast<int>(600.0f / side), down = static_cast<int>(440.0f / side);
    for (int i = 0; i < count; ++i) {
        const float x = 20.0f + static_cast<float>(i % across) * side;
        const float y = 20.0f + static_cast<float>(i / across % down) * side;
        const float xs[3] = {x, x + side, x}, ys[3] = {y, y, y + side};
        for (int k : {0, front ? 1 : 2, front ? 2 : 1}) {
            corners.push_back({0.5f, 0.5f, {1, 1, 1, 1}, {0, 0, 1}, {xs[k], ys[k], -0.5f}});
        }
    }
    if (!GlWindow::loadGameData()) {
        state.SkipWithError("the game's data does not load");
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, modelSlots[MODEL_BALLOON].textureIds[0]);
    double mainMs = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double start = mainThreadMs();
        glInterleavedArrays(GL_T2F_C4F_N3F_V3F, 0, corners.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        glFinish();
        mainMs += mainThreadMs() - start;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    state.counters["main_ns_per_triangle"] =
        mainMs * 1e6 / static_cast<double>(state.iterations()) / count;
    releaseArt();
    GlWindow::fixedState();
}
BENCHMARK(BM_TriangleCost)
    ->ArgNames({"facing", "side"})
    ->ArgsProduct({{1, 0}, {2, 6, 20}})
    ->Unit(benchmark::kMillisecond);

// One frame of each of the other screens as its drawer makes it: 1 the main menu, 2 the credits,
// 4 the help page with five models (the screen's own values).
void BM_DrawOtherScreen(benchmark::State& state) {
    resetGameLogic(testWorld, testSession);
    gameState.screen = static_cast<int32_t>(state.range(0));
    frameTick = 300;
    if (!GlWindow::loadGameData()) {
        state.SkipWithError("the game's data does not load");
        return;
    }
    ScreenDrawer& screens = testPageScreens;
    for (auto _ : state) {
        if (gameState.screen == SCREEN_MENU) screens.drawMenuScreen(testWorld, testSession);
        if (gameState.screen == SCREEN_CREDITS) screens.drawCreditsScreen();
        if (gameState.screen >= SCREEN_HELP_STORY) screens.drawHelpScreen(testWorld);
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
