/*
 * Copies the back buffer into memory, turns its rows over and passes them to writePng; an OpenGL
 * context must be current.
 */
#include "shell/screenshot.h"

#include <cstring>
#include <vector>

#include "render/opengl.h"

bool saveScreenshot(const char* path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows are packed without padding; at the default alignment of 4, a 9-byte row would take 12
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL hands the bottom row first; a picture file starts at the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return writePng(path, width, height, topDown);
}
