#include "render/text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "render/bmp_image.h"
#include "render/opengl.h"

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

// Uploads the picture into the texture; false when the driver refused it (an error, or a level 0
// of another size than the picture's).
bool uploadPicture(uint32_t texture, const Image& image) {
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
    if (glGetError() != GL_NO_ERROR) return false;
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return width == image.width && height == image.height;
}

bool isPowerOfTwo(int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Errors left over from earlier calls would be taken for the upload's own. The clearing is
// bounded: without a current context some drivers keep answering with an error.
void clearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

TextureLimits driverTextureLimits() {
    TextureLimits limits;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide > 0) limits.maxSide = maxSide;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    limits.anySide = (version != nullptr && version[0] >= '2' && version[0] <= '9') ||
                     (extensions != nullptr &&
                      std::strstr(extensions, "GL_ARB_texture_non_power_of_two") != nullptr);
    return limits;
}

bool textureFits(int32_t width, int32_t height, const TextureLimits& limits) {
    if (width < 1 || height < 1 || width > limits.maxSide || height > limits.maxSide) return false;
    return limits.anySide || (isPowerOfTwo(width) && isPowerOfTwo(height));
}

int loadTextures() {
    std::optional<Image> images[2];
    int missing = 0;
    for (int i = 0; i < 2; ++i) {
        // The loader finds a missing file itself; a separate open beforehand would wait forever
        // on a FIFO in the picture's place.
        images[i] = loadBmp(textureFileNames[i]);
        if (!images[i]) ++missing;
    }
    if (missing != 0) return 0;
    // A picture the driver cannot take would upload as a texture that shows nothing.
    const TextureLimits limits = driverTextureLimits();
    for (const auto& image : images) {
        if (!textureFits(image->width, image->height, limits)) return 0;
    }

    clearGlErrors();
    GLuint names[2];
    glGenTextures(2, names);
    if (!uploadPicture(names[0], *images[0]) || !uploadPicture(names[1], *images[1])) {
        glDeleteTextures(2, names);
        return 0;
    }
    fontTexture = names[0];
    backgroundTexture = names[1];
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
