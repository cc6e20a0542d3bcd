#include "render/textures.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "render/bmp_image.h"
#include "render/opengl.h"

const char textureFileNames[2][50] = {"data/font.bmp", "data/background.bmp"};

uint32_t fontTexture = 0;
uint32_t backgroundTexture = 0;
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
