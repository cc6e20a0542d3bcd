/*
 * Draws by computing a coverage for each pixel and handing it to Picture::blend, which clips and
 * mixes, so shapes and text may run past the picture's edge. Colours stay unclamped floats while a
 * picture is being worked on; rgb() limits them to bytes, and writeBmp builds on its result. The
 * noise functions rest on hash, so a result depends on coordinates and seed alone. Typeface keeps
 * one FreeType library and one face, and its text calls set the size on that shared face before
 * loading glyphs. A failed font load shows only through ok().
 */
#include "tools/art/paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

// t is not clamped here: 0 gives a, 1 gives b, and values outside that range extrapolate. blend
// clamps its coverage first.
Colour mix(Colour a, Colour b, float t) {
    return a * (1 - t) + b * t;
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Gives 0 up to e0, 1 from e1 on and an S-curve between: with edges 0.45 and 0.5, x = 0.475 gives
// t = 0.5 and returns 0.5. The edges must differ, because their distance is the divisor.
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
    // defined and give the same value on every run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and 1
    // is never reached.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float noise(float x, float y, int seed) {
    // floor, not a plain cast, keeps cells even below zero: x = -0.25 lies in cell -1 at fraction
    // 0.75, whereas a cast would put it in cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float u = smoothstep(0, 1, x - fx), v = smoothstep(0, 1, y - fy);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

float fractal(float x, float y, int octaves, int seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed; with a shared one, the layers would repeat the same
        // lattice values at different scales.
        sum += noise(x, y, seed + o * 101) * amplitude;
        total += amplitude;
        x *= 2;
        y *= 2;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights keeps the range of a single noise call: three octaves weigh
    // 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or the divisor is zero.
    return sum / total;
}

Picture::Picture(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Picture::blend(int x, int y, Colour c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    Colour& p = at(x, y);
    p = mix(p, c, clamp01(a));
}

void Picture::rect(float x0, float y0, float x1, float y1, Colour c, float a) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            // Coverage of the pixel square by the rectangle, for soft edges at fractions.
            const float cx = std::fmin(fl(x) + 1.0f, x1) - std::fmax(static_cast<float>(x), x0);
            // For example x0 = 2.25 and x1 = 4 give pixel 2 a width of 3 - 2.25 = 0.75 and pixel 3
            // a full 1. The product of width and height is the covered area.
            const float cy = std::fmin(fl(y) + 1.0f, y1) - std::fmax(static_cast<float>(y), y0);
            if (cx > 0 && cy > 0) blend(x, y, c, a * cx * cy);
        }
    }
}

void Picture::disc(float cx, float cy, float r, Colour c, float a, float ring) {
    const int x0 = static_cast<int>(cx - r - 2), x1 = static_cast<int>(cx + r + 2);
    const int y0 = static_cast<int>(cy - r - 2), y1 = static_cast<int>(cy + r + 2);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre. Coverage falls from 1 at r - 0.5 to 0 at r + 0.5,
            // so a centre exactly on the edge gets one half.
            const float d = std::hypot(fl(x) + 0.5f - cx, fl(y) + 0.5f - cy);
            float cover = clamp01(r - d + 0.5f);
            // The ring grows inward from r: radius 10 with ring 3 inks the distances from 7 to 10.
            if (ring > 0) cover *= clamp01(d - (r - ring) + 0.5f);
            blend(x, y, c, a * cover);
        }
    }
}

void Picture::line(float x0, float y0, float x1, float y1, float w, Colour c, float a) {
    const int minX = static_cast<int>(std::fmin(x0, x1) - w - 1);
    const int maxX = static_cast<int>(std::fmax(x0, x1) + w + 1);
    const int minY = static_cast<int>(std::fmin(y0, y1) - w - 1);
    const int maxY = static_cast<int>(std::fmax(y0, y1) + w + 1);
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor avoids dividing by zero when both ends coincide; the line then becomes a round dot
    // of diameter w.
    const float len2 = std::fmax(dx * dx + dy * dy, 1e-6f);
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const float px = fl(x) + 0.5f - x0, py = fl(y) + 0.5f - y0;
            // Position of the nearest point along the segment. Clamping it to the ends is what
            // gives the line round caps.
            const float t = clamp01((px * dx + py * dy) / len2);
            const float d = std::hypot(px - t * dx, py - t * dy);
            blend(x, y, c, a * clamp01(w * 0.5f - d + 0.5f));
        }
    }
}

