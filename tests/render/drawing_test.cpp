// Drawing in a real window (Xvfb, Mesa's software renderer), read back at pixels the rules
// determine: where text glyphs land, how a panel darkens, where a square's model goes and how it
// is tinted, where the beam's segments run and in what colour, and the state every operation
// leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_window.h"
#include "render/model.h"
#include "render/overlay.h"
#include "render/text.h"
#include "render/textures.h"
#include "render/world_draw.h"
#include "tests/test_world.h"
#include "tools/art/mesh.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

GlWindow window;

void expectNear(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

// Lighting, blending and depth test as every drawing operation must leave them.
void expectSceneState() {
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

std::array<GLfloat, 16> matrix(GLenum which) {
    std::array<GLfloat, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

class Drawing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(window.open()) << SDL_GetError();
        ASSERT_TRUE(GlWindow::loadGameData());
    }
    static void TearDownTestSuite() { window.closeWithGameData(); }
    void SetUp() override {
        if (window.context == nullptr) GTEST_SKIP() << "no OpenGL window";
        GlWindow::fixedState();
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

// ------------------------------------------------------------------------------------------
// Text, printed with the solid font sheet (gl_window.h): which glyph landed where and exactly
// how far it reaches.

class Text : public Drawing {
  protected:
    uint32_t gameFont = 0;
    void SetUp() override {
        Drawing::SetUp();
        gameFont = fontTexture;
        fontTexture = solidFont();
    }
    void TearDown() override { fontTexture = gameFont; }
};

TEST_F(Text, GlyphsLandAtTheirCellsAndReachExactlyTheirWidth) {
    struct Case {
        const char* text;
        int x, y;
        float scale;
        int right;  // first column past the text
        int top;    // first row above it
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 100, 100, 0.5f, 260, 116},  // ten glyphs at 0.5: 160 wide
        {"Z", 608, 300, 1.0f, 640, 332},           // the last glyph reaches the right edge
        {"V1.0", 588, 0, 0.4f, 639, 13},           // 4 x 12.8 = 51.2 wide
        {"ab", 20, 200, 2.0f, 148, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        drawText(c.x, c.y, c.text, c.scale);
        const float advance = 32.0f * c.scale;
        const int n = static_cast<int>(std::string(c.text).size());
        for (int i = 0; i < n; ++i) {
            const int cx = c.x + static_cast<int>(advance * (static_cast<float>(i) + 0.5f));
            const int cy = c.y + static_cast<int>(advance * 0.5f);
            const int g = glyphIndex[static_cast<unsigned char>(c.text[i])];
            EXPECT_EQ(pixel(cx, cy).r, glyphGrey(g)) << "glyph " << i;
        }
        EXPECT_GT(pixel(c.x, c.y).r, 0) << "lower left corner";
        EXPECT_GT(pixel(c.right - 1, c.top - 1).r, 0) << "upper right corner";
        if (c.right < 640) {
            EXPECT_EQ(pixel(c.right, c.y + 1).r, 0) << "past the end";
        }
        EXPECT_EQ(pixel(c.x, c.top).r, 0) << "above";
        if (c.x > 0) {
            EXPECT_EQ(pixel(c.x - 1, c.y + 1).r, 0) << "before the start";
        }
    }
}

TEST_F(Text, SmallLettersPrintAsCapitalsInTheCurrentColour) {
    glColor4f(0, 1, 0, 1);
    drawText(0, 0, "hello", 1.0f);
    drawText(0, 100, "HELLO", 1.0f);
    for (int i = 0; i < 5; ++i) {
        const Rgb small = pixel(16 + 32 * i, 16), capital = pixel(16 + 32 * i, 116);
        EXPECT_EQ(small.g, capital.g);
        EXPECT_GT(small.g, 0);
        EXPECT_EQ(small.r, 0);
        EXPECT_EQ(small.b, 0);
    }
}

TEST_F(Text, LeavesTheSceneStateEvenForAnEmptyText) {
    for (const char* text : {"", "SOME TEXT"}) {
        SCOPED_TRACE(text);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ONE, GL_ZERO);
        const auto projection = matrix(GL_PROJECTION_MATRIX);
        drawText(10, 10, text, 0.5f);
        expectSceneState();
        GLint source = 0, destination = 0, bound = 0, mode = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_EQ(destination, GL_ONE);
        EXPECT_EQ(static_cast<uint32_t>(bound), fontTexture);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    }
}

TEST_F(Drawing, GameFontPrintsInkInsideEachGlyphCell) {
    glColor4f(1, 1, 1, 1);
    drawText(0, 0, "W", 1.0f);
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (pixel(x, y).r > 128) {
                ++ink;
                EXPECT_LT(x, 32);
                EXPECT_LT(y, 32);
            }
        }
    }
    EXPECT_GT(ink, 100) << "a bold W covers a good part of its cell";
}

