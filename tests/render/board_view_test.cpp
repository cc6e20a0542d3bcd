// The board drawn as the game draws it, read back whole and compared byte for byte with a plain
// drawing of every square one by one and of every beam segment in its own line list: leaving out
// the squares outside the view, flushing part-way and sending the beam as one list must not move a
// single pixel, at the game's cameras and for squares just inside and just outside each side of
// the view.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/input_state.h"
#include "gl_window.h"
#include "render/model.h"
#include "render/world_draw.h"
#include "screens/camera.h"
#include "test_beams.h"
#include "tests/test_screens.h"
#include "tests/test_world.h"
#include "world/world.h"

namespace {

GlWindow window;

struct Picture {
    std::vector<uint8_t> colour;
    std::vector<uint32_t> depth;
    bool operator==(const Picture&) const = default;
};

Picture readBack() {
    Picture p;
    p.colour.resize(640 * 480 * 3);
    p.depth.resize(640 * 480);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, p.colour.data());
    glReadPixels(0, 0, 640, 480, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
    return p;
}

// Pixels whose colour differs between two pictures.
int differingPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.colour.size(); i += 3) {
        n += !std::equal(a.colour.begin() + i, a.colour.begin() + i + 3, b.colour.begin() + i);
    }
    return n;
}

// The in-game camera: zoom, the shift its follow offsets make (0, 0 at rest on the middle of
// the board), pitch, yaw, roll.
struct Camera {
    const char* name;
    float zoom, shiftX, shiftY, pitch, yaw, roll;
};

void perspectiveCamera(const Camera& c) {
    cameraZoom = c.zoom;
    cameraFollowX = c.shiftX - 40.0f;
    cameraFollowY = -c.shiftY - 40.0f;
    cameraPitch = c.pitch;
    cameraYaw = c.yaw;
    cameraRoll = c.roll;
    setPlayCamera(testSession, testView);
}

// Straight down through an orthographic box: world x from left to right, world z from -top to
// -bottom, world y from low to high.
struct Box {
    float left, right, bottom, top, low, high;
};

