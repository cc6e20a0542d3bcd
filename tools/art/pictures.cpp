#include "tools/art/pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

const char fontSheetGlyphs[65] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()[]{}<>/\\?-=+'\",.:";

Picture makeFontSheet(Typeface& font) {
    // Every glyph advances a full cell and every line a full cell height, so the glyphs keep a
    // margin inside their cells: capitals about two thirds of the cell high, centred, leave a
    // clear gap between the lines of a dialog. Wide, heavy letters (drawn twice, a little
    // apart) keep the words together and bright; the sheet is added onto the screen, so more
    // ink reads as more light.
    constexpr int cell = 32, height = 28, width = 32;
    const int capHeight = font.glyphBox('H', height, width).top;
    const int baseline = (cell - capHeight) / 2;
    Picture sheet(256, 256);
    for (int g = 1; g < 64; ++g) {
        const char c = fontSheetGlyphs[g];
        const int cellX = (g % 8) * cell;
        const int cellY = 256 - (g / 8 + 1) * cell;  // bottom of the cell, y up
        // Narrow the glyphs that would not fit across the cell with pixels to spare (linear
        // filtering must never pick up ink of the neighbouring cell), then move the tall ones
        // up or down into it; only a glyph taller than the cell is made smaller.
        int h = height, w = width;
        Typeface::Box box = font.glyphBox(c, h, w);
        while (w > 12 && box.right - box.left > cell - 7) box = font.glyphBox(c, h, --w);
        while (h > 12 && box.top - box.bottom > cell - 4) box = font.glyphBox(c, --h, w);
        const int lift = std::clamp(baseline, 2 - box.bottom, cell - 3 - box.top);
        const float x = static_cast<float>(cellX) + cell / 2.0f - 0.7f -
                        static_cast<float>(box.left + box.right) / 2.0f;
        for (float dx : {0.0f, 0.7f, 1.4f}) {
            font.draw(sheet, std::string(1, c), x + dx, static_cast<float>(cellY + lift), h,
                      {1, 1, 1}, w);
        }
    }
    return sheet;
}

Picture makeEmblemPicture(Typeface& font, int size) {
    constexpr float PI = std::numbers::pi_v<float>;
    // Drawn on a plan of 128 units across, scaled to the size asked for.
    const float k = fl(size) / 128;
    Picture p(size, size);
    const Colour gold{1.0f, 0.75f, 0.2f}, green{0.3f, 1.0f, 0.4f};
    p.disc(64 * k, 64 * k, 62 * k, gold * 0.35f);
    p.disc(64 * k, 64 * k, 62 * k, gold, 1.0f, 5 * k);
    p.disc(64 * k, 64 * k, 54 * k, gold * 0.7f, 1.0f, 2 * k);
    // Wild hair.
    for (int i = 0; i < 9; ++i) {
        const float a = PI * (0.15f + 0.7f * static_cast<float>(i) / 8);
        p.line((64 + 22 * std::cos(a)) * k, (72 + 16 * std::sin(a)) * k,
               (64 + 44 * std::cos(a)) * k, (72 + 36 * std::sin(a)) * k, 5 * k,
               {0.9f, 0.9f, 0.95f});
    }
    p.disc(64 * k, 62 * k, 28 * k, Colour{0.95f, 0.7f, 0.5f} * 0.8f);  // face
    for (float x : {51.0f, 77.0f}) {                                   // goggles
        p.disc(x * k, 68 * k, 11 * k, {0.3f, 0.3f, 0.32f});
        p.disc(x * k, 68 * k, 8 * k, green);
        p.disc((x - 3) * k, 71 * k, 2.5f * k, {1, 1, 1});
    }
    p.line(40 * k, 68 * k, 88 * k, 68 * k, 2 * k, {0.3f, 0.3f, 0.32f}, 0.6f);
    // Moustache and a grin.
    p.line(50 * k, 50 * k, 64 * k, 54 * k, 5 * k, {0.9f, 0.9f, 0.95f});
    p.line(78 * k, 50 * k, 64 * k, 54 * k, 5 * k, {0.9f, 0.9f, 0.95f});
    p.line(56 * k, 43 * k, 72 * k, 43 * k, 3 * k, {0.4f, 0.1f, 0.1f});
    font.drawCentred(p, "UF", 64 * k, 12 * k, static_cast<int>(14 * k), gold);
    return p;
}

Picture makeBackdrop() {
    constexpr int size = 512;
    Picture p(size, size);
    const Colour deep{0.015f, 0.02f, 0.06f}, violet{0.09f, 0.04f, 0.16f};
    const Colour teal{0.02f, 0.12f, 0.14f}, ember{0.16f, 0.05f, 0.05f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            Colour c = mix(deep, violet, smoothstep(0.0f, 1.0f, v * 0.8f + u * 0.2f));
            // Slow clouds of two colours drifting through the dark.
            const float cloud = fractal(u * 4.0f, v * 4.0f, 5, 7);
            const float wisp = fractal(u * 6.0f + 3.1f, v * 3.0f, 5, 19);
            c = c + teal * smoothstep(0.45f, 0.8f, cloud) * 0.9f;
            c = c + ember * smoothstep(0.5f, 0.85f, wisp) * 0.6f;
            // A faint board of squares, brighter toward the middle.
            const float gx = std::fabs(std::fmod(u * 16.0f, 1.0f) - 0.5f);
            const float gy = std::fabs(std::fmod(v * 16.0f, 1.0f) - 0.5f);
            const float grid = smoothstep(0.47f, 0.5f, std::max(gx, gy));
            const float centre = 1.0f - smoothstep(0.1f, 0.75f, std::hypot(u - 0.5f, v - 0.5f));
            // None of it in the top band of the screen, where the menu's title plate hovers.
            const float clear = 1.0f - smoothstep(0.66f, 0.74f, v);
            c = c + Colour{0.05f, 0.09f, 0.13f} * (grid * (0.35f + 0.65f * centre) * clear);
            p.at(x, y) = c;
        }
    }
    // Scattered specks of light.
    for (int i = 0; i < 140; ++i) {
        const float x = hash(i, 1, 3) * size, y = hash(i, 2, 3) * size;
        const float k = hash(i, 3, 3);
        p.disc(x, y, 0.6f + 1.1f * k * k, {0.55f, 0.6f, 0.75f}, 0.25f + 0.45f * k);
    }
    return p;
}

}  // namespace art