// ------------------------------------------------------------------------------------------
// Backdrop, panels and the emblem.

// The scene light as start-up places it: 20 units above the eye.
void placeLightAtEye() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat position[] = {0.0f, 20.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
}

TEST_F(Drawing, PanelHalvesTheBrightnessUnderIt) {
    glClearColor(0.8f, 0.6f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0.3f, 0.6f, 0.9f, 0.7f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(0.25f, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(10, 0, 0, 1);
    const auto projection = matrix(GL_PROJECTION_MATRIX);
    const auto modelView = matrix(GL_MODELVIEW_MATRIX);

    drawPanel(100, 100, 200, 50);
    drawPanel(250, 120, 100, 100);  // overlaps the first
    drawPanel(400, 400, 0, 50);     // no width: nothing
    // 0.8 -> 0.4 + 0.005, twice -> 0.2 + 0.0075.
    expectNear(pixel(150, 125), {103, 78, 52}, 2, "under one panel");
    expectNear(pixel(275, 130), {53, 40, 27}, 2, "under both");
    expectNear(pixel(50, 50), {204, 153, 102}, 1, "beside them");
    expectNear(pixel(400, 420), {204, 153, 102}, 1, "under the empty panel");
    expectNear(pixel(299, 105), {103, 78, 52}, 2, "last pixel inside");
    expectNear(pixel(300, 105), {204, 153, 102}, 1, "first pixel past the right edge");
    // 200 wide but only 50 high: rows 100 to 149.
    expectNear(pixel(150, 100), {103, 78, 52}, 2, "lowest row inside");
    expectNear(pixel(150, 99), {204, 153, 102}, 1, "first row below the bottom edge");
    expectNear(pixel(150, 149), {103, 78, 52}, 2, "highest row inside");
    expectNear(pixel(150, 150), {204, 153, 102}, 1, "first row above the top edge");
    expectNear(pixel(150, 260), {204, 153, 102}, 1, "as far above as the panel is wide");

    expectSceneState();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.3f);
    EXPECT_FLOAT_EQ(colour[3], 0.7f);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelView);
    GLint destination = 0, bound = -1;
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(destination, GL_SRC_ALPHA);
    EXPECT_EQ(bound, 0);
}

TEST_F(Drawing, BackdropFillsTheScreenBehindEverythingLitFromAbove) {
    // A plain white picture shows the lighting alone.
    const uint32_t picture = backgroundTexture;
    GLuint white = plainTexture(255);
    backgroundTexture = white;
    placeLightAtEye();
    drawBackdrop();
    backgroundTexture = picture;
    glDeleteTextures(1, &white);
    // The scene light sits 20 units above the eye: the lower left of the far plane faces it,
    // the upper right gets it at a slant.
    const Rgb lowerLeft = pixel(2, 2), upperRight = pixel(637, 477);
    EXPECT_GT(lowerLeft.r, 240);
    EXPECT_LT(upperRight.r, lowerLeft.r - 40);
    EXPECT_GT(upperRight.r, 100);
    EXPECT_EQ(upperRight.r, upperRight.b) << "white light on a white picture";
    // It lies on the far plane: anything drawn later in the overlay's depth range covers it.
    GLfloat depth = 0;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_GT(depth, 0.99f);
    expectSceneState();
}

TEST_F(Drawing, EmblemAddsItsPictureAroundItsOriginAndRestoresTheState) {
    gameState.spinAngle = 7.85f;
    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    glDisable(GL_CULL_FACE);
    drawEmblem(testWorld, 320, 240, 100);
    const Rgb centre = pixel(320, 240);
    EXPECT_GT(centre.r + centre.g + centre.b, 60) << "the emblem shows at its origin";
    expectNear(pixel(320, 240 + 80), {0, 0, 0}, 0, "beyond its rim (0.6 x 100)");
    expectNear(pixel(20, 20), {0, 0, 0}, 0, "far away");
    // Standing up facing the viewer: its ring reaches as far up as sideways.
    const Rgb up = pixel(320, 240 + 55), side = pixel(320 + 55, 240);
    EXPECT_GT(up.r + up.g, 60);
    EXPECT_GT(side.r + side.g, 60);

    expectSceneState();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.4f);
    EXPECT_FLOAT_EQ(colour[3], 0.8f);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ONE);
}