Picture Picture::shrunk(int k) const {
    Picture out(width_ / k, height_ / k);
    // The mean is taken over unclamped floats, so pixels brighter than 1 still count in full.
    const float share = 1.0f / fl(k * k);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            Colour sum;
            for (int j = 0; j < k; ++j) {
                for (int i = 0; i < k; ++i) sum = sum + at(x * k + i, y * k + j);
            }
            out.at(x, y) = sum * share;
        }
    }
    return out;
}

std::vector<uint8_t> Picture::rgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    // Clamping comes before the cast because shading can push a channel above 1, which would not
    // fit a byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (const Colour& c : pixels_) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
    }
    return out;
}

bool Picture::writeBmp(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
    // The padding stays zero from the row buffer's initial fill.
    const uint32_t stride = (static_cast<uint32_t>(width_) * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height_);
    uint8_t header[54] = {'B', 'M'};
    // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width_));
    put32(22, static_cast<uint32_t>(height_));  // positive: bottom row first
    header[26] = 1;
    header[28] = 24;
    put32(34, imageBytes);
    put32(38, 2835);
    put32(42, 2835);
    std::fwrite(header, 1, sizeof header, file);
    const std::vector<uint8_t> bytes = rgb();
    std::vector<uint8_t> row(stride, 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
            row[x * 3 + 0] = bytes[i + 2];  // BMP stores blue, green, red
            row[x * 3 + 1] = bytes[i + 1];
            row[x * 3 + 2] = bytes[i + 0];
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

Typeface::Typeface(const std::string& fontPath) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    // Stored before the face is opened, so that the destructor releases the library even when the
    // font cannot be loaded.
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) face_ = face;
}

Typeface::~Typeface() {
    // The face goes first: closing the library also destroys its faces, which would leave this
    // pointer dangling.
    if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {
// A pixelWidth of zero or less means the same as the height. The size persists in the face, so
// each text call sets it again rather than inherit the previous caller's.
FT_Face sized(void* face, int pixelHeight, int pixelWidth) {
    auto* f = static_cast<FT_Face>(face);
    FT_Set_Pixel_Sizes(f, static_cast<FT_UInt>(pixelWidth > 0 ? pixelWidth : pixelHeight),
                       static_cast<FT_UInt>(pixelHeight));
    return f;
}
}  // namespace

float Typeface::measure(const std::string& text, int pixelHeight, int pixelWidth) {
    FT_Face f = sized(face_, pixelHeight, pixelWidth);
    float width = 0;
    for (char c : text) {
        if (FT_Load_Char(f, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
            // Advances come in 1/64 pixel: 1408 means 22 pixels. A character that fails to load
            // adds nothing, matching draw, which skips it without moving the pen.
            width += static_cast<float>(f->glyph->advance.x) / 64.0f;
        }
    }
    return width;
}

Typeface::Box Typeface::glyphBox(char c, int pixelHeight, int pixelWidth) {
    FT_Face f = sized(face_, pixelHeight, pixelWidth);
    Box box;
    if (FT_Load_Char(f, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) return box;
    const FT_GlyphSlot g = f->glyph;
    box.left = g->bitmap_left;
    box.right = g->bitmap_left + static_cast<int>(g->bitmap.width);
    box.top = g->bitmap_top;
    // Negative for ink below the baseline: a top of 20 with 26 rows gives -6. If loading fails,
    // the box is returned with all its zeros.
    box.bottom = g->bitmap_top - static_cast<int>(g->bitmap.rows);
    box.advance = static_cast<float>(g->advance.x) / 64.0f;
    return box;
}

void Typeface::draw(Picture& picture, const std::string& text, float x, float y, int pixelHeight,
                    Colour c, int pixelWidth, float alpha) {
    FT_Face f = sized(face_, pixelHeight, pixelWidth);
    float pen = x;
    const int baseline = static_cast<int>(std::lround(y));
    for (char ch : text) {
        if (FT_Load_Char(f, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        // Only the placement is rounded; pen keeps its fraction, so rounding errors do not add up
        // along the text.
        const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const uint8_t cover =
                    g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                // FreeType rows run top down; the picture's y runs up.
                picture.blend(left + static_cast<int>(col),
                              baseline + g->bitmap_top - 1 - static_cast<int>(row), c,
                              alpha * static_cast<float>(cover) / 255.0f);
            }
        }
        pen += static_cast<float>(g->advance.x) / 64.0f;
    }
}

void Typeface::drawCentred(Picture& picture, const std::string& text, float x, float y,
                           int pixelHeight, Colour c, int pixelWidth, float alpha) {
    // Centres the sum of the advances, not the ink, so side bearings count toward the width.
    draw(picture, text, x - measure(text, pixelHeight, pixelWidth) / 2, y, pixelHeight, c,
         pixelWidth, alpha);
}

}  // namespace art
