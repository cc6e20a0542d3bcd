/*
 * Fits a 4:3 picture into the drawable, converts mouse positions into its units, and can draw the
 * frame small and stretch it. The area from fitPicture feeds toPictureUnits, clearBars and
 * present, so all of them must get the same one for a given drawable size. For a scaled frame,
 * beginFrame confines drawing to the back buffer's corner and present copies that corner out,
 * blackens the bars and stretches the copy. The scaler's texture is made by the first present and
 * kept until release.
 */
#include "render/picture_view.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "render/opengl.h"

namespace {

constexpr int PICTURE_W = 640;
constexpr int PICTURE_H = 480;
// OpenGL 1.1 textures have power-of-two sides: the picture sits in the bottom-left of one.
constexpr int TEXTURE_W = 1024;
constexpr int TEXTURE_H = 512;

// Division rounded toward minus infinity, for positions left of or above the picture.
int floorDiv(long a, long b) {
    long q = a / b;
    // C++ division truncates toward zero, which would put a pixel just left of the picture in
    // column 0: -640 / 1440 gives 0 with a remainder, and the differing signs lower it to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

}  // namespace

PictureArea fitPicture(int drawableWidth, int drawableHeight) {
    const int w = std::max(drawableWidth, 1);
    const int h = std::max(drawableHeight, 1);
    PictureArea area;
    if (static_cast<long>(w) * 3 >= static_cast<long>(h) * 4) {
        area.height = h;  // wider than 4:3: bars left and right
        // 4h/3 rounded to nearest in integers: h = 500 gives 4003 / 6 = 667. The branch condition
        // keeps this within w.
        area.width = std::max(1, static_cast<int>((8L * h + 3) / 6));
    } else {
        area.width = w;  // taller than 4:3: bars above and below
        area.height = std::max(1, static_cast<int>((6L * w + 4) / 8));
    }
    area.x = (w - area.width) / 2;
    area.y = (h - area.height) / 2;
    return area;
}

void toPictureUnits(const PictureArea& area, int drawableHeight, int& x, int& y) {
    // The area counts y from the bottom but the mouse from the top, so this is the picture's upper
    // edge in mouse coordinates.
    const int top = drawableHeight - area.y - area.height;
    x = floorDiv(static_cast<long>(x - area.x) * PICTURE_W, area.width);
    y = floorDiv(static_cast<long>(y - top) * PICTURE_H, area.height);
}

bool isSoftwareRenderer(const char* renderer) {
    if (renderer == nullptr) return false;
    std::string name = renderer;
    // Lower-cased so the substring search ignores case; the unsigned char parameter keeps bytes
    // above 127 valid for tolower.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

void clearBars(int drawableWidth, int drawableHeight, const PictureArea& area) {
    // The two bars are the same size but for an odd pixel; none when the picture fills it all.
    struct Bar {
        int x, y, width, height;
    };
    const Bar bars[] = {
        {0, 0, area.x, drawableHeight},
        {area.x + area.width, 0, drawableWidth - area.x - area.width, drawableHeight},
        {0, 0, drawableWidth, area.y},
        {0, area.y + area.height, drawableWidth, drawableHeight - area.y - area.height},
    };
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, clear[3]);
    // glClear ignores the viewport, so only the scissor box holds each clear to its bar.
    glEnable(GL_SCISSOR_TEST);
    for (const Bar& bar : bars) {
        // The pair of bars on the sides the picture fills has zero size and is skipped.
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

void PictureScaler::beginFrame() {
    glViewport(0, 0, PICTURE_W, PICTURE_H);
    glScissor(0, 0, PICTURE_W, PICTURE_H);
    glEnable(GL_SCISSOR_TEST);  // the screens' own clears stay in the corner too
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PictureScaler::present(int drawableWidth, int drawableHeight, const PictureArea& area) {
    // beginFrame left the scissor on; it would clip the stretched quad to the corner.
    glDisable(GL_SCISSOR_TEST);
    if (texture_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture_ = name;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TEXTURE_W, TEXTURE_H, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        // Only level 0 exists, and the default minifying filter needs mipmaps, so without this the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Must come before the bars and the quad, which overwrite the corner the frame was drawn in.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, PICTURE_W, PICTURE_H);

    clearBars(drawableWidth, drawableHeight, area);
    glViewport(area.x, area.y, area.width, area.height);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // White leaves the texture's colours unchanged when they are multiplied by it.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Texel centres from the first to the last of the 640 x 480, so the filter never reaches
    // past the picture into the rest of the texture.
    const float s0 = 0.5f / TEXTURE_W, s1 = (PICTURE_W - 0.5f) / TEXTURE_W;
    const float t0 = 0.5f / TEXTURE_H, t1 = (PICTURE_H - 0.5f) / TEXTURE_H;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s1, t0);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(s1, t1);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(s0, t1);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void PictureScaler::release() {
    if (texture_ != 0) {
        GLuint name = texture_;
        glDeleteTextures(1, &name);
    }
    // Zero makes a later present create a new texture and a second release do nothing.
    texture_ = 0;
}
