// Renders every model of the game, the font sheet, the backdrop and two sample screens into one
// PNG, so anyone can look at the art. Needs a display (run it under Xvfb):
//   glimmer-gallery BUILD_FOLDER OUTPUT.png      (BUILD_FOLDER holds data/)
#include <GL/gl.h>
#include <GL/glu.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "render/model.h"
#include "render/overlay.h"
#include "render/render_state.h"
#include "render/text.h"
#include "render/world_draw.h"
#include "world/world.h"

namespace {

constexpr int TILE = 256;
constexpr int COLUMNS = 5;
constexpr int SCREEN_W = 640, SCREEN_H = 480;

struct Canvas {
    int width, height;
    std::vector<uint8_t> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 20) {}
    // Copies the bottom-left w x h pixels of the back buffer to (x, y) counted from the top.
    void grab(int x, int y, int w, int h) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        for (int row = 0; row < h; ++row) {
            std::memcpy(&rgb[(static_cast<size_t>(y + row) * width + x) * 3],
                        &pixels[static_cast<size_t>(h - 1 - row) * w * 3],
                        static_cast<size_t>(w) * 3);
        }
    }
    bool writePng(const char* path) const {
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < height; ++row) {
            png_write_row(png, &rgb[static_cast<size_t>(row) * width * 3]);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return std::fclose(file) == 0;
    }
};

void placeLight(float x, float y, float z) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat position[] = {x, y, z, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
}

void label(const char* text) {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glColor4f(0.6f, 1.0f, 0.6f, 1.0f);
    drawText(4, 4, text, 0.4f);
}

// How each board object is drawn in play, for the tiles.
enum class Look { Lit, Unlit, Shiny, Fire, Flat };

struct Tile {
    int slot;
    const char* name;
    Look look;
    float r, g, b;
};

