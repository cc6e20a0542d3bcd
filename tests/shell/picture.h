// Pictures of the game (its screenshots, its window read back) and what the screens look like in
// them: colours as the screens print them, glyph cells, and the main menu, level 1's dialog and
// the head-up display checked at the places the layout fixes, in the 640 x 480 picture's units
// whatever the picture's real size.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pictures {

// A screenshot read back from its PNG file, or a window's picture read from the X server.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    // Where the game's 640 x 480 picture lies in it, in pixels from the top left corner: all of it
    // for a 640 x 480 screenshot, the 4:3 area between the bars of a bigger one.
    int areaX = 0, areaY = 0, areaWidth = 640, areaHeight = 480;

    struct Colour {
        int r, g, b;
    };
    // The pixel in column x, row y from the top left corner.
    Colour pixel(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // (x, y) in the overlay's units: 640 x 480 with y growing upward from the bottom edge; in a
    // bigger picture, the pixel at the middle of that unit.
    Colour at(int x, int y) const {
        return pixel(areaX + (2 * x + 1) * areaWidth / 1280,
                     areaY + (2 * (479 - y) + 1) * areaHeight / 960);
    }
    // The same picture looked at in the 4:3 area (x, y, width, height) from its top left corner.
    Picture inArea(int x, int y, int w, int h) const {
        Picture p = *this;
        p.areaX = x;
        p.areaY = y;
        p.areaWidth = w;
        p.areaHeight = h;
        return p;
    }
    // How many units in [x0, x1) x [y0, y1) pass `test`.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

inline bool readPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Colours as the screens print them: green, red and blue text (their glyph edges blend into the
// picture behind, so a channel well above the other two), the menu's pale yellow labels on the
// carousel's dark blue faces.
inline bool green(Picture::Colour c) {
    return c.g > 90 && c.g > c.r + 50 && c.g > c.b + 50;
}
inline bool red(Picture::Colour c) {
    return c.r > 200 && c.g < 80 && c.b < 80;
}
inline bool blue(Picture::Colour c) {
    return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 60;
}
inline bool label(Picture::Colour c) {
    return c.r > 170 && c.g > 150 && c.r > c.b + 30;
}
inline bool carouselFace(Picture::Colour c) {
    return c.b > 60 && c.b > c.r + 40 && c.b > c.g + 30;
}

// A glyph cell of `cells` 16-unit glyphs at scale 0.5 starting at (x, y): how many of its
// pixels pass `test`.
template <class Test>
inline int inCells(const Picture& p, int x, int y, int cells, Test test) {
    return p.count(x, y, x + 16 * cells, y + 16, test);
}

// How many pixels of two 16 x 16 glyph cells differ in being green: a glyph printed on two
// rows differs only in a few edge pixels (its texture is sampled a little differently), two
// different glyphs in dozens.
inline int glyphDistance(const Picture& a, int ax, int ay, const Picture& b, int bx, int by) {
    int differ = 0;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx)
            differ += green(a.at(ax + dx, ay + dy)) != green(b.at(bx + dx, by + dy)) ? 1 : 0;
    return differ;
}

// Start-up ends on the main menu with PLAY facing the viewer: across the carousel's middle the
// front face is all dark blue and label, with PLAY centred on it. (While it turns, the grey side
// between two faces shows there.)
inline void expectMainMenuWithPlayFacing(const Picture& menu) {
    const int across = menu.count(200, 195, 440, 205,
                                  [](Picture::Colour c) { return carouselFace(c) || label(c); });
    EXPECT_GT(across, 240 * 10 * 9 / 10) << "the front face fills the carousel's middle";
    int left = 640, right = 0, labelPixels = 0;
    for (int y = 150; y < 290; ++y) {
        for (int x = 180; x < 460; ++x) {
            if (!label(menu.at(x, y))) continue;
            ++labelPixels;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GT(labelPixels, 1000);
    // PLAY, four letters: QUIT is narrower, HELP about as wide, CREDITS far wider; HELP's
    // place on the carousel is two turns away, so it never faces the viewer at start.
    EXPECT_NEAR(left, 250, 15);
    EXPECT_NEAR(right, 400, 15);
    EXPECT_NEAR((left + right) / 2, 320, 10) << "the label is centred: the entry faces the viewer";
    EXPECT_GT(inCells(menu, 588, 0, 3, green), 20) << "the version in the bottom right corner";
}

// Level 1's dialog: the uncle's first words in green from x = 112 on the top line (y = 301),
// "OH OH? YOU" with their spaces empty, the blue prompt below, and no head-up display behind.
inline void expectLevelOneDialog(const Picture& dialog) {
    const char* firstWords = "OH OH? YOU";
    for (int i = 0; firstWords[i] != '\0'; ++i) {
        const int ink = inCells(dialog, 112 + 16 * i, 301, 1, green);
        if (firstWords[i] == ' ') {
            EXPECT_EQ(ink, 0) << "glyph " << i << " is a space";
        } else {
            EXPECT_GT(ink, 12) << "glyph " << i << " ('" << firstWords[i] << "') is inked in green";
        }
    }
    EXPECT_GT(dialog.count(185, 158, 455, 171, blue), 100) << "Press SPACE to start!";
    EXPECT_EQ(dialog.count(0, 0, 640, 36, green), 0) << "no head-up display behind the dialog";
}

// The head-up display with its five labels at their places, and no dialog.
inline void expectPlayersDisplay(const Picture& hud) {
    struct Label {
        const char* text;
        int x, y;
    };
    const Label labels[] = {
        {"TARGETS", 0, 18}, {"LIVES", 448, 18}, {"LEVEL", 0, 2},
        {"HEAT", 448, 2},   {"TIME", 272, 18},
    };
    for (const Label& l : labels) {
        const int length = static_cast<int>(std::strlen(l.text));
        for (int i = 0; i < length; ++i) {
            EXPECT_GT(inCells(hud, l.x + 16 * i, l.y, 1, green), 12) << l.text << " glyph " << i;
        }
        EXPECT_EQ(inCells(hud, l.x + 16 * length, l.y, 1, green), 0) << "a space after " << l.text;
    }
    EXPECT_EQ(hud.count(112, 240, 640, 317, green), 0) << "the dialog has gone";
}

}  // namespace pictures
