// The rule loadTextures applies before it uploads a picture: what fits the driver's largest side
// and, before OpenGL 2.0, only sides that are powers of two.
#include <gtest/gtest.h>

#include "render/textures.h"

namespace {

TEST(TextureLimits, PicturesFitOnlyWithinTheDriversSidesAndShapes) {
    struct Case {
        int32_t width;
        int32_t height;
        TextureLimits limits;
        bool fits;
    };
    const TextureLimits gl11{64, false};
    const TextureLimits strict{4096, false};
    const TextureLimits modern{16384, true};
    const Case cases[] = {
        {64, 64, gl11, true},       {128, 64, gl11, false},       {64, 128, gl11, false},
        {256, 256, gl11, false},    {4096, 1, strict, true},      {8192, 8192, strict, false},
        {512, 256, strict, true},   {640, 480, strict, false},    {5, 3, strict, false},
        {640, 480, modern, true},   {16384, 16384, modern, true}, {16385, 16, modern, false},
        {16, 16385, modern, false}, {0, 16, modern, false},       {16, -4, modern, false},
        {1, 1, gl11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " within " +
                     std::to_string(c.limits.maxSide) + (c.limits.anySide ? " any" : " powers"));
        EXPECT_EQ(textureFits(c.width, c.height, c.limits), c.fits);
    }
}

}  // namespace
