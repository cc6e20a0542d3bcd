// The game's views, set up in one place for every screen, the gallery and the benchmarks: the one
// perspective (60 degrees, the client area's aspect, near 1, far 5000), the in-game camera that
// follows the bulldozer (built on the projection matrix, so the model-view holds only object
// transforms and the light stays put in the world), and the plain 3D view of the other screens.
#pragma once

#include "render/matrix.h"

struct PlaySession;

// The client size last given to the viewport; the perspective's aspect follows it. The game's is
// the shell's, kept in step with the window.
struct ViewSize {
    int width = 640;
    int height = 480;  // never below 1
};

// The perspective: the vertical field of view in degrees, the near and far planes.
inline constexpr double VIEW_FIELD_DEGREES = 60.0;
inline constexpr double VIEW_NEAR = 1.0;
inline constexpr double VIEW_FAR = 5000.0;

// Multiplies the current matrix by the perspective. Selects and resets nothing itself.
void applyPerspective(const ViewSize& view);

// The in-game camera's moves after the perspective, in the order they are made: back by the
// zoom, across by the follow offsets, then the turns.
struct PlayCameraSteps {
    float zoom;              // along z
    float shiftX, shiftY;    // at rest on the bulldozer: -(its world x), its world z
    float pitch, yaw, roll;  // degrees about x, y and z
};
PlayCameraSteps playCameraSteps(const PlaySession& session);

// Projection = perspective, then the session's zoom, follow offsets (cameraFollowX,
// cameraFollowY) and turns (cameraPitch about x, cameraYaw about y, cameraRoll about z), as
// playCameraSteps gives them; model-view = identity.
void setPlayCamera(const PlaySession& session, const ViewSize& view);

// The projection setPlayCamera leaves, worked out in double precision without OpenGL (which
// keeps it in floats): a world point (x, y, z) lies at this matrix times (x, y, z, 1) in clip
// coordinates. For the tests that ask what the play camera shows.
Matrix playCameraMatrix(const PlaySession& session, const ViewSize& view);

// Projection = perspective, model-view = identity, no texture bound: the eye at the origin
// looking along -z, as the menu, credits and help pages draw their models.
void setScreenView(const ViewSize& view);

// The follow offsets as the easing leaves them once the camera has settled on square (column,
// row) with the bulldozer at rest there: the gallery, the benchmarks and the tests start so.
void restCameraOn(PlaySession& session, int column, int row);
