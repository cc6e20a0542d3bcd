#include "render/text.h"

#include <algorithm>
#include <cstring>

#include "render/opengl.h"
#include "render/textures.h"

// clang-format off
const uint8_t glyphIndex[128] = {
    // 0 to 31: control codes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    //  space !   "   #   $   %   &   '   (   )   *   +   ,   -   .   /
        0,    37, 60, 39, 40, 41, 43, 59, 45, 46, 44, 58, 61, 56, 62, 53,
    //  0   1   2   3   4   5   6   7   8   9   :   ;   <   =   >   ?
        27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 63, 63, 51, 57, 52, 55,
    //  @   A   B   C   D   E   F   G   H   I   J   K   L   M   N   O
        38, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    //  P   Q   R   S   T   U   V   W   X   Y   Z   [   \   ]   ^   _
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 47, 54, 48, 42, 55,
    //  `   a   b   c   d   e   f   g   h   i   j   k   l   m   n   o
        63, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    //  p   q   r   s   t   u   v   w   x   y   z   {   |   }   ~   DEL
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 49, 0,  50, 0,  0,
};
// clang-format on

void loadOverlayProjection() {
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -100, 100);
}

void pushOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    loadOverlayProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawText(int32_t x, int32_t y, const char* text, float scale) {
    // The line as one array of quads, glyph k 32 units right of glyph k - 1 before the scale,
    // drawn at once: a list per glyph with a move after each would make the driver set up as
    // many small draws as the line has characters.
    static GLfloat corners[TEXT_LIMIT * 8];
    static GLfloat sheet[TEXT_LIMIT * 8];
    GLsizei count = 0;
    for (; count < TEXT_LIMIT && text[count] != '\0'; ++count) {
        const auto code = static_cast<unsigned char>(text[count]);
        const int g = code < 128 ? glyphIndex[code] : 0;
        const float s0 = static_cast<float>(g % 8) * 0.125f;
        const float s1 = s0 + 0.125f;
        const float t1 = 1.0f - static_cast<float>(g / 8) * 0.125f;
        const float t0 = t1 - 0.125f;
        const auto left = static_cast<GLfloat>(32 * count);
        const GLfloat quad[8] = {left, 0, left + 32, 0, left + 32, 32, left, 32};
        const GLfloat tex[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
        std::copy_n(quad, 8, corners + 8 * count);
        std::copy_n(tex, 8, sheet + 8 * count);
    }

    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    pushOverlay();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTranslated(x, y, 0);
    if (scale != 1.0f) glScalef(scale, scale, scale);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, sheet);
    glDrawArrays(GL_QUADS, 0, 4 * count);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    popOverlay();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
