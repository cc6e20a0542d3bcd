// The screens drawn in a real window (Xvfb, Mesa's software renderer), read back at the pixels
// their rules determine. Texts are read with the solid font sheet: each screen is drawn once
// with it and once with a blank sheet, and the difference is its text alone, whatever models
// and panels lie under it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "render/model.h"
#include "render/text.h"
#include "render/textures.h"
#include "render/world_draw.h"
#include "screens/screens.h"
#include "tests/render/gl_window.h"
#include "tests/test_screens.h"
#include "tests/test_world.h"
#include "tools/art/mesh.h"
#include "world/world.h"

namespace {

// One window serves the whole suite: SetUpTestSuite opens it, TearDownTestSuite closes it, and
// SetUp skips a test when it has no context.
GlWindow window;

// Reads the back buffer, where a drawn picture stands before any swap. glReadPixels delivers the
// bottom row first, so every y in these tests counts upwards from the lower edge of the window.
std::vector<uint8_t> readScreen() {
    std::vector<uint8_t> rgb(640 * 480 * 3);
    // Rows must follow each other without padding, because TextPicture::at finds a pixel by
    // multiplying y by 640.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// What a screen's texts added to its picture.
struct TextPicture {
    // Both pictures must come from the same state, drawn with two different font sheets; anything
    // else that changed between them would count as text.
    std::vector<uint8_t> solid, blank;
    // The bytes are subtracted as ints, so a spot that text darkens gives a negative value instead
    // of wrapping round. Coordinates are not checked and must lie within 640 x 480. Pixel (2, 1),
    // for example, starts at byte (640 + 2) * 3 = 1926.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
        return {solid[i] - blank[i], solid[i + 1] - blank[i + 1], solid[i + 2] - blank[i + 2]};
    }
};

// An expected line of text: x and y are the lower left corner of its first glyph cell in window
// pixels, and scale multiplies a cell of 32 pixels, so 0.5 gives 16 and 0.4 gives 12.8.
struct Line {
    int x, y;
    float scale;
    const char* text;
    float r, g, b, a;
};

// The fixture keeps the GL objects for the whole suite but resets world, session and dialog texts
// before each test. Tests may swap fontTexture and backgroundTexture freely, since TearDown puts
// the game's own back.
class Screens : public ::testing::Test {
  protected:
    // Serves both as the blank font sheet and as the backdrop that adds nothing.
    static inline GLuint black = 0;
    static inline GLuint gameFont = 0, gameBackdrop = 0;

    static void SetUpTestSuite() {
        ASSERT_TRUE(window.open()) << SDL_GetError();
        ASSERT_TRUE(GlWindow::loadGameData());
        black = plainTexture(0);
        // The game's texture names are saved after the data has loaded and before any test swaps
        // them; TearDown and textOf restore from these copies.
        gameFont = fontTexture;
        gameBackdrop = backgroundTexture;
    }
    static void TearDownTestSuite() { window.closeWithGameData(); }
    void SetUp() override {
        // The skip leaves SetUp at once and the test body does not run. TearDown still does, which
        // is harmless because it makes no GL calls.
        if (window.context == nullptr) GTEST_SKIP() << "no OpenGL window";
        GlWindow::fixedState();
        resetGameLogic(testWorld, testSession);
        fillDialogTexts();
        backgroundTexture = black;  // the backdrop adds nothing: what shows is the screen's own
        fontTexture = gameFont;
    }
    void TearDown() override {
        fontTexture = gameFont;
        backgroundTexture = gameBackdrop;
    }

    // Clears and draws the in-game screen's overlay, as the frame does after the board.
    static void overlay() {
        // A black ground makes every lit pixel the overlay's own. Clearing the depth as well lets
        // the second pass of textOf start from the same buffers as the first.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        testPlayScreen.drawOverlay(testWorld);
    }

    // Runs draw twice, with the solid sheet and with the blank one, and keeps both pictures. A
    // plain function pointer is taken, so a lambda passed here cannot capture and the case's
    // values have to reach the screen through globals such as gameState. The callback must produce
    // a complete picture each time.
    static TextPicture textOf(void (*draw)()) {
        TextPicture p;
        fontTexture = solidFont();
        draw();
        p.solid = readScreen();
        fontTexture = black;
        draw();
        p.blank = readScreen();
        fontTexture = gameFont;
        return p;
    }

