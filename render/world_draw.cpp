#include "render/world_draw.h"

#include <algorithm>
#include <cmath>

#include "render/matrix.h"
#include "render/model.h"
#include "render/opengl.h"
#include "world/beam_path.h"
#include "world/level_grid.h"

Tint heatTint(const Cell& cell) {
    float e = 1.0f;
    if (cell.enduranceMax != 0) {
        e = static_cast<float>(cell.endurance) / static_cast<float>(cell.enduranceMax);
    }
    e = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
    return {1.0f, e, e};
}

float turretAngle(int32_t param, int32_t param2) {
    struct Turn {
        int32_t param, param2;
        float angle;
    };
    static const Turn turns[] = {
        {1, 4, 0.0f},  {1, 2, 270.0f}, {2, 1, 270.0f}, {2, 3, 180.0f},
        {3, 4, 90.0f}, {3, 2, 180.0f}, {4, 3, 90.0f},  {4, 1, 0.0f},
    };
    for (const Turn& t : turns) {
        if (t.param == param && t.param2 == param2) return t.angle;
    }
    return 0.0f;
}

bool balloonColour(int32_t param, Tint& out) {
    static const Tint colours[] = {
        {0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f}, {1.0f, 0.2f, 0.8f},
        {0.2f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.2f}, {0.8f, 0.8f, 0.8f},
    };
    if (param < 0 || param > 6) return false;
    out = colours[param];
    return true;
}

namespace {

// One step of a square's placement: the same values go to OpenGL for the drawing and into a
// matrix of our own for the test against the view.
struct Step {
    enum Kind { TRANSLATE, ROTATE, SCALE } kind;
    float angle, x, y, z;
};

// How a square shows: its model, light and blend, colour and the steps after the move to the
// square and its slide offset.
struct SquareLook {
    int model = -1;  // -1: a type without a model
    bool unlit = false;
    bool blended = false;
    float colour[4] = {1, 1, 1, 1};
    Step steps[3] = {};
    int stepCount = 0;

