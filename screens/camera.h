// The game's views, set up in one place for every screen, the gallery and the benchmarks: the one
// perspective (60 degrees, the client area's aspect, near 1, far 5000), the in-game camera that
// follows the bulldozer (built on the projection matrix, so the model-view holds only object
// transforms and the light stays put in the world), and the plain 3D view of the other screens.
#pragma once

// The client size last given to the viewport; the perspective's aspect follows it.
extern int viewWidth;
extern int viewHeight;  // never below 1

// Multiplies the current matrix by the perspective. Selects and resets nothing itself.
void applyPerspective();

// Projection = perspective, then the zoom, the follow offsets (cameraFollowX, cameraFollowY) and
// the turns (cameraPitch about x, cameraYaw about y, cameraRoll about z); model-view = identity.
void setPlayCamera();

// Projection = perspective, model-view = identity, no texture bound: the eye at the origin
// looking along -z, as the menu, credits and help pages draw their models.
void setScreenView();

// The follow offsets as the easing leaves them once the camera has settled on square (column,
// row) with the bulldozer at rest there: the gallery, the benchmarks and the tests start so.
void restCameraOn(int column, int row);
