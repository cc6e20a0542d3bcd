// The board and the laser beam drawn in world coordinates, once per frame of play, after the
// camera is set up on the projection matrix (the model-view matrix is the identity here). Both
// leave lighting on and blending off; blending uses the (source alpha, one) function the text
// printer leaves set.
#pragma once

#include <cstdint>

struct BeamPath;
struct Cell;
struct LevelGrid;
struct Model;

// Every occupied square: its model placed at the square and its slide offset, turned and scaled
// by its animation values, tinted redder as it heats up. Models come from the table given (the
// game's model slots, modelSlots, when none is). The opaque objects go first, in column-then-row
// order, then the blended ones (metal boxes, balls, explosions) in the same order, so that what
// stands behind a glass box shows through it. Squares whose model lies wholly outside the view are
// left out; the picture is the same as with every square drawn. A square less than 24 pixels
// across on screen shows its object's far model (see farModelSlots) when the table is the game's
// own model slots and that far model is loaded.
void drawWorld(const LevelGrid& grid, const Model* models = nullptr);

// The model slot the square's object is drawn with; -1 for a type without a model.
int squareModelSlot(const Cell& cell);

// Whether the square's object is drawn blended (added onto what lies behind), and so after the
// opaque ones.
bool drawnBlended(const Cell& cell);

// The model drawWorld shows for the square with the current camera (projection, model-view and
// viewport): the slot's model or its far model; null for a type without a model.
const Model* squareShownModel(const Cell& cell, int column, int row, const Model* models);

// One square exactly as drawWorld draws it with the current camera, in its own matrix push and
// pop, whether in view or not.
void drawSquare(const Cell& cell, int column, int row, const Model* models);

// Whether the square's model (the one squareShownModel names), placed and scaled as drawSquare
// places it, can show anywhere in the view whose clip transform (projection times model-view,
// column-major) is toClip. False for a type without a model and for a model with nothing to draw.
bool squareInView(const Cell& cell, int column, int row, const Model* models,
                  const float toClip[16]);

// The current projection times the current model-view matrix, as squareInView takes it.
void viewMatrix(float toClip[16]);

// The beam's segments, one per node after the turret's, each from the middle of its entry edge
// (colour red, 0, 0, alpha) to the middle of its exit edge (60 percent of that red), in the
// path's current pulse. Nothing without a first node. The pulse itself and the laser sound are
// the frame's work before this call.
void drawBeam(const BeamPath& path);

// The floor under the board: texture 0, white, the floor model lowered by 2 and stretched 20
// times across x and z so that its tile repeats once per square.
void drawFloor();

// What the drawing works out per square, for its callers and tests.
struct Tint {
    float r, g, b;
};
// (1, e, e) with e = endurance / enduranceMax clamped to 0..1, or white without a capacity.
Tint heatTint(const Cell& cell);
// Turn in degrees about y for the turret's (param, param2) pair; 0 for a pair not in the table.
float turretAngle(int32_t param, int32_t param2);
// The balloon colour for param 0 to 6; false for any other value (the heat tint stays).
bool balloonColour(int32_t param, Tint& out);