    // Every glyph of the line at its cell, in the line's colour; nothing just before it.
    static void expectLine(const TextPicture& p, const Line& line) {
        SCOPED_TRACE(line.text);
        // Cells are square, so this is both the step to the next glyph and the height. At scale
        // 0.5 it is 16, and glyph 3 of a line at x = 448 is sampled at 448 + 16 * 3.5 = 504.
        const float advance = 32.0f * line.scale;
        const int n = static_cast<int>(std::strlen(line.text));
        const int cy = line.y + static_cast<int>(advance * 0.5f);
        for (int i = 0; i < n; ++i) {
            const int cx = line.x + static_cast<int>(advance * (static_cast<float>(i) + 0.5f));
            // On the solid sheet a glyph is an even grey, so the one pixel in the middle of its
            // cell tells which glyph was drawn. The cast to unsigned char keeps a character above
            // 127 from becoming a negative index.
            const float grey =
                static_cast<float>(glyphGrey(glyphIndex[static_cast<unsigned char>(line.text[i])]));
            const Rgb got = p.at(cx, cy);
            // The text adds its grey times colour times alpha to the picture; the tolerance of 2
            // absorbs rounding in the blend and in the two readings.
            EXPECT_NEAR(got.r, grey * line.r * line.a, 2) << "glyph " << i;
            EXPECT_NEAR(got.g, grey * line.g * line.a, 2) << "glyph " << i;
            EXPECT_NEAR(got.b, grey * line.b * line.a, 2) << "glyph " << i;
        }
        // A line that starts at the left edge has no pixel before it to look at.
        if (line.x >= 2) {
            const Rgb before = p.at(line.x - 2, cy);
            EXPECT_EQ(before.r + before.g + before.b, 0) << "before the line";
        }
        // Two pixels past the last cell, which catches a line with extra characters. "TARGETS :
        // 0/3" has 13 cells of 16, so the sample is at 210; a line flush with the right edge lands
        // beyond 639 and is not sampled.
        const int end = line.x + static_cast<int>(advance * static_cast<float>(n)) + 2;
        if (end < 640) {
            const Rgb after = p.at(end, cy);
            EXPECT_EQ(after.r + after.g + after.b, 0) << "after the line";
        }
    }