    void add(Step::Kind kind, float angle, float x, float y, float z) {
        steps[stepCount++] = {kind, angle, x, y, z};
    }
};

SquareLook squareLook(const Cell& cell) {
    SquareLook look;
    const Tint tint = heatTint(cell);
    look.colour[0] = tint.r;
    look.colour[1] = tint.g;
    look.colour[2] = tint.b;
    switch (cell.cellType) {
        case CELL_BRICK_WALL:
            look.model = MODEL_BRICK_WALL;
            look.unlit = true;
            break;
        case CELL_METAL_BOX:
            // Shiny: unlit and added onto what lies behind.
            look.model = MODEL_METAL_BOX;
            look.unlit = look.blended = true;
            look.colour[3] = 0.8f;
            break;
        case CELL_METAL_BALL:
            look.model = MODEL_METAL_BALL;
            look.unlit = look.blended = true;
            look.colour[3] = 0.8f;
            look.add(Step::ROTATE, cell.animA * -15.0f, 0.0f, 0.0f, 1.0f);
            look.add(Step::ROTATE, cell.animB * 15.0f, 1.0f, 0.0f, 1.0f);
            break;
        case CELL_CRUMBLING_WALL:
            look.model = MODEL_CRUMBLING_WALL;
            break;
        case CELL_WOODEN_CRATE:
            look.model = MODEL_WOODEN_CRATE;
            break;
        case CELL_FIXED_METAL_BOX:
            look.model = MODEL_FIXED_METAL_BOX;
            break;
        case CELL_EXPLOSION: {
            // Grows from the floor and fades in with its size.
            look.model = MODEL_EXPLOSION;
            look.blended = true;
            const float size = 0.5f * cell.animB;
            look.colour[0] = 1.0f;
            look.colour[1] = look.colour[2] = 0.2f;
            look.colour[3] = 0.2f * cell.animB;
            look.add(Step::TRANSLATE, 0.0f, 0.0f, -2.0f, 0.0f);
            look.add(Step::SCALE, 0.0f, size, size, size);
            break;
        }
        case CELL_POWDER_KEG:
            look.model = MODEL_POWDER_KEG;
            look.add(Step::ROTATE, cell.animA, 0.0f, 1.0f, 0.0f);
            break;
        case CELL_BULLDOZER:
            look.model = MODEL_BULLDOZER;
            look.add(Step::TRANSLATE, 0.0f, 0.0f, -1.0f, 0.0f);
            look.add(Step::ROTATE, cell.animB, 0.0f, 1.0f, 0.0f);
            break;
        case CELL_BALLOON: {
            look.model = MODEL_BALLOON;
            look.add(Step::ROTATE, cell.animA, 0.0f, 1.0f, 0.0f);
            look.add(Step::TRANSLATE, 0.0f, 0.0f, cell.animB, 0.0f);
            Tint colour;
            if (balloonColour(cell.param, colour)) {
                look.colour[0] = colour.r;
                look.colour[1] = colour.g;
                look.colour[2] = colour.b;
            }
            look.add(Step::SCALE, 0.0f, 1.5f, 1.5f, 1.5f);
            break;
        }
        case CELL_TURRET:
            look.model = MODEL_TURRET;
            look.add(Step::ROTATE, turretAngle(cell.param, cell.param2), 0.0f, 1.0f, 0.0f);
            look.add(Step::ROTATE, -90.0f, 0.0f, 1.0f, 0.0f);
            break;
        default:
            break;  // a type without a model: only the translation and the colour
    }
    return look;
}

// Where the square's placement starts: its centre on the board plus its slide offset, as two
// moves (so OpenGL rounds them as it always has).
void placeSquare(const Cell& cell, int column, int row) {
    glTranslatef(static_cast<float>(4 * column - 40), 0.0f, static_cast<float>(4 * row - 40));
    glTranslatef(cell.slideX, 0.0f, cell.slideY);
}

// Whether any part of the box low..high, carried by the matrix into clip space, can lie inside
// the view volume: false when all of it lies beyond one of the six sides.
bool boxInView(const Matrix& toClip, const float low[3], const float high[3]) {
    // A little slack around the model so the rounding of OpenGL's own transform cannot put a
    // pixel where this test saw none.
    const double slack = 0.01;
    const double* m = toClip.m;
    for (int axis = 0; axis < 3; ++axis) {
        for (double sign : {1.0, -1.0}) {
            // Inside this side: w + sign * (clip coordinate) >= 0, a linear function of the
            // model's point. Its largest value over the box decides.
            double best = m[15] + sign * m[12 + axis];
            for (int k = 0; k < 3; ++k) {
                const double a = m[k * 4 + 3] + sign * m[k * 4 + axis];
                best += a > 0 ? a * (high[k] + slack) : a * (low[k] - slack);
            }
            if (best < 0.0) return false;
        }
    }
    return true;
}

// What the board drawing needs of the camera: the clip transform and how many pixels one unit
// spans at clip depth w = 1 (the projection's vertical scale times half the viewport's height).
struct View {
    float toClip[16];
    float pixelScale;
};

// A square narrower than this on screen shows its object's far model, where it has one.
constexpr float FAR_SQUARE_PIXELS = 24.0f;

// How many pixels a square's side spans where its centre lies; infinite for a centre at or
// behind the eye (such a square is cut by the view's front, so it is close).
float squareSidePixels(const View& view, const Cell& cell, int column, int row) {
    const float* m = view.toClip;
    const float x = static_cast<float>(4 * column - 40) + cell.slideX;
    const float z = static_cast<float>(4 * row - 40) + cell.slideY;
    const float w = m[3] * x + m[11] * z + m[15];
    if (!(w > 0.0f)) return INFINITY;
    return 4.0f * view.pixelScale / w;
}

// The model a square of this look shows: its far model when the square is small on screen, the
// game's own models are in use and that far model has something to draw; else its slot's model.
const Model* lookModel(const SquareLook& look, const Cell& cell, int column, int row,
                       const Model* models, const View& view) {
    if (look.model < 0) return nullptr;
    const Model& distant = farModelSlots[look.model];
    if (models == modelSlots && distant.bounded &&
        squareSidePixels(view, cell, column, row) < FAR_SQUARE_PIXELS) {
        return &distant;
    }
    return &models[look.model];
}

// The squares drawn before a flush: the software renderer only starts filling pixels when it is
// told to, so a few flushes per frame let it fill while the rest of the board is sent.
constexpr int SQUARES_PER_FLUSH = 90;

// Middle of side d of a square, relative to its centre; false for a value that names no side.
bool edgeMidpoint(int32_t side, float& x, float& z) {
    static const float offsets[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    if (side < 1 || side > 4) return false;
    x = offsets[side - 1][0];
    z = offsets[side - 1][1];
    return true;
}

}  // namespace

namespace {

void drawLook(const SquareLook& look, const Cell& cell, int column, int row, const Model* model) {
    glPushMatrix();
    placeSquare(cell, column, row);
    glColor4fv(look.colour);
    for (int i = 0; i < look.stepCount; ++i) {
        const Step& s = look.steps[i];
        if (s.kind == Step::TRANSLATE) glTranslatef(s.x, s.y, s.z);
        if (s.kind == Step::ROTATE) glRotatef(s.angle, s.x, s.y, s.z);
        if (s.kind == Step::SCALE) glScalef(s.x, s.y, s.z);
    }
    if (model != nullptr) {
        if (look.unlit) glDisable(GL_LIGHTING);
        if (look.blended) glEnable(GL_BLEND);
        model->drawModel();
        if (look.unlit) glEnable(GL_LIGHTING);
        if (look.blended) glDisable(GL_BLEND);
    }
    glPopMatrix();
}

bool lookInView(const SquareLook& look, const Cell& cell, int column, int row, const Model* shown,
                const float toClip[16]) {
    if (shown == nullptr) return false;
    const Model& model = *shown;
    if (!model.bounded) return false;  // nothing in its list
    Matrix place;
    for (int k = 0; k < 16; ++k) place.m[k] = toClip[k];
    place.translate(4 * column - 40, 0.0, 4 * row - 40);
    place.translate(cell.slideX, 0.0, cell.slideY);
    for (int i = 0; i < look.stepCount; ++i) {
        const Step& s = look.steps[i];
        if (s.kind == Step::TRANSLATE) place.translate(s.x, s.y, s.z);
        if (s.kind == Step::ROTATE) place.rotate(s.angle, s.x, s.y, s.z);
        if (s.kind == Step::SCALE) place.scale(s.x, s.y, s.z);
    }
    return boxInView(place, model.low, model.high);
}

}  // namespace

int squareModelSlot(const Cell& cell) {
    return squareLook(cell).model;
}

bool drawnBlended(const Cell& cell) {
    return squareLook(cell).blended;
}

void viewMatrix(float toClip[16]) {
    float projection[16], modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    Matrix p, v;
    for (int k = 0; k < 16; ++k) {
        p.m[k] = projection[k];
        v.m[k] = modelView[k];
    }
    const Matrix both = p.times(v);
    for (int k = 0; k < 16; ++k) toClip[k] = static_cast<float>(both.m[k]);
}

namespace {

View currentView() {
    View view{};
    viewMatrix(view.toClip);
    // The camera's turns and moves may sit on either matrix; they keep lengths, so the length of
    // the clip transform's y row is the projection's own vertical scale.
    const float* m = view.toClip;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    view.pixelScale =
        std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]) * 0.5f * static_cast<float>(viewport[3]);
    return view;
}

}  // namespace