// ------------------------------------------------------------------------------------------
// The board, seen straight from above through an orthographic camera on the projection matrix:
// world (x, z) lands at pixel ((x + 42) * 8, (18 - z) * 8).

int px(float x) {
    return static_cast<int>(std::lround((x + 42.0f) * 8.0f));
}
int py(float z) {
    return static_cast<int>(std::lround((18.0f - z) * 8.0f));
}

void topDownCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-42, 38, -18, 42, -100, 100);
    glRotatef(90, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Lit surfaces show exactly their material colour: no diffuse, full ambient.
    const GLfloat none[] = {0, 0, 0, 1}, full[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT1, GL_AMBIENT, full);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, none);
}

// A white 1 x 1 marker one unit along +x of the model's origin, lying flat and facing up,
// without texture: its place on screen shows how the model was moved and turned.
void writeMarker(const std::string& path) {
    art::Mesh m;
    m.panel({1, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {});
    m.textures.clear();
    ASSERT_TRUE(m.write(path));
}

class Board : public Drawing {
  protected:
    static inline Model markers[MODEL_SLOT_COUNT];
    static inline LevelGrid grid;
    static void SetUpTestSuite() {
        Drawing::SetUpTestSuite();
        const std::string path =
            (fs::temp_directory_path() / ("glimmer_marker_" + std::to_string(getpid()) + ".3DOBJ"))
                .string();
        writeMarker(path);
        for (Model& m : markers) {
            ASSERT_EQ(m.loadModel(path.c_str()), MODEL_LOADED);
            m.buildModelList();
        }
        fs::remove(path);
    }
    static void TearDownTestSuite() {
        for (Model& m : markers) {
            m.releaseGl();
            m.releaseArrays();
        }
        Drawing::TearDownTestSuite();
    }
    void SetUp() override {
        Drawing::SetUp();
        for (Cell& c : grid.cells) c = Cell{};
        topDownCamera();
    }
};

TEST_F(Board, EachSquareShowsItsModelMovedTurnedAndTinted) {
    struct Case {
        const char* what;
        Cell cell;
        float markerX, markerZ;  // where the marker lands, relative to the square's centre
        Rgb colour;
    };
    auto cell = [](int32_t type, int32_t enduranceMax, int32_t endurance) {
        Cell c;
        c.cellType = type;
        c.enduranceMax = enduranceMax;
        c.endurance = endurance;
        return c;
    };
    auto with = [](Cell c, auto change) {
        change(c);
        return c;
    };
    const Case cases[] = {
        {"brick wall half heated", cell(CELL_BRICK_WALL, 100, 50), 1, 0, {255, 128, 128}},
        {"crate without capacity", cell(CELL_WOODEN_CRATE, 0, 0), 1, 0, {255, 255, 255}},
        {"fixed box burnt through", cell(CELL_FIXED_METAL_BOX, 100, -5), 1, 0, {255, 0, 0}},
        {"crumbling wall over full", cell(CELL_CRUMBLING_WALL, 100, 150), 1, 0, {255, 255, 255}},
        {"metal box at 0.8", cell(CELL_METAL_BOX, 100, 100), 1, 0, {204, 204, 204}},
        {"metal ball at 0.8", cell(CELL_METAL_BALL, 100, 25), 1, 0, {204, 51, 51}},
        {"keg turned 90",
         with(cell(CELL_POWDER_KEG, 0, 0), [](Cell& c) { c.animA = 90; }),
         0,
         -1,
         {255, 255, 255}},
        {"bulldozer heading 180",
         with(cell(CELL_BULLDOZER, 0, 0),
              [](Cell& c) {
                  c.animB = 180;
                  c.animA = 90;
              }),
         -1,
         0,
         {255, 255, 255}},
        {"green balloon",
         with(cell(CELL_BALLOON, 100, 10), [](Cell& c) { c.param = 1; }),
         1.5f,
         0,
         {51, 204, 51}},
        {"balloon turned by its bob phase",
         with(cell(CELL_BALLOON, 0, 0),
              [](Cell& c) {
                  c.param = 3;
                  c.animA = 270;
              }),
         0,
         1.5f,
         {255, 51, 204}},
        {"balloon colour 7 keeps the heat tint",
         with(cell(CELL_BALLOON, 100, 50), [](Cell& c) { c.param = 7; }),
         1.5f,
         0,
         {255, 128, 128}},
        {"turret 1-4",
         with(cell(CELL_TURRET, 0, 0),
              [](Cell& c) {
                  c.param = 1;
                  c.param2 = 4;
              }),
         0,
         1,
         {255, 255, 255}},
        {"turret 2-3",
         with(cell(CELL_TURRET, 0, 0),
              [](Cell& c) {
                  c.param = 2;
                  c.param2 = 3;
              }),
         0,
         -1,
         {255, 255, 255}},
        {"turret 1-2",
         with(cell(CELL_TURRET, 0, 0),
              [](Cell& c) {
                  c.param = 1;
                  c.param2 = 2;
              }),
         -1,
         0,
         {255, 255, 255}},
        {"turret 4-3",
         with(cell(CELL_TURRET, 0, 0),
              [](Cell& c) {
                  c.param = 4;
                  c.param2 = 3;
              }),
         1,
         0,
         {255, 255, 255}},
        {"turret 1-3 is not in the table",
         with(cell(CELL_TURRET, 0, 0),
              [](Cell& c) {
                  c.param = 1;
                  c.param2 = 3;
              }),
         0,
         1,
         {255, 255, 255}},
        {"explosion at size 4",
         with(cell(CELL_EXPLOSION, 0, 0), [](Cell& c) { c.animB = 4; }),
         2,
         0,
         {204, 41, 41}},
        {"crate sliding",
         with(cell(CELL_WOODEN_CRATE, 0, 0),
              [](Cell& c) {
                  c.slideX = 1.0f;
                  c.slideY = -1.5f;
              }),
         2,
         -1.5f,
         {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (Cell& square : grid.cells) square = Cell{};
        grid.cells[cellIndex(5, 7)] = c.cell;
        const float cx = 4 * 5 - 40, cz = 4 * 7 - 40;
        drawWorld(grid, markers);
        expectNear(pixel(px(cx + c.markerX), py(cz + c.markerZ)), c.colour, 3, "marker");
        // Where an unturned, unmoved marker would be, nothing shows unless it is the same place.
        if (std::fabs(c.markerX - 1) + std::fabs(c.markerZ) > 1.2f) {
            expectNear(pixel(px(cx + 1), py(cz)), {0, 0, 0}, 0, "unturned place");
        }
        expectSceneState();
    }
}

TEST_F(Board, EmptyAndUnknownSquaresDrawNothingAndLeaveTheMatrices) {
    grid.cells[cellIndex(3, 3)].cellType = 42;  // a type without a model
    grid.cells[cellIndex(3, 3)].enduranceMax = 10;
    const auto modelView = matrix(GL_MODELVIEW_MATRIX);
    drawWorld(grid, markers);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelView);
    for (int x = 0; x < 640; x += 7) {
        for (int y = 0; y < 480; y += 7) ASSERT_EQ(pixel(x, y).r, 0) << x << "," << y;
    }
    expectSceneState();
}

TEST_F(Board, BeamSegmentsRunBetweenEdgeMiddlesInThePulseColour) {
    static BeamPath path(&grid);
    Cell& turret = grid.cells[cellIndex(5, 5)];
    turret.cellType = CELL_TURRET;
    turret.param = 3;
    turret.param2 = 2;
    path.startBeam();
    path.resetBeam();
    ASSERT_EQ(path.appendBeamNode(5, 6, 4, 1), 1);  // diagonal: cuts the corner
    ASSERT_EQ(path.appendBeamNode(6, 6, 3, 1), 1);  // straight across
    ASSERT_EQ(path.appendBeamNode(7, 6, 0, 2), 1);  // no entry side: a single point, no line
    grid.cells[cellIndex(5, 5)] = Cell{};           // only the beam on screen

    struct Case {
        float red, alpha;
        int full;  // expected red at the entry end, 255 for a full-strength beam
    };
    const Case cases[] = {{1.0f, 1.0f, 255}, {1.2025f, 1.0f, 255}, {0.5f, 0.5f, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "red " << c.red << ", alpha " << c.alpha);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        path.red = c.red;
        path.alpha = c.alpha;
        path.lineWidth = 4.0f;
        drawBeam(path);
        // Square (5, 6): from the middle of its -z edge to the middle of its +x edge.
        const float x0 = -20, z0 = -16 - 2, x1 = -20 + 2, z1 = -16;
        const Rgb entry = pixel(px(x0 + 0.25f), py(z0 + 0.25f));
        const Rgb middle = pixel(px((x0 + x1) / 2), py((z0 + z1) / 2));
        const Rgb exit = pixel(px(x1 - 0.25f), py(z1 - 0.25f));
        EXPECT_NEAR(entry.r, c.full * 0.95, 14);
        EXPECT_NEAR(middle.r, c.full * 0.8, 14);
        EXPECT_GT(entry.r, exit.r) << "shaded toward 60 percent at the exit";
        EXPECT_EQ(middle.g, 0);
        EXPECT_EQ(middle.b, 0);
        expectNear(pixel(px(-20), py(-16)), {0, 0, 0}, 0, "the diagonal cuts the corner");
        // Square (6, 6): straight across from its -x edge to its +x edge.
        EXPECT_NEAR(pixel(px(-16), py(-16)).r, c.full * 0.8, 14);
        // The turret's own square and the node without an entry side stay dark.
        expectNear(pixel(px(-21), py(-19)), {0, 0, 0}, 0, "turret square");
        expectNear(pixel(px(-12), py(-16 + 1)), {0, 0, 0}, 0, "single-point node");
        expectSceneState();
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_LE(width, 1.0f);
    }
    path.clear();
}

// ------------------------------------------------------------------------------------------
// Model lists.

class ModelLists : public Drawing {
  protected:
    std::string path =
        (fs::temp_directory_path() / ("glimmer_list_" + std::to_string(getpid()) + ".3DOBJ"))
            .string();
    void TearDown() override { fs::remove(path); }

    // A 2 x 2 quad facing up with texture coordinates across it and the given textures, one per
    // triangle when two are given.
    void writeQuad(int textures, art::Colour left, art::Colour right) {
        art::Mesh m;
        art::Picture picture(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) picture.at(x, y) = x < 2 ? left : right;
        }
        for (int t = 0; t < textures; ++t) m.addTexture(picture);
        m.panel({0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1, 1});
        if (textures == 2) m.faces[1].texture = 1;
        ASSERT_TRUE(m.write(path));
    }
};

TEST_F(ModelLists, CornersTakeTextureCoordinatesByVertexAndListsBindTheirTextures) {
    writeQuad(2, {1, 0, 0}, {0, 0, 1});
    Model quad;
    ASSERT_EQ(quad.loadModel(path.c_str()), MODEL_LOADED);
    quad.buildModelList();
    writeQuad(1, {0, 1, 0}, {0, 1, 0});
    Model other;
    ASSERT_EQ(other.loadModel(path.c_str()), MODEL_LOADED);
    other.buildModelList();

    topDownCamera();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    quad.drawModel();
    // Both triangles share the corners on the diagonal and take s from the vertex: the left of
    // the quad is red and the right blue in either triangle.
    expectNear(pixel(px(-0.5f), py(0.5f)), {255, 0, 0}, 2, "left, lower triangle");
    expectNear(pixel(px(-0.5f), py(-0.7f)), {255, 0, 0}, 2, "left, upper triangle");
    expectNear(pixel(px(0.5f), py(0.7f)), {0, 0, 255}, 2, "right, lower triangle");
    expectNear(pixel(px(0.5f), py(-0.5f)), {0, 0, 255}, 2, "right, upper triangle");

    // The bind happens when a list is called: A then B leaves B's texture bound.
    GLint bound = 0;
    quad.drawModel();
    other.drawModel();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), other.textureIds[0]);
    quad.drawModel();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), quad.textureIds[1]);
    glEnable(GL_LIGHTING);
    quad.releaseGl();
    other.releaseGl();
    EXPECT_FALSE(glIsTexture(quad.textureIds[0]));
}

