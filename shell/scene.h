// The scene the window carries: the fixed OpenGL state and the game's data (initScene), and the
// frame that draws it.
#pragma once

// The fixed rendering state and the game's data; 1 on success, 0 at the first failure.
int initScene();

// One frame: clear, reset the model-view matrix and colour, then the screen of the moment.
int drawFrame();

// Frames drawn since start; the frame loop's tests read it.
extern unsigned framesDrawn;
