#include "render/world_draw.h"

#include "render/opengl.h"

#include "render/model.h"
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

void drawSquare(const Cell& cell, Model* models) {
    const Tint tint = heatTint(cell);
    glColor4f(tint.r, tint.g, tint.b, 1.0f);
    switch (cell.cellType) {
        case CELL_BRICK_WALL:
            glDisable(GL_LIGHTING);
            models[MODEL_BRICK_WALL].drawModel();
            glEnable(GL_LIGHTING);
            break;
        case CELL_METAL_BOX:
            // Shiny: unlit and added onto what lies behind.
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glColor4f(tint.r, tint.g, tint.b, 0.8f);
            models[MODEL_METAL_BOX].drawModel();
            glEnable(GL_LIGHTING);
            glDisable(GL_BLEND);
            break;
        case CELL_METAL_BALL:
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glColor4f(tint.r, tint.g, tint.b, 0.8f);
            glRotatef(cell.animA * -15.0f, 0.0f, 0.0f, 1.0f);
            glRotatef(cell.animB * 15.0f, 1.0f, 0.0f, 1.0f);
            models[MODEL_METAL_BALL].drawModel();
            glEnable(GL_LIGHTING);
            glDisable(GL_BLEND);
            break;
        case CELL_CRUMBLING_WALL:
            models[MODEL_CRUMBLING_WALL].drawModel();
            glEnable(GL_LIGHTING);
            break;
        case CELL_WOODEN_CRATE:
            models[MODEL_WOODEN_CRATE].drawModel();
            break;
        case CELL_FIXED_METAL_BOX:
            models[MODEL_FIXED_METAL_BOX].drawModel();
            break;
        case CELL_EXPLOSION:
            // Grows from the floor and fades in with its size.
            glEnable(GL_BLEND);
            glColor4f(1.0f, 0.2f, 0.2f, 0.2f * cell.animB);
            glTranslatef(0.0f, -2.0f, 0.0f);
            glScalef(0.5f * cell.animB, 0.5f * cell.animB, 0.5f * cell.animB);
            models[MODEL_EXPLOSION].drawModel();
            glDisable(GL_BLEND);
            break;
        case CELL_POWDER_KEG:
            glRotatef(cell.animA, 0.0f, 1.0f, 0.0f);
            models[MODEL_POWDER_KEG].drawModel();
            break;
        case CELL_BULLDOZER:
            glTranslatef(0.0f, -1.0f, 0.0f);
            glRotatef(cell.animB, 0.0f, 1.0f, 0.0f);
            models[MODEL_BULLDOZER].drawModel();
            break;
        case CELL_BALLOON: {
            glRotatef(cell.animA, 0.0f, 1.0f, 0.0f);
            glTranslatef(0.0f, cell.animB, 0.0f);
            Tint colour;
            if (balloonColour(cell.param, colour)) glColor4f(colour.r, colour.g, colour.b, 1.0f);
            glScalef(1.5f, 1.5f, 1.5f);
            models[MODEL_BALLOON].drawModel();
            break;
        }
        case CELL_TURRET:
            glRotatef(turretAngle(cell.param, cell.param2), 0.0f, 1.0f, 0.0f);
            glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            models[MODEL_TURRET].drawModel();
            break;
        default:
            break;  // a type without a model: only the translation and the colour
    }
}

// Middle of side d of a square, relative to its centre; false for a value that names no side.
bool edgeMidpoint(int32_t side, float& x, float& z) {
    static const float offsets[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    if (side < 1 || side > 4) return false;
    x = offsets[side - 1][0];
    z = offsets[side - 1][1];
    return true;
}

}  // namespace

void drawWorld(const LevelGrid& grid) {
    Model* models = grid.modelTable != nullptr ? grid.modelTable : modelSlots;
    glPushMatrix();
    for (int x = 0; x < GRID_SIZE; ++x) {
        for (int y = 0; y < GRID_SIZE; ++y) {
            const Cell& cell = grid.cells[cellIndex(x, y)];
            if (cell.cellType == CELL_EMPTY) continue;
            glPushMatrix();
            glTranslatef(static_cast<float>(4 * x - 40), 0.0f, static_cast<float>(4 * y - 40));
            glTranslatef(cell.slideX, 0.0f, cell.slideY);
            drawSquare(cell, models);
            glPopMatrix();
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
    glLineWidth(path.lineWidth);
    // The last model drawn leaves its texture bound; the beam is plain light.
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const BeamNode* node = path.firstNode->nextNode; node != nullptr; node = node->nextNode) {
        glPushMatrix();
        glTranslatef(static_cast<float>(4 * node->column - 40), 0.0f,
                     static_cast<float>(4 * node->row - 40));
        glBegin(GL_LINES);
        float x = 0, z = 0;
        glColor4f(path.red, 0.0f, 0.0f, path.alpha);
        if (edgeMidpoint(node->entrySide, x, z)) glVertex3f(x, 0.0f, z);
        glColor4f(0.6f * path.red, 0.0f, 0.0f, path.alpha);
        if (edgeMidpoint(node->exitSide, x, z)) glVertex3f(x, 0.0f, z);
        glEnd();
        glPopMatrix();
    }
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glLineWidth(0.125f);
}
