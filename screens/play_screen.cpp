// The in-game screen's drawing: the frame logic in game/ calls these hooks in the order of the
// frame and does the work between them (clock, camera easing, beam trace, simulation step).
#include <algorithm>
#include <cstring>

#include "game/play_frame.h"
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

void drawHeadUpDisplay(const World& world) {
    drawPanel(HUD_PANEL_X, HUD_PANEL_Y, HUD_PANEL_WIDTH, HUD_PANEL_HEIGHT);
    PrintLine lines[HUD_LINE_COUNT];
    hudLines(world.state, bulldozerHeatPercent(world), lines);
    for (const PrintLine& line : lines) print(line);
    if (!showsBanner(world.state)) return;
    drawPanel(0, 200, 640, 80);
    PrintLine banner[BANNER_LINE_MAX];
    const int count = bannerLines(world.state, banner);
    for (int i = 0; i < count; ++i) print(banner[i]);
}

void drawDialog(const World& world, const char* text) {
    drawPanel(0, 155, 640, 165);
    drawEmblem(world, 48, 288, 50);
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
void drawClosingBanner(const World& world) {
    const int32_t levelAsked = world.levelAsked;
    drawPanel(CLOSING_PANEL_X, CLOSING_PANEL_Y, CLOSING_PANEL_WIDTH, CLOSING_PANEL_HEIGHT);
    PrintLine lines[BANNER_LINE_MAX];
    const int count = levelFileUnread(world.state, levelAsked) ? unreadLevelLines(levelAsked, lines)
                                                               : closingBannerLines(lines);
    for (int i = 0; i < count; ++i) print(lines[i]);
}

}  // namespace

void PlayScreen::clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The backdrop lies on the far plane, where nothing of the board reaches, and the floor in front
// of it is opaque: drawn after the floor, the depth test keeps it off every pixel the floor
// covers, so the renderer fills only the part that shows, and the picture is the one the
// backdrop drawn first and then covered gives.
void PlayScreen::drawBackdrop() {
    backdropDue_ = true;
}

void PlayScreen::drawDueBackdrop() {
    if (!backdropDue_) return;
    backdropDue_ = false;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    ::drawBackdrop();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void PlayScreen::setCamera(const PlaySession& session) {
    setPlayCamera(session, view_);
}

void PlayScreen::drawFloor() {
    ::drawFloor();
    drawDueBackdrop();
}

void PlayScreen::drawWorld(const World& world) {
    ::drawWorld(world.grid);
}

void PlayScreen::drawBeam(const World& world) {
    ::drawBeam(world.beam);
}

void PlayScreen::drawOverlay(const World& world) {
    const GameState& game = world.state;
    glColor4f(HUD_GREEN.r, HUD_GREEN.g, HUD_GREEN.b, HUD_GREEN.a);
    if (game.briefing == 0) {
        drawHeadUpDisplay(world);
    } else if (allPuzzlesBeaten(game)) {
        drawClosingBanner(world);
    } else {
        drawDialog(world, dialogFor(game.levelNumber));
    }
}

// A frame that drew no floor still gets the backdrop it asked for.
void PlayScreen::flush() {
    drawDueBackdrop();
    glFlush();
}
