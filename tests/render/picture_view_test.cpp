// The picture's place in a drawable of any size, positions in picture units, and which renderers
// draw in software.
#include "render/picture_view.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureView, TheLargest4To3AreaSitsCentredWithBarsOnTheOtherSides) {
    struct Case {
        int width, height;
        PictureArea area;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // above and below
        {1000, 500, {166, 0, 667, 500}},     // 666.7 rounded to the nearest pixel
        {800, 1000, {0, 200, 800, 600}},
        {641, 480, {0, 0, 640, 480}},  // the odd pixel goes to the right-hand bar
        {320, 1, {159, 0, 1, 1}},
        {0, 0, {0, 0, 1, 1}},  // never nothing to divide by
    };
    for (const Case& c : cases) {
        const PictureArea a = fitPicture(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.width, c.area.width);
        EXPECT_EQ(a.height, c.area.height);
    }
}

TEST(PictureView, PositionsCountInThePicturesUnitsFromItsTopLeftCorner) {
    struct Case {
        int width, height;  // the drawable
        int x, y;           // pixels from its top left corner
        int unitsX, unitsY;
    };
    const Case cases[] = {
        {640, 480, 100, 90, 100, 90},
        {1280, 960, 200, 180, 100, 90},
        {1280, 960, 201, 181, 100, 90},  // a pixel less than a unit stays in the unit
        {1920, 1080, 240, 0, 0, 0},      // the picture's corner past the left bar
        {1920, 1080, 1679, 1079, 639, 479},
        {1920, 1080, 239, 0, -1, 0},  // in the bar: before the picture, not in its first unit
        {1920, 1080, 0, 540, -107, 240},
        {800, 1000, 400, 200, 320, 0},  // below the top bar
        {800, 1000, 400, 100, 320, -80},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        toPictureUnits(fitPicture(c.width, c.height), c.height, x, y);
        EXPECT_EQ(x, c.unitsX) << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
        EXPECT_EQ(y, c.unitsY) << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
    }
}

TEST(PictureView, MesasSoftwareRasterizersAreToldFromHardware) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << (c.renderer ? c.renderer : "none");
    }
}

}  // namespace