TEST_F(ModelLists, UntexturedAndEmptyModels) {
    writeQuad(0, {}, {});
    Model plain;
    ASSERT_EQ(plain.loadModel(path.c_str()), MODEL_LOADED);
    EXPECT_EQ(plain.textureCount, 0);
    plain.buildModelList();
    EXPECT_NE(plain.displayList, 0u);
    glBindTexture(GL_TEXTURE_2D, modelSlots[MODEL_FLOOR].textureIds[0]);
    plain.drawModel();
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "a model without textures draws untextured";

    art::Mesh nothing;
    ASSERT_TRUE(nothing.write(path));
    Model empty;
    ASSERT_EQ(empty.loadModel(path.c_str()), MODEL_LOADED);
    empty.buildModelList();
    topDownCamera();
    empty.drawModel();
    expectNear(pixel(320, 240), {0, 0, 0}, 0, "an empty list draws nothing");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    plain.releaseGl();
    empty.releaseGl();
}

// ------------------------------------------------------------------------------------------
// The two pictures.

class Pictures : public Drawing {
  protected:
    fs::path dir = fs::temp_directory_path() / ("glimmer_pictures_" + std::to_string(getpid()));
    void SetUp() override {
        Drawing::SetUp();
        fs::create_directories(dir / "data");
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(GLIMMER_BUILD_DIR), 0);
        fs::remove_all(dir);
    }
};

