// Pictures of the game's frames for --screenshot: the back buffer read just before it is shown
// and written as an 8-bit RGB PNG file.
#pragma once

#include "platform/png_file.h"

// Reads the back buffer's bottom-left width x height pixels and writes them to `path`.
bool saveScreenshot(const char* path, int width, int height);
