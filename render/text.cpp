#include "render/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/image.h"

const char textureFileNames[2][50] = {"data/font.bmp", "data/background.bmp"};

uint32_t fontTexture = 0;
uint32_t backgroundTexture = 0;
uint32_t fontBase = 0;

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

namespace {

void uploadPicture(uint32_t texture, const platform::Image& image) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const size_t row = static_cast<size_t>(image.width) * 3;
    const uint8_t* pixels = image.pixels.data();
    // OpenGL unpacks rows on 4-byte boundaries; a picture whose rows are not a multiple of 4
    // bytes long is copied into padded rows first so that nothing past its end is read.
    std::vector<uint8_t> padded;
    if (row % 4 != 0) {
        const size_t stride = (row + 3) / 4 * 4;
        padded.assign(stride * static_cast<size_t>(image.height), 0);
        for (int32_t y = 0; y < image.height; ++y) {
            std::copy_n(pixels + row * static_cast<size_t>(y), row,
                        padded.data() + stride * static_cast<size_t>(y));
        }
        pixels = padded.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 pixels);
}

}  // namespace

int loadTextures() {
    std::optional<platform::Image> images[2];
    int missing = 0;
    for (int i = 0; i < 2; ++i) {
        // The loader finds a missing file itself; a separate open beforehand would wait forever
        // on a FIFO in the picture's place.
        images[i] = platform::loadBmp(textureFileNames[i]);
        if (!images[i]) ++missing;
    }
    if (missing != 0) return 0;

    GLuint names[2];
    glGenTextures(2, names);
    fontTexture = names[0];
    backgroundTexture = names[1];
    uploadPicture(fontTexture, *images[0]);
    uploadPicture(backgroundTexture, *images[1]);
    return 1;
}

void buildFont() {
    fontBase = glGenLists(GLYPH_COUNT);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    for (int g = 0; g < GLYPH_COUNT; ++g) {
        const float s0 = static_cast<float>(g % 8) * 0.125f;
        const float s1 = s0 + 0.125f;
        const float t1 = 1.0f - static_cast<float>(g / 8) * 0.125f;
        const float t0 = t1 - 0.125f;
        glNewList(fontBase + static_cast<GLuint>(g), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s0, t0);
        glVertex2i(0, 0);
        glTexCoord2f(s1, t0);
        glVertex2i(32, 0);
        glTexCoord2f(s1, t1);
        glVertex2i(32, 32);
        glTexCoord2f(s0, t1);
        glVertex2i(0, 32);
        glEnd();
        glTranslated(32, 0, 0);
        glEndList();
    }
}

void killFont() {
    if (fontBase != 0) glDeleteLists(fontBase, GLYPH_COUNT);
    fontBase = 0;
}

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
    GLbyte glyphs[TEXT_LIMIT];
    GLsizei count = 0;
    for (; count < TEXT_LIMIT && text[count] != '\0'; ++count) {
        const auto code = static_cast<unsigned char>(text[count]);
        glyphs[count] = static_cast<GLbyte>(code < 128 ? glyphIndex[code] : 0);
    }

    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    pushOverlay();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTranslated(x, y, 0);
    glListBase(fontBase);
    if (scale != 1.0f) glScalef(scale, scale, scale);
    glCallLists(count, GL_BYTE, glyphs);
    popOverlay();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