TEST_F(Pictures, EitherPictureMissingLoadsNothing) {
    art::Picture(8, 8, {1, 1, 1}).writeBmp("data/font.bmp");
    const uint32_t font = fontTexture, background = backgroundTexture;
    EXPECT_EQ(loadTextures(), 0);
    EXPECT_EQ(fontTexture, font);
    EXPECT_EQ(backgroundTexture, background);
    fs::remove("data/font.bmp");
    art::Picture(8, 8, {1, 1, 1}).writeBmp("data/background.bmp");
    EXPECT_EQ(loadTextures(), 0);
    EXPECT_EQ(fontTexture, font);
}

TEST_F(Pictures, PicturesOfAnyWidthUploadRowByRow) {
    // Rows of 5 pixels are 15 bytes: not what OpenGL's 4-byte row alignment expects.
    art::Picture odd(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) odd.at(x, y) = {art::fl(x) * 0.2f, art::fl(y) * 0.4f, 0.5f};
    }
    odd.writeBmp("data/font.bmp");
    odd.writeBmp("data/background.bmp");
    const uint32_t font = fontTexture, background = backgroundTexture;
    ASSERT_EQ(loadTextures(), 1);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 5);
    std::vector<uint8_t> back(5 * 3 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, odd.rgb());
    GLuint made[2] = {fontTexture, backgroundTexture};
    glDeleteTextures(2, made);
    fontTexture = font;
    backgroundTexture = background;
}