void topDownCamera(const Box& b) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(b.left, b.right, b.bottom, b.top, -b.high, -b.low);
    glRotatef(90, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void clearFrame() {
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Every square, one by one in column-then-row order, the opaque ones before the blended ones.
void drawEverySquare(const LevelGrid& grid) {
    for (const bool blended : {false, true}) {
        for (int x = 0; x < GRID_SIZE; ++x) {
            for (int y = 0; y < GRID_SIZE; ++y) {
                const Cell& cell = grid.cells[cellIndex(x, y)];
                if (cell.cellType != CELL_EMPTY && drawnBlended(cell) == blended) {
                    drawSquare(cell, x, y, modelSlots);
                }
            }
        }
    }
}

// The beam a segment at a time, each in its own line list under its own square's move.
void drawBeamNodeByNode(const BeamPath& path) {
    static const float offsets[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glLineWidth(path.lineWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const BeamNode* node = path.firstNode->nextNode; node != nullptr; node = node->nextNode) {
        glPushMatrix();
        glTranslatef(static_cast<float>(4 * node->column - 40), 0.0f,
                     static_cast<float>(4 * node->row - 40));
        glBegin(GL_LINES);
        glColor4f(path.red, 0.0f, 0.0f, path.alpha);
        if (node->entrySide >= 1 && node->entrySide <= 4) {
            glVertex3f(offsets[node->entrySide - 1][0], 0.0f, offsets[node->entrySide - 1][1]);
        }
        glColor4f(0.6f * path.red, 0.0f, 0.0f, path.alpha);
        if (node->exitSide >= 1 && node->exitSide <= 4) {
            glVertex3f(offsets[node->exitSide - 1][0], 0.0f, offsets[node->exitSide - 1][1]);
        }
        glEnd();
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glLineWidth(0.125f);
}

class BoardView : public ::testing::Test {
  protected:
    static inline LevelGrid grid;
    static inline BeamPath path{&grid};

    static void SetUpTestSuite() {
        ASSERT_TRUE(window.open()) << SDL_GetError();
        ASSERT_TRUE(GlWindow::loadGameData());
    }
    static void TearDownTestSuite() {
        path.clear();
        window.closeWithGameData();
    }
    void SetUp() override {
        if (window.context == nullptr) GTEST_SKIP() << "no OpenGL window";
        GlWindow::fixedState();
        for (Cell& c : grid.cells) c = Cell{};
    }

    // Every square occupied by a mix of every kind, heated, turned, bobbing, sliding and blowing
    // up by its index.
    static void fillBoard() {
        const int32_t types[] = {CELL_BRICK_WALL,     CELL_METAL_BOX,    CELL_METAL_BALL,
                                 CELL_CRUMBLING_WALL, CELL_WOODEN_CRATE, CELL_FIXED_METAL_BOX,
                                 CELL_EXPLOSION,      CELL_POWDER_KEG,   CELL_BALLOON,
                                 CELL_BULLDOZER,      CELL_TURRET,       42};
        for (int i = 0; i < CELL_COUNT; ++i) {
            Cell& c = grid.cells[i];
            c.cellType = types[i % 12];
            c.enduranceMax = 100;
            c.endurance = i % 100;
            c.animA = static_cast<float>(i * 7 % 360);
            c.animB = c.cellType == CELL_EXPLOSION ? static_cast<float>(i % 6)
                                                   : static_cast<float>(i % 360);
            if (c.cellType == CELL_BALLOON) c.animB = static_cast<float>(i % 5) * 0.3f;
            c.param = i % 8;
            c.param2 = 1 + i % 4;
            c.slideX = static_cast<float>(i % 5 - 2) * 0.5f;
            c.slideY = static_cast<float>(i % 3 - 1) * 0.7f;
        }
    }

    // The long beam, with a few nodes whose sides name no edge.
    static void zigZagBeam() {
        ::zigZagBeam(grid, path, 200, 37);
        path.red = 0.7975f;
        path.alpha = 0.93f;
        path.lineWidth = 4.0f;
    }

    // The floor and the board, then the beam over them.
    struct Frame {
        Picture board, beam;
    };
    static Frame gameDrawing() {
        Frame f;
        clearFrame();
        drawFloor();
        drawWorld(grid);
        f.board = readBack();
        if (path.firstNode != nullptr) drawBeam(path);
        f.beam = readBack();
        return f;
    }
    static Frame plainDrawing() {
        Frame f;
        clearFrame();
        drawFloor();
        glPushMatrix();
        drawEverySquare(grid);
        glPopMatrix();
        f.board = readBack();
        if (path.firstNode != nullptr) drawBeamNodeByNode(path);
        f.beam = readBack();
        return f;
    }
    // Colour and depth of the board the same to the byte; the beam's colour too. (The beam's
    // depth may round differently in its last bits, placed by its own coordinates instead of by
    // the square's move: only the overlay is drawn after it, far in front.)
    static void expectSameFrame(const Frame& game, const Frame& plain) {
        EXPECT_TRUE(game.board == plain.board)
            << differingPixels(game.board, plain.board) << " board pixels differ in colour";
        EXPECT_EQ(differingPixels(game.beam, plain.beam), 0) << "beam pixels differ in colour";
    }

    static int squaresInView() {
        float toClip[16];
        viewMatrix(toClip);
        int n = 0;
        for (int x = 0; x < GRID_SIZE; ++x) {
            for (int y = 0; y < GRID_SIZE; ++y) {
                const Cell& cell = grid.cells[cellIndex(x, y)];
                n += cell.cellType != CELL_EMPTY && squareInView(cell, x, y, modelSlots, toClip);
            }
        }
        return n;
    }
};

TEST_F(BoardView, FullBoardAndBeamAreByteEqualToThePlainDrawingAtEveryCamera) {
    struct Case {
        Camera camera;
        bool wholeBoard;  // every square with a model in view
    };
    const Case cases[] = {
        {{"default", -35, 0, 0, 60, 0, 0}, false},
        {{"zoomed out to the whole board", -110, 0, 0, 60, 0, 0}, true},
        {{"corner close-up", -12, 36, -36, 60, 0, 0}, false},
        {{"yaw 90", -35, 0, 0, 60, 90, 0}, false},
        {{"rolled", -35, 8, 4, 60, 0, 35}, false},
        {{"low pitch", -20, 0, 10, 8, 20, 0}, false},
        {{"from below", -35, 0, 0, -50, 200, 10}, false},
    };
    fillBoard();
    zigZagBeam();
    const int modelled = CELL_COUNT - CELL_COUNT / 12;  // type 42 has no model
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera.name);
        perspectiveCamera(c.camera);
        const int inView = squaresInView();
        if (c.wholeBoard) {
            EXPECT_EQ(inView, modelled);
        } else {
            EXPECT_GT(inView, 0);
            EXPECT_LT(inView, modelled) << "some squares lie outside this view";
        }
        expectSameFrame(gameDrawing(), plainDrawing());
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(BoardView, WhatStandsBehindAGlassObjectShowsThroughIt) {
    // Turned by 90 degrees the camera looks along +x: square (9, 10) stands in front of (10, 10)
    // and comes first in column order. Where both show, the picture is the object behind plus
    // what the glass adds on its own.
    struct Case {
        const char* what;
        int32_t glass, behind;
    };
    const Case cases[] = {
        {"metal box before a crate", CELL_METAL_BOX, CELL_WOODEN_CRATE},
        {"metal ball before a keg", CELL_METAL_BALL, CELL_POWDER_KEG},
        {"explosion before a turret", CELL_EXPLOSION, CELL_TURRET},
    };
    perspectiveCamera({"along +x", -25, 0, 0, 30, 90, 0});
    auto draw = [](int32_t front, int32_t back) {
        for (Cell& c : grid.cells) c = Cell{};
        grid.cells[cellIndex(9, 10)].cellType = front;
        grid.cells[cellIndex(9, 10)].animB = 4;  // an explosion's size
        grid.cells[cellIndex(10, 10)].cellType = back;
        clearFrame();
        drawWorld(grid);
        return readBack();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture nothing = draw(CELL_EMPTY, CELL_EMPTY);
        const Picture glass = draw(c.glass, CELL_EMPTY);
        const Picture behind = draw(CELL_EMPTY, c.behind);
        const Picture both = draw(c.glass, c.behind);
        int overlap = 0, wrong = 0;
        for (size_t i = 0; i < both.colour.size(); i += 3) {
            bool glassShows = false, behindShows = false, saturated = false;
            for (size_t k = i; k < i + 3; ++k) {
                glassShows |= glass.colour[k] != nothing.colour[k];
                behindShows |= behind.colour[k] != nothing.colour[k];
                saturated |= glass.colour[k] == 255;
            }
            if (!glassShows || !behindShows || saturated) continue;
            ++overlap;
            for (size_t k = i; k < i + 3; ++k) {
                const int want =
                    std::min(255, behind.colour[k] + glass.colour[k] - nothing.colour[k]);
                if (std::abs(both.colour[k] - want) > 2) {
                    ++wrong;
                    break;
                }
            }
        }
        EXPECT_GT(overlap, 200) << "the glass covers part of what stands behind it";
        EXPECT_EQ(wrong, 0) << "of " << overlap << " pixels under the glass";
    }
}

// Squares that show their far model, and squares in view whose object has one.
struct FarCount {
    int far = 0, eligible = 0;
};
FarCount farSquares(const LevelGrid& grid) {
    float toClip[16];
    viewMatrix(toClip);
    FarCount n;
    for (int x = 0; x < GRID_SIZE; ++x) {
        for (int y = 0; y < GRID_SIZE; ++y) {
            const Cell& cell = grid.cells[cellIndex(x, y)];
            const int slot = squareModelSlot(cell);
            if (slot < 0 || !farModelSlots[slot].bounded) continue;
            if (!squareInView(cell, x, y, modelSlots, toClip)) continue;
            ++n.eligible;
            n.far += squareShownModel(cell, x, y, modelSlots) == &farModelSlots[slot];
        }
    }
    return n;
}

TEST_F(BoardView, SquaresSmallOnScreenShowTheirFarModels) {
    for (int slot : {MODEL_TURRET, MODEL_BULLDOZER, MODEL_BALLOON, MODEL_METAL_BALL}) {
        EXPECT_TRUE(farModelSlots[slot].bounded) << farModelFileName(slot) << " did not load";
        EXPECT_LT(farModelSlots[slot].faceCount, modelSlots[slot].faceCount);
    }
    struct Case {
        Camera camera;
        enum { NONE, SOME, ALL } far;
    };
    const Case cases[] = {
        {{"play camera", -35, 0, 0, 60, 0, 0}, Case::NONE},
        {{"corner close-up", -12, 36, -36, 60, 0, 0}, Case::NONE},
        {{"half way out", -60, 0, 0, 60, 0, 0}, Case::SOME},
        {{"whole board", -110, 0, 0, 60, 0, 0}, Case::ALL},
        {{"whole board, rolled and turned", -110, 0, 0, 60, 45, 20}, Case::ALL},
    };
    fillBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera.name);
        perspectiveCamera(c.camera);
        const FarCount n = farSquares(grid);
        ASSERT_GT(n.eligible, 0);
        if (c.far == Case::NONE) {
            EXPECT_EQ(n.far, 0);
        }
        if (c.far == Case::ALL) {
            EXPECT_EQ(n.far, n.eligible);
        }
        if (c.far == Case::SOME) {
            EXPECT_GT(n.far, 0);
            EXPECT_LT(n.far, n.eligible);
        }
    }
    // The far models reach the screen; without them (a far slot with nothing to draw is never
    // shown) the same squares show their own models.
    perspectiveCamera(cases[4].camera);
    const Picture withFar = gameDrawing().board;
    bool wasBounded[MODEL_SLOT_COUNT];
    for (int slot = 0; slot < MODEL_SLOT_COUNT; ++slot) {
        wasBounded[slot] = farModelSlots[slot].bounded;
        farModelSlots[slot].bounded = false;
    }
    EXPECT_EQ(farSquares(grid).far, 0);
    const Picture without = gameDrawing().board;
    expectSameFrame(gameDrawing(), plainDrawing());
    for (int slot = 0; slot < MODEL_SLOT_COUNT; ++slot)
        farModelSlots[slot].bounded = wasBounded[slot];
    EXPECT_GT(differingPixels(withFar, without), 0);
}

TEST_F(BoardView, FarModelsThatAreMissingOrBrokenAreLeftOut) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("glimmer_far_" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    fs::copy_file(fs::path(GLIMMER_BUILD_DIR) / farModelFileName(MODEL_BALLOON),
                  dir / farModelFileName(MODEL_BALLOON));
    std::ofstream(dir / farModelFileName(MODEL_TURRET)) << "not a model";
    fs::create_symlink("/dev/zero", dir / farModelFileName(MODEL_BULLDOZER));
    ASSERT_EQ(mkfifo((dir / farModelFileName(MODEL_POWDER_KEG)).c_str(), 0600), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const int loaded = loadFarModelSlots();
    ASSERT_EQ(chdir(GLIMMER_BUILD_DIR), 0);
    fs::remove_all(dir);
    EXPECT_EQ(loaded, 1);
    for (int slot = 0; slot < MODEL_SLOT_COUNT; ++slot) {
        EXPECT_EQ(farModelSlots[slot].bounded, slot == MODEL_BALLOON) << "slot " << slot;
    }
    // A square whose far model is missing shows its own model however small it is.
    perspectiveCamera({"whole board", -110, 0, 0, 60, 0, 0});
    Cell turret{};
    turret.cellType = CELL_TURRET;
    EXPECT_EQ(squareShownModel(turret, 3, 3, modelSlots), &modelSlots[MODEL_TURRET]);
    Cell balloon{};
    balloon.cellType = CELL_BALLOON;
    EXPECT_EQ(squareShownModel(balloon, 3, 3, modelSlots), &farModelSlots[MODEL_BALLOON]);
    // Another model table than the game's own has no far models.
    static Model otherTable[MODEL_SLOT_COUNT];
    EXPECT_EQ(squareShownModel(balloon, 3, 3, otherTable), &otherTable[MODEL_BALLOON]);
    EXPECT_GT(loadFarModelSlots(), 1);
}

// The model's extent along one world axis, read from its vertices.
void extent(const Model& m, int axis, float& low, float& high) {
    low = 1e9f;
    high = -1e9f;
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        low = std::min(low, m.vertices[3 * i + axis]);
        high = std::max(high, m.vertices[3 * i + axis]);
    }
}

TEST_F(BoardView, SquaresJustInsideAndJustOutsideEachSideOfTheView) {
    // Square (10, 10) is centred on the world's origin. A brick wall slides along x or z, a
    // balloon bobs along y, until its model stops 0.05 short of a side of the box or reaches 0.05
    // over it.
    const Box box = {-6, 7, -5, 8, -1.5f, 2.5f};  // world z from -8 to 5
    float wallLow[3], wallHigh[3], balloonLow, balloonHigh;
    for (int axis = 0; axis < 3; ++axis) {
        extent(modelSlots[MODEL_BRICK_WALL], axis, wallLow[axis], wallHigh[axis]);
    }
    extent(modelSlots[MODEL_BALLOON], 1, balloonLow, balloonHigh);
    struct Case {
        const char* side;
        int axis;     // 0 slides along x, 2 along z, 1 bobs a balloon along y
        float plane;  // the side's world coordinate
        bool upper;   // the side bounds the larger coordinates (right, near, above)
    };
    const Case cases[] = {
        {"left", 0, box.left, false},     {"right", 0, box.right, true},
        {"far edge", 2, -box.top, false}, {"near edge", 2, -box.bottom, true},
        {"below", 1, box.low, false},     {"above", 1, box.high, true},
    };
    for (const Case& c : cases) {
        for (const float over : {-0.05f, 0.05f}) {
            SCOPED_TRACE(::testing::Message()
                         << c.side << (over > 0 ? " just inside" : " just outside"));
            for (Cell& cell : grid.cells) cell = Cell{};
            Cell& cell = grid.cells[cellIndex(10, 10)];
            if (c.axis == 1) {
                cell.cellType = CELL_BALLOON;
                cell.param = 2;
                // Scaled by 1.5 around the bob height.
                cell.animB = c.upper ? c.plane - over - 1.5f * balloonLow
                                     : c.plane + over - 1.5f * balloonHigh;
            } else {
                cell.cellType = CELL_BRICK_WALL;
                float& slide = c.axis == 0 ? cell.slideX : cell.slideY;
                slide =
                    c.upper ? c.plane - over - wallLow[c.axis] : c.plane + over - wallHigh[c.axis];
            }
            topDownCamera(box);
            EXPECT_EQ(squaresInView(), over > 0 ? 1 : 0);
            expectSameFrame(gameDrawing(), plainDrawing());
        }
    }
}

}  // namespace