const Model* squareShownModel(const Cell& cell, int column, int row, const Model* models) {
    return lookModel(squareLook(cell), cell, column, row, models, currentView());
}

void drawSquare(const Cell& cell, int column, int row, const Model* models) {
    const SquareLook look = squareLook(cell);
    drawLook(look, cell, column, row, lookModel(look, cell, column, row, models, currentView()));
}

bool squareInView(const Cell& cell, int column, int row, const Model* models,
                  const float toClip[16]) {
    const SquareLook look = squareLook(cell);
    return lookInView(look, cell, column, row,
                      lookModel(look, cell, column, row, models, currentView()), toClip);
}

void drawWorld(const LevelGrid& grid, const Model* models) {
    if (models == nullptr) models = modelSlots;
    const View view = currentView();
    int sinceFlush = 0;
    glPushMatrix();
    // The opaque objects first, then the shiny boxes, balls and explosions: these are added onto
    // what lies behind them and write depth, so whatever stands behind one must be there before.
    for (const bool blended : {false, true}) {
        for (int x = 0; x < GRID_SIZE; ++x) {
            for (int y = 0; y < GRID_SIZE; ++y) {
                const Cell& cell = grid.cells[cellIndex(x, y)];
                if (cell.cellType == CELL_EMPTY) continue;
                const SquareLook look = squareLook(cell);
                if (look.blended != blended) continue;
                const Model* shown = lookModel(look, cell, x, y, models, view);
                if (!lookInView(look, cell, x, y, shown, view.toClip)) continue;
                drawLook(look, cell, x, y, shown);
                if (++sinceFlush == SQUARES_PER_FLUSH) {
                    glFlush();
                    sinceFlush = 0;
                }
            }
        }
    }
    glPopMatrix();
}

void drawFloor() {
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(-2.0f, -2.0f, -2.0f);
    glScalef(20.0f, 1.0f, 20.0f);
    modelSlots[MODEL_FLOOR].drawModel();
    glPopMatrix();
}

void drawBeam(const BeamPath& path) {
    if (path.firstNode == nullptr) return;
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // The width is counted in the 640 x 480 picture's pixels, so a bigger picture has a beam as
    // broad for its size.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glLineWidth(path.lineWidth * static_cast<float>(std::max(viewport[3], 1)) / 480.0f);
    // The last model drawn leaves its texture bound; the beam is plain light.
    glBindTexture(GL_TEXTURE_2D, 0);
    // One line list for the whole beam, each segment placed at its square. A node with a side
    // that names no edge would have a single point, which draws nothing: it is left out, so the
    // pairs that follow stay paired.
    glBegin(GL_LINES);
    for (const BeamNode* node = path.firstNode->nextNode; node != nullptr; node = node->nextNode) {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        if (!edgeMidpoint(node->entrySide, x0, z0) || !edgeMidpoint(node->exitSide, x1, z1)) {
            continue;
        }
        const float cx = static_cast<float>(4 * node->column - 40);
        const float cz = static_cast<float>(4 * node->row - 40);
        glColor4f(path.red, 0.0f, 0.0f, path.alpha);
        glVertex3f(cx + x0, 0.0f, cz + z0);
        glColor4f(0.6f * path.red, 0.0f, 0.0f, path.alpha);
        glVertex3f(cx + x1, 0.0f, cz + z1);
    }
    glEnd();
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glLineWidth(0.125f);
}