// loadTextures on a driver that cannot take sides that are not powers of two (Mesa told to act
// as one, in a process of its own): such a picture fails the load instead of becoming a texture
// that shows nothing, whether the driver says so by its version or only refuses the upload.
TEST_F(Pictures, PicturesTheDriverCannotTakeFailTheLoad) {
    struct Case {
        const char* what;
        int width;
        int height;
        const char* version;  // MESA_GL_VERSION_OVERRIDE, or nullptr for the driver's own
        bool strict;          // sides that are not powers of two are switched off
        int result;
    };
    const Case cases[] = {
        {"6 x 4 on the usual driver", 6, 4, nullptr, false, 1},
        {"8 x 4 on a strict driver", 8, 4, nullptr, true, 1},
        {"6 x 4 on a strict driver", 6, 4, nullptr, true, 0},
        {"8 x 6 on a strict driver that claims OpenGL 2.1", 8, 6, "2.1", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        art::Picture(c.width, c.height, {1, 1, 1}).writeBmp("data/font.bmp");
        art::Picture(8, 8, {1, 1, 1}).writeBmp("data/background.bmp");
        std::string command;
        if (c.strict) command += "MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_non_power_of_two ";
        if (c.version) command += std::string("MESA_GL_VERSION_OVERRIDE=") + c.version + " ";
        command += std::string(GLIMMER_TEXTURE_PROBE) + " " + dir.string();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.result) << command;
    }
}

TEST_F(Drawing, GamePicturesAreUploadedAtTheirSizes) {
    struct Case {
        uint32_t texture;
        int side;
    };
    const Case cases[] = {{fontTexture, 256}, {backgroundTexture, 512}};
    for (const Case& c : cases) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, c.side);
        EXPECT_EQ(height, c.side);
    }
}

}  // namespace
