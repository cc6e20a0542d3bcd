// The fixed rendering state the game sets once at start-up and every drawing operation leaves as
// it found it: back-face culling, smooth shading, depth test less-or-equal, blend function
// (source alpha, one) with blending off, lighting with colour material and light 1, 2D textures.
// Start-up sets it; the renderer's tests and the gallery set it to draw as the game does.
#pragma once

// Light 1's position is given in the current model-view space: call it with the identity there
// so the light sits 20 units above the eye.
void applyFixedRenderState();
