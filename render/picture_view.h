// The game's picture in a window of any size. The picture is 640 x 480 units, 4:3; it is shown as
// large as the drawable allows, centred, with black bars on the other two sides, and looks the
// same at every size (layout, text, camera). Where each pixel costs (a software renderer), the
// scene is drawn at 640 x 480 in a corner of the back buffer and scaled up in one textured quad.
// The shell picks the size and places the picture; the mouse drag counts in picture units.
#pragma once

// The picture's place in the drawable, in pixels, x from the left and y from the bottom as
// OpenGL counts them.
struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
};

// The largest 4:3 area that fits a drawable of that size, centred (at least 1 x 1).
PictureArea fitPicture(int drawableWidth, int drawableHeight);

// A position in the drawable's pixels (x from the left, y from the top, as mouse positions
// come) in the picture's 640 x 480 units; outside the picture it runs past 0 or 640 / 480.
void toPictureUnits(const PictureArea& area, int drawableHeight, int& x, int& y);

// Whether GL_RENDERER names one of Mesa's software rasterizers (llvmpipe, softpipe, swrast).
bool isSoftwareRenderer(const char* renderer);

// Draws the frame at 640 x 480 and shows it scaled up over the picture's area.
class PictureScaler {
  public:
    // Before the frame: viewport and scissor on the bottom-left 640 x 480, cleared.
    void beginFrame();
    // After the frame: copies the 640 x 480 into the scaler's texture and draws it over `area`
    // with linear filtering, the bars around it black. Leaves the fixed render state as the
    // frame had it (lighting and depth test on, blending off, texture 0 bound).
    void present(int drawableWidth, int drawableHeight, const PictureArea& area);
    // Deletes the texture (the context must still be current).
    void release();

  private:
    unsigned texture_ = 0;
};

// Clears the bars beside (or above and below) the picture to black, and nothing else.
void clearBars(int drawableWidth, int drawableHeight, const PictureArea& area);
