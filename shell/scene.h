// The scene the window carries: the fixed OpenGL state and the game's data (initScene), and the
// frame that draws it.
#pragma once

struct GameApp;

// The fixed rendering state, then the game's data in order (pictures, font, level 1 into the
// game's world, the sixteen models and their lists), five lives, the main menu, the dialog texts,
// and the platform's clock in the frame host; 1 on success, 0 at the first failure, with the later
// files left unopened.
int initScene(GameApp& app);

// One frame: clear, reset the model-view matrix and colour, then the screen controller, which
// applies the key rules and draws the screen of the moment.
int drawFrame(GameApp& app);

// Waits until every drawing command sent so far has reached the picture (--stats measures whole
// frames with it).
void finishDrawing();
