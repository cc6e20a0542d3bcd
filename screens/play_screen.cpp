// The in-game screen's drawing: the frame logic in game/ calls these hooks in the order of the
// frame and does the work between them (clock, camera easing, beam trace, simulation step).
#include <algorithm>
#include <cstring>

#include "render/opengl.h"
#include "render/overlay.h"
#include "render/text.h"
#include "render/world_draw.h"
#include "screens/screens.h"
#include "world/world.h"

namespace {

void print(const PrintLine& line) {
    glColor4f(line.colour.r, line.colour.g, line.colour.b, line.colour.a);
    drawText(line.x, line.y, line.text, line.scale);
}

void drawHeadUpDisplay() {
    drawPanel(0, 0, 640, 36);
    PrintLine lines[HUD_LINE_COUNT];
    hudLines(gameState, bulldozerHeatPercent(), lines);
    for (const PrintLine& line : lines) print(line);
    if (!showsBanner(gameState)) return;
    drawPanel(0, 200, 640, 80);
    PrintLine banner[BANNER_LINE_MAX];
    const int count = bannerLines(gameState, banner);
    for (int i = 0; i < count; ++i) print(banner[i]);
}

void drawDialog(const char* text) {
    drawPanel(0, 155, 640, 165);
    drawEmblem(48, 288, 50);
    // The text is printed from a work copy, a line at a time through the line buffer.
    char work[DIALOG_TEXT_SIZE];
    const size_t length = strnlen(text, DIALOG_TEXT_SIZE - 1);
    std::memcpy(work, text, length);
    work[length] = '\0';
    int32_t y = DIALOG_TOP;
    wrapDialog(work, length, [&y](const char* start, size_t count) {
        char line[LINE_BUFFER];
        const size_t n = std::min(count, sizeof line - 1);
        std::memcpy(line, start, n);
        line[n] = '\0';
        drawText(DIALOG_X, y, line, LINE_SCALE);
        y -= DIALOG_LINE_STEP;
    });
    const char* start = "Press SPACE to start!";
    glColor4f(BANNER_BLUE.r, BANNER_BLUE.g, BANNER_BLUE.b, BANNER_BLUE.a);
    drawText(startNoteX(static_cast<int>(std::strlen(start))), 158, start, NOTE_SCALE);
}

// After the last level, or in place of a level whose file could not be read.
void drawClosingBanner(int32_t levelAsked) {
    drawPanel(CLOSING_PANEL_X, CLOSING_PANEL_Y, CLOSING_PANEL_WIDTH, CLOSING_PANEL_HEIGHT);
    PrintLine lines[BANNER_LINE_MAX];
    const int count = levelFileUnread(gameState, levelAsked) ? unreadLevelLines(levelAsked, lines)
                                                             : closingBannerLines(lines);
    for (int i = 0; i < count; ++i) print(lines[i]);
}

struct GameScreen final : PlayDrawer {
    void clearFrame() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    void drawBackdrop() override { ::drawBackdrop(); }
    void setCamera() override { setPlayCamera(); }
    void drawFloor() override { ::drawFloor(); }
    void drawWorld() override { ::drawWorld(levelGrid); }
    void drawBeam() override { ::drawBeam(beamPath); }
    void drawOverlay() override {
        glColor4f(HUD_GREEN.r, HUD_GREEN.g, HUD_GREEN.b, HUD_GREEN.a);
        if (gameState.briefing == 0) {
            drawHeadUpDisplay();
        } else if (allPuzzlesBeaten(gameState)) {
            drawClosingBanner(theWorld.levelAsked);
        } else {
            drawDialog(dialogFor(gameState.levelNumber));
        }
    }
    void flush() override { glFlush(); }
};

}  // namespace

PlayDrawer& playScreen() {
    static GameScreen screen;
    return screen;
}