void drawModelTile(const Tile& tile) {
    glViewport(0, 0, TILE, TILE);
    glClearColor(0.12f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Model& model = modelSlots[tile.slot];
    float radius = 0;
    for (int32_t i = 0; i < model.vertexCount; ++i) {
        const float* p = model.vertices + 3 * i;
        radius = std::fmax(radius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    const bool board = tile.slot <= MODEL_METAL_BALL && tile.slot != MODEL_EMBLEM &&
                       tile.slot != MODEL_MENU_1 && tile.slot != MODEL_MENU_2 &&
                       tile.slot != MODEL_MENU_3 && tile.slot != MODEL_FLOOR;
    if (board) radius = 3.2f;
    // Camera on the projection, as in play, from a three-quarter view above.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 1, 0.5, 500);
    const float d = radius * 2.9f;
    gluLookAt(d * 0.55, d * 0.6, d * 0.75, 0, board ? -0.6 : 0, 0, 0, 1, 0);
    placeLight(6, 20, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (board || tile.slot == MODEL_FLOOR) {
        drawFloor();
        if (tile.slot == MODEL_FLOOR) return;
    }
    glColor4f(tile.r, tile.g, tile.b, tile.look == Look::Shiny ? 0.8f : 1.0f);
    switch (tile.look) {
        case Look::Lit:
            break;
        case Look::Unlit:
            glDisable(GL_LIGHTING);
            break;
        case Look::Shiny:
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case Look::Fire:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glColor4f(1.0f, 0.2f, 0.2f, 1.0f);
            break;
        case Look::Flat:
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDisable(GL_CULL_FACE);
            break;
    }
    if (tile.slot == MODEL_BULLDOZER) glTranslatef(0, -1, 0);
    if (tile.slot == MODEL_BALLOON) glScalef(1.5f, 1.5f, 1.5f);
    if (tile.slot == MODEL_EXPLOSION) {
        glTranslatef(0, -2, 0);
        glScalef(2.5f, 2.5f, 2.5f);
    }
    if (tile.slot == MODEL_TURRET) glRotatef(-90, 0, 1, 0);
    model.drawModel();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// A square of a sample board.
void put(LevelGrid& grid, int x, int y, int32_t type, int32_t beamRule, int32_t param = 0,
         int32_t param2 = 0, float animA = 0, float animB = 0, int32_t enduranceMax = 0,
         int32_t endurance = 0) {
    Cell& c = grid.cells[cellIndex(x, y)];
    c = Cell{};
    c.cellType = type;
    c.beamRule = beamRule;
    c.param = param;
    c.param2 = param2;
    c.animA = animA;
    c.animB = animB;
    c.enduranceMax = enduranceMax;
    c.endurance = endurance;
}

// The in-game camera at rest on square (x, y), as the play screen sets it.
void playCamera(int x, int y, float pitch, float zoom) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 640.0 / 480.0, 1, 5000);
    glTranslatef(0, 0, zoom);
    glTranslatef(static_cast<float>(-4 * x + 40), static_cast<float>(4 * y - 40), 0);
    glRotatef(pitch, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawFloor();
}

void clearScreen() {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeLight(0, 20, 0);
    drawBackdrop();
}

// A frame of play: most kinds of square around the bulldozer, a beam bouncing off a metal box
// toward a balloon, the head-up display.
void drawBoardSample(LevelGrid& grid, BeamPath& beam) {
    clearScreen();
    for (Cell& c : grid.cells) c = Cell{};
    put(grid, 5, 7, CELL_TURRET, BEAM_STOP, 3, 2);
    put(grid, 9, 11, CELL_METAL_BOX, BEAM_REFLECT);
    put(grid, 5, 12, CELL_BALLOON, BEAM_STOP, 0, 0, 30, 0.4f, 100, 100);
    put(grid, 13, 9, CELL_BALLOON, BEAM_STOP, 2, 0, 80, -0.3f);
    put(grid, 14, 12, CELL_BALLOON, BEAM_STOP, 5, 0, 140, 0.8f);
    put(grid, 10, 10, CELL_BULLDOZER, BEAM_STOP, 0, 0, 45, 45, 100, 70);
    for (int x = 3; x <= 16; ++x) put(grid, x, 14, CELL_BRICK_WALL, BEAM_STOP);
    for (int y = 5; y <= 13; ++y) put(grid, 16, y, CELL_BRICK_WALL, BEAM_STOP);
    put(grid, 12, 6, CELL_WOODEN_CRATE, BEAM_STOP, 0, 0, 0, 0, 100, 40);
    put(grid, 13, 6, CELL_WOODEN_CRATE, BEAM_STOP);
    put(grid, 11, 13, CELL_POWDER_KEG, BEAM_STOP, 0, 0, 20);
    put(grid, 7, 13, CELL_CRUMBLING_WALL, BEAM_STOP);
    put(grid, 8, 13, CELL_CRUMBLING_WALL, BEAM_STOP);
    put(grid, 12, 11, CELL_METAL_BALL, BEAM_REFLECT, 0, 0, 3, 2);
    put(grid, 7, 8, CELL_FIXED_METAL_BOX, BEAM_REFLECT);
    put(grid, 14, 8, CELL_EXPLOSION, BEAM_PASS, 6, 0, 5, 4);
    put(grid, 4, 10, CELL_METAL_BOX, BEAM_REFLECT, 0, 0, 0, 0, 100, 50);
    beam.startBeam();
    beam.resetBeam();
    beam.traceBeam();
    beam.red = 1.0f;
    beam.alpha = 0.9f;
    playCamera(10, 10, 60, -35);
    drawWorld(grid);
    drawBeam(beam);
    glColor4f(0, 1, 0, 1);
    drawPanel(0, 0, 640, 36);
    drawText(0, 18, "TARGETS : 0/3", 0.5f);
    drawText(448, 18, "LIVES : 5", 0.5f);
    drawText(0, 2, "LEVEL   : 1", 0.5f);
    drawText(448, 2, "HEAT  : 30%", 0.5f);
}

// The eight turret orientations from above, each with the first steps of its beam.
void drawTurretSample(LevelGrid& grid, BeamPath& beam) {
    clearScreen();
    struct Pair {
        int32_t param, param2;
    };
    const Pair pairs[] = {{1, 4}, {1, 2}, {2, 1}, {2, 3}, {3, 4}, {3, 2}, {4, 3}, {4, 1}};
    int k = 0;
    for (const Pair& pair : pairs) {
        const int cx = 3 + (k % 4) * 5, cy = 5 + (k / 4) * 6;
        for (Cell& c : grid.cells) c = Cell{};
        // Invisible stops two squares out end the beam early.
        for (int d = -2; d <= 2; ++d) {
            for (int e : {-2, 2}) {
                if (onBoard(cx + d, cy + e)) put(grid, cx + d, cy + e, CELL_EMPTY, BEAM_STOP);
                if (onBoard(cx + e, cy + d)) put(grid, cx + e, cy + d, CELL_EMPTY, BEAM_STOP);
            }
        }
        put(grid, cx, cy, CELL_TURRET, BEAM_STOP, pair.param, pair.param2);
        beam.startBeam();
        beam.resetBeam();
        beam.traceBeam();
        if (k == 0) playCamera(10, 8, 90, -44);
        drawWorld(grid);
        drawBeam(beam);
        char text[16];
        std::snprintf(text, sizeof text, "%d %d", pair.param, pair.param2);
        glColor4f(1, 1, 1, 1);
        ++k;
    }
}

// The main menu as its screen draws it, at a moment of the sway.
void drawMenuSample(uint32_t tick) {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeLight(0, 20, 0);
    drawBackdrop();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 640.0 / 480.0, 1, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, 0);
    const float t = static_cast<float>(tick) * 0.005f;
    glColor4f(1, 1, 1, 0.5f);
    glPushMatrix();
    glTranslatef(8 * std::sin(t), -5, -100);
    glRotatef(90, 1, 0, 0);
    glRotatef(90, 0, 1, 0);
    glScalef(22, 22, 22);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    modelSlots[MODEL_MENU_2].drawModel();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, -0.5f, -10);
    glRotatef(0 + 90, 0, 1, 0);
    glRotatef(std::sin(t), 1, 0, 0);
    glRotatef(std::cos(t), 0, 1, 0);
    glRotatef(std::sin(t), 1, 0, 1);
    modelSlots[MODEL_MENU_1].drawModel();
    glPopMatrix();
    glPushMatrix();
    const float c = std::cos(t);
    const float w = std::sin(static_cast<float>(tick) * 0.006666667f);
    glTranslatef(2 * c, c + 20, -50);
    glRotatef(90, 1, 0, 0);
    glRotatef(w, 0, 0, 1);
    glRotatef(w, 0, 1, 0);
    glScalef(10, 0, 10);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    modelSlots[MODEL_MENU_3].drawModel();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glPopMatrix();
    glColor4f(0, 0.5f, 0, 1);
    drawText(588, 0, "v1.0", 0.4f);
}

// The uncle's dialog box over the backdrop, with the head-up display's kind of text.
void drawDialogSample() {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeLight(0, 20, 0);
    drawBackdrop();
    glColor4f(0, 1, 0, 1);
    drawPanel(0, 155, 640, 165);
    gameState.spinAngle = 3;
    drawEmblem(48, 288, 50);
    const char* lines[] = {"Oh oh? You dare to challenge", "Uncle Felgar, do you? Fabulous!",
                           "The game is simple, but if you", "have any problems don't look at"};
    for (int i = 0; i < 4; ++i) drawText(112, 301 - 16 * i, lines[i], 0.5f);
    glColor4f(0, 0, 1, 1);
    drawText(185, 158, "Press SPACE to start!", 0.4f);
    glColor4f(0, 1, 0, 1);
    drawPanel(0, 0, 640, 36);
    drawText(0, 18, "TARGETS : 0/3", 0.5f);
    drawText(448, 18, "LIVES : 5", 0.5f);
    drawText(0, 2, "LEVEL   : 1", 0.5f);
    drawText(448, 2, "HEAT  : 25%", 0.5f);
    drawText(272, 18, "TIME :", 0.5f);
    drawText(256, 2, "00:01:05", 0.5f);
    glColor4f(1, 1, 1, 1);
    drawText(0, 464, "The ingenious, yet mad Uncle Felgar is", 0.5f);
    drawText(0, 440, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 !@#$%^&*()[]{}<>/\\?-=+'\",.:", 0.4f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BUILD_FOLDER OUTPUT.png\n", argv[0]);
        return 2;
    }
    const char* output = argv[2];
    char outputPath[4096];
    if (output[0] != '/' && getcwd(outputPath, sizeof outputPath) != nullptr) {
        std::strncat(outputPath, "/", sizeof outputPath - std::strlen(outputPath) - 1);
        std::strncat(outputPath, output, sizeof outputPath - std::strlen(outputPath) - 1);
        output = outputPath;
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    // A plain window through the game's own platform layer.
    if (!platform::registerWindowClass() ||
        !platform::createWindow("gallery", SCREEN_W, SCREEN_H, false) ||
        !platform::getDeviceContext() || !platform::choosePixelFormat(32, 16) ||
        !platform::setPixelFormat() || !platform::createContext() || !platform::makeCurrent()) {
        std::fprintf(stderr, "no OpenGL window (is there a display?)\n");
        return 1;
    }
    platform::showWindow();
    applyFixedRenderState();
    if (loadTextures() != 1) {
        std::fprintf(stderr, "cannot load data/font.bmp and data/background.bmp\n");
        return 1;
    }
    buildFont();
    if (const int result = loadModelSlots(); result != MODEL_LOADED) {
        std::fprintf(stderr, "a model file does not load (%d)\n", result);
        return 1;
    }
    buildModelSlots();

    const Tile tiles[] = {
        {MODEL_TURRET, "TURRET", Look::Lit, 1, 1, 1},
        {MODEL_METAL_BOX, "METAL BOX", Look::Shiny, 1, 1, 1},
        {MODEL_BULLDOZER, "BULLDOZER", Look::Lit, 1, 1, 1},
        {MODEL_EXPLOSION, "EXPLOSION", Look::Fire, 1, 1, 1},
        {MODEL_BALLOON, "BALLOON", Look::Lit, 0.8f, 0.2f, 0.2f},
        {MODEL_BRICK_WALL, "BRICK WALL", Look::Unlit, 1, 1, 1},
        {MODEL_FLOOR, "FLOOR", Look::Lit, 1, 1, 1},
        {MODEL_POWDER_KEG, "POWDER KEG", Look::Lit, 1, 1, 1},
        {MODEL_CRUMBLING_WALL, "CRUMBLING WALL", Look::Lit, 1, 1, 1},
        {MODEL_WOODEN_CRATE, "WOODEN CRATE", Look::Lit, 1, 1, 1},
        {MODEL_FIXED_METAL_BOX, "FIXED METAL BOX", Look::Lit, 1, 1, 1},
        {MODEL_EMBLEM, "EMBLEM", Look::Flat, 1, 1, 1},
        {MODEL_MENU_1, "MENU 1", Look::Lit, 1, 1, 1},
        {MODEL_MENU_2, "MENU 2", Look::Flat, 1, 1, 1},
        {MODEL_MENU_3, "MENU 3", Look::Flat, 1, 1, 1},
        {MODEL_METAL_BALL, "METAL BALL", Look::Shiny, 1, 1, 1},
    };
    const int tileRows = 4;
    Canvas canvas(COLUMNS * TILE, tileRows * TILE + 2 * SCREEN_H);
    int index = 0;
    for (const Tile& tile : tiles) {
        drawModelTile(tile);
        label(tile.name);
        canvas.grab((index % COLUMNS) * TILE, (index / COLUMNS) * TILE, TILE, TILE);
        ++index;
    }
    // The font sheet as it is, on black.
    glViewport(0, 0, TILE, TILE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glEnable(GL_LIGHTING);
    canvas.grab((index % COLUMNS) * TILE, (index / COLUMNS) * TILE, TILE, TILE);
    ++index;
    // Backdrop, lit as the screens draw it, shrunk into a tile.
    glViewport(0, 0, TILE, TILE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeLight(0, 20, 0);
    drawBackdrop();
    label("BACKDROP AS LIT");
    canvas.grab((index % COLUMNS) * TILE, (index / COLUMNS) * TILE, TILE, TILE);

    drawMenuSample(300);
    canvas.grab(0, tileRows * TILE, SCREEN_W, SCREEN_H);
    drawDialogSample();
    canvas.grab(SCREEN_W, tileRows * TILE, SCREEN_W, SCREEN_H);

    static LevelGrid board;
    static BeamPath beam(&board);
    board.modelTable = modelSlots;
    drawBoardSample(board, beam);
    canvas.grab(0, tileRows * TILE + SCREEN_H, SCREEN_W, SCREEN_H);
    drawTurretSample(board, beam);
    canvas.grab(SCREEN_W, tileRows * TILE + SCREEN_H, SCREEN_W, SCREEN_H);

    const bool written = canvas.writePng(output);
    killFont();
    resetModelSlots();
    platform::releaseCurrent();
    platform::deleteContext();
    platform::releaseDeviceContext();
    platform::destroyWindow();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    return 0;
}
