// Pictures for the generator: a float RGB canvas with its origin at the lower left (y up, as
// texture coordinate t runs), deterministic noise, simple shapes, text through FreeType, and the
// writers for 24-bit BMP files and for the bytes a model file embeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0;
};
inline Colour operator*(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
inline Colour operator*(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour mix(Colour a, Colour b, float t);
float clamp01(float v);
// Picture coordinates and counts as floats.
inline float fl(int v) {
    return static_cast<float>(v);
}
float smoothstep(float e0, float e1, float x);

// Value noise in [0, 1) on an integer lattice, smoothly interpolated, and its sum of octaves.
float hash(int x, int y, int seed);
float noise(float x, float y, int seed);
float fractal(float x, float y, int octaves, int seed);

class Picture {
  public:
    Picture(int width, int height, Colour fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Colour at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Blends colour over the pixels with coverage a (0 to 1), clipped to the picture.
    void blend(int x, int y, Colour c, float a);
    void rect(float x0, float y0, float x1, float y1, Colour c, float a = 1.0f);
    // Antialiased filled disc; ring when width > 0.
    void disc(float cx, float cy, float r, Colour c, float a = 1.0f, float ring = 0.0f);
    void line(float x0, float y0, float x1, float y1, float width, Colour c, float a = 1.0f);

    // The picture reduced by k per side, each pixel the mean of the k x k it covers (sides a
    // multiple of k).
    Picture shrunk(int k) const;

    // Rows of RGB bytes, bottom row first (t = 0 first), clamped to 0..255.
    std::vector<uint8_t> rgb() const;
    bool writeBmp(const std::string& path) const;

  private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// Text through a TrueType font. Coordinates in picture pixels with y up; the baseline is at y.
class Typeface {
  public:
    explicit Typeface(const std::string& fontPath);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    bool ok() const { return face_ != nullptr; }

    // Width in pixels of the text at this size (and horizontal size).
    float measure(const std::string& text, int pixelHeight, int pixelWidth = 0);
    // Ink bounds of one character, relative to its pen position and baseline.
    struct Box {
        int left = 0, bottom = 0, right = 0, top = 0;
        float advance = 0;
    };
    Box glyphBox(char c, int pixelHeight, int pixelWidth = 0);
    // Draws text with coverage blended in colour c.
    void draw(Picture& picture, const std::string& text, float x, float y, int pixelHeight,
              Colour c, int pixelWidth = 0, float alpha = 1.0f);
    // Draws text centred on x.
    void drawCentred(Picture& picture, const std::string& text, float x, float y, int pixelHeight,
                     Colour c, int pixelWidth = 0, float alpha = 1.0f);

  private:
    void* library_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace art
