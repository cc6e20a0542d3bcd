#include "render/overlay.h"

#include <cmath>

#include "render/model.h"
#include "render/opengl.h"
#include "render/text.h"
#include "render/textures.h"
#include "world/world.h"

namespace {}  // namespace

void drawBackdrop() {
    glMatrixMode(GL_PROJECTION);
    loadOverlayProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -100.0f);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(640.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(640.0f, 480.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, 480.0f, 0.0f);
    glEnd();
}

void drawPanel(int32_t x, int32_t y, int32_t width, int32_t height) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    pushOverlay();
    glPushAttrib(GL_CURRENT_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Half the panel colour plus half of what lies under it.
    glBlendFunc(GL_SRC_ALPHA, GL_SRC_ALPHA);
    glColor4f(0.01f, 0.01f, 0.01f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3i(x, y, 0);
    glVertex3i(x + width, y, 0);
    glVertex3i(x + width, y + height, 0);
    glVertex3i(x, y + height, 0);
    glEnd();
    glPopAttrib();
    popOverlay();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void drawEmblem(const World& world, int32_t x, int32_t y, float scale) {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    pushOverlay();
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 0.99f);
    glTranslated(x, y, 0);
    glScalef(scale, scale, scale);
    // The emblem is built lying in the ground plane; the turn about x stands it up facing us.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(2.0f * std::sin(0.2f * world.state.spinAngle), 0.0f, 1.0f, 0.0f);
    // Pure addition: the black of the emblem adds nothing, so its faces need no depth order.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    modelSlots[MODEL_EMBLEM].drawModel();
    glDisable(GL_BLEND);
    glPopAttrib();
    popOverlay();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}