    // No text anywhere in the rows from y0 to y1 (sampled every 4 pixels).
    static void expectNoTextIn(const TextPicture& p, int y0, int y1) {
        int ink = 0;
        // y1 itself is excluded. The step of 4 is well below the smallest cell used here, 12.8
        // pixels, so a solid glyph inside the rows cannot slip between the samples.
        for (int y = y0; y < y1; y += 4)
            for (int x = 0; x < 640; x += 4) {
                const Rgb c = p.at(x, y);
                // Only the first hit is reported with its position; the rest are just counted, so
                // a whole stray line does not flood the log.
                if (c.r + c.g + c.b > 0 && ink++ == 0)
                    ADD_FAILURE() << "text at " << x << ", " << y;
            }
        EXPECT_EQ(ink, 0) << "rows " << y0 << " to " << y1;
    }
};

constexpr float G[4] = {0, 1, 0, 1};

// Each case sets the game's values directly, draws only the overlay and expects six texts, with
// nothing above them.
TEST_F(Screens, HeadUpDisplayShowsEachValueAtItsPlace) {
    struct Case {
        const char* what;
        bool bulldozer;
        int32_t endurance, enduranceMax;
        GameState state;
        const char* lines[6];
    };
    // Heat is the endurance lost as a share of the maximum: 150 of 200 left gives 25%, and -13 of
    // 100 gives 113%, so the display is not capped at 100. With no bulldozer and a maximum of 0 it
    // reads 0%. The time 3725 s is 1 h, 2 min and 5 s.
    const Case cases[] = {
        {"no bulldozer: 0% heat",
         false,
         0,
         0,
         GameState{.targetsTotal = 3, .levelNumber = 1, .lives = 5},
         {"TARGETS : 0/3", "LIVES : 5", "LEVEL   : 1", "HEAT  : 0%", "TIME :", "00:00:00"}},
        {"a quarter heated, an hour in",
         true,
         150,
         200,
         GameState{.targetsTotal = 4,
                   .targetsHit = 2,
                   .levelNumber = 11,
                   .lives = 2,
                   .elapsedSeconds = 3725},
         {"TARGETS : 2/4", "LIVES : 2", "LEVEL   : 11", "HEAT  : 25%", "TIME :", "01:02:05"}},
        {"overheated",
         true,
         -13,
         100,
         GameState{.levelNumber = 3, .lives = 1},
         {"TARGETS : 0/0", "LIVES : 1", "LEVEL   : 3", "HEAT  : 113%", "TIME :", "00:00:00"}},
    };
    // In the order of Case::lines. The two time texts are centred: "TIME :" is 6 * 16 = 96 wide
    // and starts at (640 - 96) / 2 = 272, and the eight characters below it start at 256.
    const int places[6][2] = {{0, 18}, {448, 18}, {0, 2}, {448, 2}, {272, 18}, {256, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the bulldozer a previous case put on the board.
        resetWorld(testWorld);
        gameState = c.state;
        if (c.bulldozer) {
            Cell& b = levelGrid.cells[cellIndex(4, 5)];
            b = Cell{.cellType = CELL_BULLDOZER,
                     .enduranceMax = c.enduranceMax,
                     .endurance = c.endurance};
            // Has to follow the writing of the cell, since the search can only find a bulldozer
            // that already stands in the grid.
            dozerState.findBulldozer();
        }
        const TextPicture p = textOf(overlay);
        for (int i = 0; i < 6; ++i) {
            expectLine(p, {places[i][0], places[i][1], 0.5f, c.lines[i], G[0], G[1], G[2], G[3]});
        }
        // The upper text row ends at 18 + 16 = 34, so from 40 upwards there must be none.
        expectNoTextIn(p, 40, 480);
    }
}

TEST_F(Screens, BannersAreCentredInTheirColourOverTheHeadUpDisplay) {
    struct Case {
        const char* what;
        GameState state;
        std::vector<Line> lines;
    };
    // Titles are centred as if their cells were 32 wide although they are drawn at 0.99: "YOU'RE
    // DEAD!" has 12, giving (640 - 384) / 2 = 128. In the second case dead and gameOver are both
    // set, and the game over banner must win.
    const Case cases[] = {
        {"dead",
         GameState{.dead = 1, .lives = 3},
         {{128, 240, 0.99f, "YOU'RE DEAD!", 1, 0, 0, 1},
          {136, 208, 0.5f, "Press SPACE to restart!", 1, 0, 0, 1}}},
        {"game over",
         GameState{.dead = 1, .gameOver = 1},
         {{160, 240, 0.99f, "GAME OVER!", 1, 0, 0, 1},
          {160, 208, 0.5f, "Press SPACE to exit!", 1, 0, 0, 1}}},
        {"completed",
         GameState{.completed = 1, .elapsedSeconds = 65},
         {{64, 240, 0.99f, "LEVEL COMPLETED!", 0, 0, 1, 1},
          {128, 208, 0.5f, "Press SPACE to continue!", 0, 0, 1, 1},
          {176, 224, 0.5f, "YOUR TIME 00:01:05", 0, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState = c.state;
        const TextPicture p = textOf(overlay);
        for (const Line& line : c.lines) expectLine(p, line);
        expectLine(p, {0, 18, 0.5f, "TARGETS : 0/0", G[0], G[1], G[2], G[3]});
        expectNoTextIn(p, 282, 480);
    }
    // The panel: the picture under rows 200 to 279 at half its brightness.
    gameState = GameState{.dead = 1};
    // Not overlay() here, because a black ground could not show the panel's darkening. A grey of
    // 0.8 reads as 204, and half of it is about 102.
    glClearColor(0.8f, 0.8f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    testPlayScreen.drawOverlay(testWorld);
    // x = 20 lies left of every banner text, so the pixel shows the panel alone.
    EXPECT_NEAR(pixel(20, 205).r, 103, 3) << "inside the banner panel";
    EXPECT_NEAR(pixel(20, 285).r, 204, 1) << "above it";
    EXPECT_NEAR(pixel(20, 195).r, 204, 1) << "below it";
}

TEST_F(Screens, DialogWrapsTheLevelsTextAndShowsNoHeadUpDisplay) {
    const std::string a33(33, 'A');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    // A row holds 33 characters. Six words "NINE" with their spaces take 29 and a seventh would
    // make 34, so the break falls after the sixth. Forty letters without a space split into 33 and
    // 7.
    const Case cases[] = {
        {"33 characters on one line", a33, {a33}},
        {"broken at the last space",
         "NINE NINE NINE NINE NINE NINE NINE NINE",
         {"NINE NINE NINE NINE NINE NINE", "NINE NINE"}},
        {"no space: cut after 33", std::string(40, 'B'), {std::string(33, 'B'), "BBBBBBB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text for level n lies at index n - 1, hence 2 for level 3. SetUp refills the texts,
        // so the change does not reach the next test.
        std::strcpy(dialogTexts[2], c.text.c_str());
        gameState = GameState{.levelNumber = 3, .lives = 5, .briefing = 1};
        const TextPicture p = textOf(overlay);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            expectLine(p, {112, 301 - 16 * static_cast<int>(i), 0.5f, c.lines[i].c_str(), G[0],
                           G[1], G[2], G[3]});
        }
        // Rows go down by 16 from 301, so below + 16 is the bottom of the last row: with two rows,
        // 269 + 16 = 285. The stretch from there down to the prompt must be empty, which catches
        // an extra wrapped row.
        const int below = 301 - 16 * static_cast<int>(c.lines.size());
        expectNoTextIn(p, 172, below + 16);
        expectLine(p, {185, 158, 0.4f, "Press SPACE to start!", 0, 0, 1, 1});
        expectNoTextIn(p, 0, 150);  // no head-up display
    }
    // The emblem glows left of the text.
    gameState = GameState{.levelNumber = 1, .briefing = 1};
    // Draws with the game's font, which textOf has restored. The sample at x = 48 is clear of the
    // dialog text, which starts at 112.
    overlay();
    const Rgb emblem = pixel(48, 288);
    EXPECT_GT(emblem.r + emblem.g + emblem.b, 60);
}

TEST_F(Screens, ClosingBannerAfterTheLastPuzzleInsteadOfADialog) {
    // Level number 0 together with briefing stands for the end of the game; any other level in
    // these tests gets its dialog.
    gameState = GameState{.levelNumber = 0, .lives = 5, .briefing = 1};
    const TextPicture p = textOf(overlay);
    expectLine(p, {80, 256, 0.99f, "YOU HAVE BEATEN", G[0], G[1], G[2], G[3]});
    expectLine(p, {64, 224, 0.99f, "ALL THE PUZZLES!", G[0], G[1], G[2], G[3]});
    expectLine(p, {160, 192, 0.5f, "Press SPACE to exit!", G[0], G[1], G[2], G[3]});
    // Covers the rows of the head-up display too, which must stay hidden under this banner.
    expectNoTextIn(p, 0, 184);
    expectNoTextIn(p, 296, 480);
}

TEST_F(Screens, MenuVersionEndsAtTheRightOfTheBottomRowInDarkGreen) {
    // The models' wobble follows frameTick, so it is set to a known value before the two passes
    // are drawn.
    frameTick = 300;
    const TextPicture p = textOf([] { testPageScreens.drawMenuScreen(testWorld, testSession); });
    // Four cells of 12.8 are 51.2 wide, and 640 - 51.2 cut to a whole pixel is 588.
    expectLine(p, {588, 0, 0.4f, "v1.0", 0, 0.5f, 0, 1});
    expectNoTextIn(p, 14, 480);
}

TEST_F(Screens, CreditsRowsInTheirColours) {
    const TextPicture p = textOf([] { testPageScreens.drawCreditsScreen(); });
    const float W[4] = {1, 1, 1, 1}, S[4] = {0.5f, 0.5f, 0.5f, 1};
    const Line lines[] = {
        {0, 464, 0.5f, "GLIMMERHAUS v1.0", W[0], W[1], W[2], W[3]},
        {0, 416, 0.5f, "CREATED BY :", S[0], S[1], S[2], S[3]},
        {0, 368, 0.5f, "DIALOG BY :", S[0], S[1], S[2], S[3]},
        {0, 288, 0.5f, "SPECIAL THANKS TO :", S[0], S[1], S[2], S[3]},
        {0, 272, 0.5f, "  Friends  - For beta testing", W[0], W[1], W[2], W[3]},
        {0, 16, 0.5f, "YOU CAN CONTACT ME AT :", S[0], S[1], S[2], S[3]},
    };
    for (const Line& line : lines) expectLine(p, line);
    struct Entry {
        int y, column;  // the row and where its text starts
    };
    // These rows are checked only for where their text starts and for its colour, not for what
    // they say. Column 13 means a first glyph centred at 16 * 13 + 8 = 216 and an empty cell
    // centred at 200.
    for (const Entry e : {Entry{400, 2}, Entry{352, 2}, Entry{256, 2}, Entry{240, 2},
                          Entry{224, 13}, Entry{0, 2}}) {
        const Rgb first = p.at(16 * e.column + 8, e.y + 8),
                  before = p.at(16 * e.column - 8, e.y + 8);
        EXPECT_GT(first.r, 0) << e.y;
        EXPECT_EQ(first.r, first.b) << "white, row " << e.y;
        EXPECT_EQ(before.r, 0) << "nothing before it, row " << e.y;
    }
    // The gaps between the blocks: the row at 16 ends at 32, the one at 288 ends at 304 and the
    // one at 416 ends at 432.
    expectNoTextIn(p, 32, 224);
    expectNoTextIn(p, 304, 352);
    expectNoTextIn(p, 432, 464);
}

TEST_F(Screens, HelpPagesMarkWhereAnotherPageLies) {
    struct Case {
        int32_t screen;
        bool before, after;
        const char* firstLine;
    };
    // The first page has none before it and the last none after it, so each arrow is missing
    // exactly once.
    const Case cases[] = {
        {SCREEN_HELP_STORY, false, true, "The ingenious, yet mad Uncle Felgar is"},
        {SCREEN_HELP_OBJECTS, true, true, "Here are the objects you may encounter:"},
        {SCREEN_HELP_MORE_OBJECTS, true, true, "More objects :"},
        {SCREEN_HELP_KEYS, true, false, "Keyboard controls :"},
    };
    const float M[4] = {0, 1, 0, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        gameState.screen = c.screen;
        const TextPicture p = textOf([] { testPageScreens.drawHelpScreen(testWorld); });
        expectLine(p, {0, 464, 0.5f, c.firstLine, 1, 1, 1, 1});
        expectLine(p, {128, 0, 0.5f, "USE ARROW KEYS TO SCROLL", M[0], M[1], M[2], M[3]});
        if (c.before) expectLine(p, {0, 0, 0.5f, " <<", M[0], M[1], M[2], M[3]});
        if (c.after) expectLine(p, {592, 0, 0.5f, ">> ", M[0], M[1], M[2], M[3]});
        // expectLine runs only for arrows that should be there; these two checks also fail when
        // one shows up on a page where it should not. In " <<" the first '<' is in the second
        // cell, centred at 16 + 8 = 24, and the first '>' is centred at 592 + 8 = 600.
        EXPECT_EQ(p.at(24, 8).g > 0, c.before) << "the '<'";
        EXPECT_EQ(p.at(600, 8).g > 0, c.after) << "the '>'";
    }
}

TEST_F(Screens, HelpModelsStandLeftOfTheirCaptions) {
    struct Case {
        int32_t screen;
        int captionY;  // the first caption line of the model
    };
    const Case cases[] = {{SCREEN_HELP_OBJECTS, 400},    {SCREEN_HELP_OBJECTS, 320},
                          {SCREEN_HELP_OBJECTS, 240},    {SCREEN_HELP_OBJECTS, 176},
                          {SCREEN_HELP_OBJECTS, 96},     {SCREEN_HELP_MORE_OBJECTS, 400},
                          {SCREEN_HELP_MORE_OBJECTS, 96}};
    // With the blank sheet the captions add nothing, so a lit pixel belongs to a model. TearDown
    // puts the font back.
    fontTexture = black;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captionY);
        gameState.screen = c.screen;
        testPageScreens.drawHelpScreen(testWorld);
        int lit = 0, right = 0;
        for (int y = c.captionY - 24; y <= c.captionY + 32; y += 4) {
            // Each comparison adds 0 or 1. The grid about a model has 15 rows of 16 samples, and
            // more than 15 of those 240 must be lit, which leaves room for slender models.
            for (int x = 30; x <= 90; x += 4) lit += pixel(x, y).r > 30;
            for (int x = 160; x <= 620; x += 20) right += pixel(x, y).r > 30;
        }
        EXPECT_GT(lit, 15) << "a model about x = 60";
        EXPECT_EQ(right, 0) << "nothing but text right of it";
    }
}

// A white square panel facing -x one unit from the origin: with back faces culled it shows only
// while that side of the model faces the viewer.
void writeSideMarker(const std::string& path) {
    art::Mesh m;
    // A centre and two half edges. Their order decides the side that shows: z cross y points along
    // -x.
    m.panel({-1, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {});
    m.textures.clear();
    // A failed assertion leaves only this helper, not the calling test, which then stops at its
    // own check of loadModel.
    ASSERT_TRUE(m.write(path));
}

void reloadModel(int slot) {
    ASSERT_EQ(modelSlots[slot].loadModel(modelFileName(slot)), MODEL_LOADED);
    modelSlots[slot].buildModelList();
}

TEST_F(Screens, CarouselTurnsEntryKToTheViewerAtNinetyKDegrees) {
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("glimmer_side_" + std::to_string(getpid()) + ".3DOBJ"))
                                 .string();
    writeSideMarker(path);
    ASSERT_EQ(modelSlots[MODEL_MENU_1].loadModel(path.c_str()), MODEL_LOADED);
    modelSlots[MODEL_MENU_1].buildModelList();
    std::filesystem::remove(path);
    // The other two entries are emptied so that the marker is the only thing that can light the
    // sampled pixels.
    for (int slot : {MODEL_MENU_2, MODEL_MENU_3}) {
        modelSlots[slot].releaseGl();
        modelSlots[slot].releaseArrays();
    }
    fontTexture = black;
    frameTick = 0;  // no wobble: sin 0
    struct Case {
        float angle;
        bool facing;
    };
    // The marker is entry 0, so it faces the viewer at 0 and again after a full turn at 360. At 90
    // and 180 the other entries have their turn, and -90 must behave like 270.
    const Case cases[] = {{0, true},    {90, false}, {180, false},
                          {270, false}, {360, true}, {-90, false}};
    for (const Case& c : cases) {
        gameState.menuAngle = c.angle;
        testPageScreens.drawMenuScreen(testWorld, testSession);
        // The marker 10 units ahead and half a unit down: a square around (320, 216).
        EXPECT_EQ(pixel(320, 216).r > 100, c.facing) << c.angle;
        EXPECT_EQ(pixel(320, 280).r, 0) << "nothing above it";
    }
    // modelSlots is shared by the whole suite, so the game's own models go back in for the tests
    // that follow.
    for (int slot : {MODEL_MENU_1, MODEL_MENU_2, MODEL_MENU_3}) reloadModel(slot);
}

// A white 1 x 1 marker one unit along +x of each square's centre, lying flat and facing up.
void writeMarker(const std::string& path) {
    art::Mesh m;
    // The offset along +x makes the picture lopsided, so a mirrored or turned board shows up as a
    // marker on the wrong side. The half edges x and -z, in that order, make the panel face up.
    m.panel({1, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {});
    m.textures.clear();
    ASSERT_TRUE(m.write(path));
}

TEST_F(Screens, PlayCameraLooksDownOnTheSquareItRestsOn) {
    static Model markers[MODEL_SLOT_COUNT];
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("glimmer_mark_" + std::to_string(getpid()) + ".3DOBJ"))
                                 .string();
    writeMarker(path);
    // Every slot gets the same marker, so the test does not depend on which model a wall is drawn
    // with.
    for (Model& m : markers) {
        ASSERT_EQ(m.loadModel(path.c_str()), MODEL_LOADED);
        m.buildModelList();
    }
    std::filesystem::remove(path);
    struct Case {
        int column, row;
        float zoom;
    };
    const Case cases[] = {{10, 10, -35}, {3, 15, -35}, {18, 1, -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 100 + c.row);
        // Empties the board, leaving only the square under the camera, its neighbour in the next
        // column and its neighbour in the next row.
        for (Cell& cell : levelGrid.cells) cell = Cell{};
        levelGrid.cells[cellIndex(c.column, c.row)].cellType = CELL_BRICK_WALL;
        levelGrid.cells[cellIndex(c.column + 1, c.row)].cellType = CELL_BRICK_WALL;
        levelGrid.cells[cellIndex(c.column, c.row + 1)].cellType = CELL_BRICK_WALL;
        restCameraOn(testSession, c.column, c.row);
        // The pitch and zoom of the case are set after restCameraOn, so they override whatever it
        // chose, and before setCamera, which applies the view for drawWorld.
        cameraPitch = 90;
        cameraZoom = c.zoom;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        testPlayScreen.setCamera(testSession);
        drawWorld(levelGrid, markers);  // the board as the play screen draws it
        // One world unit in pixels at the board's distance: 480 / (2 |zoom| tan 30).
        const float unit = 480.0f / (2.0f * -c.zoom * std::tan(3.14159265f / 6.0f));
        // Rounding to the nearest pixel stays inside a marker: its half edge is half a unit, about
        // 5.9 pixels at zoom -35 and 4.2 at -50.
        auto lit = [](float x, float y) {
            return pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))).r >
                   100;
        };
        EXPECT_TRUE(lit(320 + unit, 240)) << "the square rested on, at the centre";
        EXPECT_FALSE(lit(320 - unit, 240));
        // Squares are 4 units apart and the marker sits one unit further, hence 5. At zoom -35 a
        // unit is about 11.9 pixels, which puts this sample near x = 379.
        EXPECT_TRUE(lit(320 + 5 * unit, 240)) << "the next column, to the right";
        EXPECT_TRUE(lit(320 + unit, 240 - 4 * unit)) << "the next row, further down";
        // The same distance the other way must be dark, which shows that rows run down the screen
        // and not up.
        EXPECT_FALSE(lit(320 + unit, 240 + 4 * unit));
    }
    // The static array outlives the window, so its GL objects are released here while the context
    // still exists.
    for (Model& m : markers) {
        m.releaseGl();
        m.releaseArrays();
    }
}

// The play camera worked out without OpenGL is the one the play screen sets up, at rest on a
// square and turned and zoomed away from the start: the level tests ask it what the start of a
// level shows.
TEST_F(Screens, PlayCameraMatrixIsTheOneSetUp) {
    struct Case {
        float followX, followY, pitch, yaw, roll, zoom;
        int width, height;
    };
    const Case cases[] = {
        {0, 0, 60, 0, 0, -35, 640, 480},
        {-40, -72, 60, 0, 0, -35, 640, 480},
        {-13.5f, -6.25f, 35, 20, -10, -61, 800, 450},
    };
    const ViewSize saved = testView;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        testSession.cameraFollowX = c.followX;
        testSession.cameraFollowY = c.followY;
        cameraPitch = c.pitch;
        testSession.cameraYaw = c.yaw;
        testSession.cameraRoll = c.roll;
        cameraZoom = c.zoom;
        testView = {c.width, c.height};
        testPlayScreen.setCamera(testSession);
        double projection[16], modelView[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        const Matrix worked = playCameraMatrix(testSession, testView);
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(worked.m[k], projection[k], 1e-4 * (1.0 + std::fabs(projection[k]))) << k;
            EXPECT_EQ(modelView[k], Matrix::identity().m[k]) << k;
        }
    }
    testView = saved;
}

}  // namespace
