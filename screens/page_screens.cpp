// The main menu, the credits and the help pages. The controller has advanced their clocks
// (spinAngle; on the menu also frameTick and the carousel's step), so these only draw.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/play_session.h"
#include "render/model.h"
#include "render/opengl.h"
#include "render/overlay.h"
#include "render/text.h"
#include "screens/screens.h"
#include "world/world.h"

namespace {

void setColour(const Colour& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

void print(const PageLine& line) {
    setColour(line.colour);
    drawText(line.x, line.y, line.text, LINE_SCALE);
}

// Every page starts the same way: cleared, filled polygons, the backdrop, then the 3D view.
void startPage(const ViewSize& view) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawBackdrop();
    setScreenView(view);
}

// The two translucent menu models: unlit, added onto the picture behind them.
void drawGlowing(int slot) {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    modelSlots[slot].drawModel();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

void drawMenuModels(const World& world, const PlaySession& session) {
    // The sway keeps real time: radians from the tick count times the single-precision 0.005.
    const double t = static_cast<double>(session.frameTick) * static_cast<double>(0.005f);
    const float s = static_cast<float>(std::sin(t));
    const float c = static_cast<float>(std::cos(t));

    glPushMatrix();  // far behind, swaying sideways
    glTranslatef(8.0f * s, -5.0f, -100.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glScalef(22.0f, 22.0f, 22.0f);
    drawGlowing(MODEL_MENU_2);
    glPopMatrix();

    // The carousel: entry k faces the viewer at menuAngle 90 k, wobbling by at most a degree.
    // Lit and opaque; the colour left at (1, 1, 1, 0.5) gives it a white material.
    glPushMatrix();
    glTranslatef(0.0f, -0.5f, -10.0f);
    glRotatef(world.state.menuAngle + 90.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(s, 1.0f, 0.0f, 0.0f);
    glRotatef(c, 0.0f, 1.0f, 0.0f);
    glRotatef(s, 1.0f, 0.0f, 1.0f);
    modelSlots[MODEL_MENU_1].drawModel();
    glPopMatrix();

    // Flattened into the screen plane, hovering near the top.
    const float turn =
        static_cast<float>(std::sin(static_cast<double>(session.frameTick) * double{0.006666667f}));
    glPushMatrix();
    glTranslatef(2.0f * c, c + 20.0f, -50.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(turn, 0.0f, 0.0f, 1.0f);
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    glScalef(10.0f, 0.0f, 10.0f);
    drawGlowing(MODEL_MENU_3);
    glPopMatrix();
}

void drawHelpModel(const HelpModel& model, float spinAngle) {
    const ModelTurn turn = helpModelTurn(model, spinAngle);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(-25.0f, model.y, -40.0f);
    glRotatef(turn.aboutX, 1.0f, 0.0f, 0.0f);
    glRotatef(turn.aboutY, 0.0f, 1.0f, 0.0f);
    glRotatef(turn.aboutZ, 0.0f, 0.0f, 1.0f);
    if (model.scale != 1.0f) glScalef(model.scale, model.scale, model.scale);
    setColour(model.tinted ? HELP_TINT : TEXT_WHITE);
    modelSlots[model.slot].drawModel();
    setColour(TEXT_WHITE);
    glPopMatrix();
}

}  // namespace

void PageScreens::drawMenuScreen(const World& world, const PlaySession& session) {
    startPage(view_);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawMenuModels(world, session);
    char version[LINE_BUFFER];
    std::snprintf(version, sizeof version, "v%s", GAME_VERSION);
    setColour(VERSION_GREEN);
    drawText(versionX(static_cast<int>(std::strlen(version))), 0, version, NOTE_SCALE);
    glFlush();
}

void PageScreens::drawCreditsScreen() {
    startPage(view_);
    PrintLine lines[CREDITS_LINE_COUNT];
    creditsLines(lines);
    for (const PrintLine& line : lines) {
        setColour(line.colour);
        drawText(line.x, line.y, line.text, line.scale);
    }
    glFlush();
}

void PageScreens::drawHelpScreen(const World& world) {
    startPage(view_);
    const int32_t screen = world.state.screen;
    if (const HelpPage* page = helpPage(screen)) {
        for (int i = 0; i < page->lineCount; ++i) print(page->lines[i]);
        setColour(TEXT_WHITE);
        for (int i = 0; i < page->modelCount; ++i) {
            drawHelpModel(page->models[i], world.state.spinAngle);
        }
        for (int i = 0; i < page->captionCount; ++i) print(page->captions[i]);
        PageLine marks[PAGE_MARK_MAX];
        const int count = pageMarks(screen, marks);
        for (int i = 0; i < count; ++i) print(marks[i]);
    }
    glFlush();
}
