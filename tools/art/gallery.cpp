// Renders every model of the game, the font sheet, the backdrop and four sample screens into one
// PNG, so anyone can look at the art. With a third argument it also writes every screen and
// state of the game, each as a PNG of its own, into that folder, and far-models.png: each board
// object's normal and far model side by side, at 20 and at 60 pixels a square. The screens are
// drawn by the game's own drawers. Needs a display (run it under Xvfb):
//   glimmer-gallery BUILD_FOLDER OUTPUT.png [SCREENS_FOLDER]      (BUILD_FOLDER holds data/)
#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frame_host.h"
#include "game/play_session.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "render/model.h"
#include "render/overlay.h"
#include "render/render_state.h"
#include "render/text.h"
#include "render/textures.h"
#include "render/world_draw.h"
#include "screens/screens.h"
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
    // The same, each pixel enlarged to k x k, so a picture of a few pixels can be looked at.
    void grabEnlarged(int x, int y, int w, int h, int k) {
        Canvas small(w, h);
        small.grab(0, 0, w, h);
        for (int row = 0; row < h * k; ++row) {
            for (int column = 0; column < w * k; ++column) {
                std::memcpy(&rgb[(static_cast<size_t>(y + row) * width + x + column) * 3],
                            &small.rgb[(static_cast<size_t>(row / k) * w + column / k) * 3], 3);
            }
        }
    }
    bool writePng(const char* path) const { return ::writePng(path, width, height, rgb); }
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

// The model in the tile's look, with the transforms the board drawing gives it.
void drawInLook(const Tile& tile, const Model& model) {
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

void drawModelTile(const Tile& tile) {
    const Model& model = modelSlots[tile.slot];
    glViewport(0, 0, TILE, TILE);
    glClearColor(0.12f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    drawInLook(tile, model);
}

// A board object on its square, from the play camera's pitch, in a size x size viewport where
// the square is `square` pixels across.
void drawOnSquare(const Tile& tile, const Model& model, int size, int square) {
    glViewport(0, 0, size, size);
    glClearColor(0.12f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double fov = 40, distance = 4.0 * size / (2.0 * square * std::tan(fov / 2 * M_PI / 180));
    gluPerspective(fov, 1, 0.5, 500);
    const double pitch = 60 * M_PI / 180, yaw = 30 * M_PI / 180;
    gluLookAt(distance * std::cos(pitch) * std::sin(yaw), distance * std::sin(pitch),
              distance * std::cos(pitch) * std::cos(yaw), 0, -0.6, 0, 0, 1, 0);
    placeLight(6, 20, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawFloor();
    drawInLook(tile, model);
}

// One row per board object with a far model: normal and far at 20 pixels a square (enlarged
// four times), then normal and far at 60.
bool writeFarSheet(const Tile* tiles, int count, const char* path) {
    constexpr int CELL = 192;
    std::vector<const Tile*> rows;
    for (int i = 0; i < count; ++i) {
        if (farModelSlots[tiles[i].slot].bounded) rows.push_back(&tiles[i]);
    }
    Canvas sheet(4 * CELL, static_cast<int>(rows.size()) * CELL);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Tile& tile = *rows[r];
        const Model* models[2] = {&modelSlots[tile.slot], &farModelSlots[tile.slot]};
        const int y = static_cast<int>(r) * CELL;
        for (int k = 0; k < 2; ++k) {
            drawOnSquare(tile, *models[k], CELL / 4, 20);
            sheet.grabEnlarged(k * CELL, y, CELL / 4, CELL / 4, 4);
            drawOnSquare(tile, *models[k], CELL, 60);
            label(k == 0 ? tile.name : "FAR");
            sheet.grab((2 + k) * CELL, y, CELL, CELL);
        }
    }
    return sheet.writePng(path);
}

// The gallery's own game: the world it shows, its session, and the game's screens on a
// 640 x 480 view drawing them through the frame host.
World galleryWorld;
PlaySession gallerySession;
ViewSize galleryView;
PlayScreen galleryPlay{galleryView};
PageScreens galleryPages{galleryView};
FrameHost galleryHost;

// A square of the sample board.
void put(int x, int y, int32_t type, int32_t beamRule, int32_t param = 0, int32_t param2 = 0,
         float animA = 0, float animB = 0, int32_t enduranceMax = 0, int32_t endurance = 0) {
    Cell& c = galleryWorld.grid.cells[cellIndex(x, y)];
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

// The screens' clock, at a chosen moment of the menu's sway; the frame cap's wait moves it on.
uint32_t galleryTick = 300;
uint32_t galleryClock() {
    return galleryTick;
}
void galleryWait(uint32_t ms) {
    galleryTick += ms;
}

// Most kinds of square around the bulldozer, a beam bouncing off a metal box toward a balloon.
void loadSampleBoard() {
    for (Cell& c : galleryWorld.grid.cells) c = Cell{};
    put(5, 7, CELL_TURRET, BEAM_STOP, 3, 2);
    put(9, 11, CELL_METAL_BOX, BEAM_REFLECT);
    put(5, 12, CELL_BALLOON, BEAM_STOP, 0, 0, 30, 0.4f, 100, 100);
    put(13, 9, CELL_BALLOON, BEAM_STOP, 2, 0, 80, -0.3f);
    put(14, 12, CELL_BALLOON, BEAM_STOP, 5, 0, 140, 0.8f);
    put(10, 10, CELL_BULLDOZER, BEAM_STOP, 0, 0, 45, 45, 100, 70);
    for (int x = 3; x <= 16; ++x) put(x, 14, CELL_BRICK_WALL, BEAM_STOP);
    for (int y = 5; y <= 13; ++y) put(16, y, CELL_BRICK_WALL, BEAM_STOP);
    put(12, 6, CELL_WOODEN_CRATE, BEAM_STOP, 0, 0, 0, 0, 100, 40);
    put(13, 6, CELL_WOODEN_CRATE, BEAM_STOP);
    put(11, 13, CELL_POWDER_KEG, BEAM_STOP, 0, 0, 20);
    put(7, 13, CELL_CRUMBLING_WALL, BEAM_STOP);
    put(8, 13, CELL_CRUMBLING_WALL, BEAM_STOP);
    put(12, 11, CELL_METAL_BALL, BEAM_REFLECT, 0, 0, 3, 2);
    put(7, 8, CELL_FIXED_METAL_BOX, BEAM_REFLECT);
    put(14, 8, CELL_EXPLOSION, BEAM_PASS, 6, 0, 5, 4);
    put(4, 10, CELL_METAL_BOX, BEAM_REFLECT, 0, 0, 0, 0, 100, 50);
    galleryWorld.beam.startBeam();
    galleryWorld.dozer.findBulldozer();
}

// The in-game camera at rest on square (x, y), with the given pitch and zoom.
void restCamera(int x, int y, float pitch, float zoom) {
    restCameraOn(gallerySession, x, y);
    gallerySession.cameraPitch = pitch;
    gallerySession.cameraYaw = 0;
    gallerySession.cameraRoll = 0;
    gallerySession.cameraZoom = zoom;
}

// One frame of the game as the frame loop draws it: the controller with no key down, which
// draws the screen that galleryWorld.state names. The world steps on in play, as in the game.
void gameFrame() {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(0, 0, 0, 0.5f);
    placeLight(0, 20, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    runScreenController(galleryWorld, gallerySession, galleryHost);
}

// The sample board in play, with the flags of the state to show.
void playFrame(void (*state)(GameState&)) {
    loadSampleBoard();
    galleryWorld.state = GameState{};
    galleryWorld.state.lives = START_LIVES;
    galleryWorld.state.levelNumber = 1;
    galleryWorld.state.targetsTotal = 3;
    galleryWorld.state.elapsedSeconds = 65;
    state(galleryWorld.state);
    restCamera(10, 10, 60, -35);
    gameFrame();
}

// The eight turret orientations from above, each with the first steps of its beam, drawn with
// the in-game screen's own camera and drawers.
void drawTurretSample() {
    PlayDrawer& screen = galleryPlay;
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    placeLight(0, 20, 0);
    screen.clearFrame();
    screen.drawBackdrop();
    restCamera(10, 8, 90, -44);
    screen.setCamera(gallerySession);
    screen.drawFloor();
    struct Pair {
        int32_t param, param2;
    };
    const Pair pairs[] = {{1, 4}, {1, 2}, {2, 1}, {2, 3}, {3, 4}, {3, 2}, {4, 3}, {4, 1}};
    int k = 0;
    for (const Pair& pair : pairs) {
        const int cx = 3 + (k % 4) * 5, cy = 5 + (k / 4) * 6;
        for (Cell& c : galleryWorld.grid.cells) c = Cell{};
        // Invisible stops two squares out end the beam early.
        for (int d = -2; d <= 2; ++d) {
            for (int e : {-2, 2}) {
                if (onBoard(cx + d, cy + e)) put(cx + d, cy + e, CELL_EMPTY, BEAM_STOP);
                if (onBoard(cx + e, cy + d)) put(cx + e, cy + d, CELL_EMPTY, BEAM_STOP);
            }
        }
        put(cx, cy, CELL_TURRET, BEAM_STOP, pair.param, pair.param2);
        galleryWorld.beam.startBeam();
        galleryWorld.beam.resetBeam();
        galleryWorld.beam.traceBeam();
        screen.drawWorld(galleryWorld);
        screen.drawBeam(galleryWorld);
        ++k;
    }
}

// Every screen and state a player meets, by name.
struct Shot {
    const char* name;
    void (*draw)();
};

void menuAt(float angle, float target, int32_t item) {
    galleryTick = 300;
    galleryWorld.state.screen = SCREEN_MENU;
    galleryWorld.state.menuAngle = angle;
    galleryWorld.state.menuAngleTarget = target;
    galleryWorld.state.menuItem = item;
    gameFrame();
}

void pageFrame(int32_t screen) {
    galleryWorld.state.screen = screen;
    gameFrame();
}

const Shot shots[] = {
    {"menu-play", [] { menuAt(0, 0, MENU_PLAY); }},
    {"menu-turning", [] { menuAt(40, 90, MENU_QUIT); }},
    {"menu-quit", [] { menuAt(90, 90, MENU_QUIT); }},
    {"menu-help", [] { menuAt(180, 180, MENU_HELP); }},
    {"menu-credits", [] { menuAt(-90, -90, MENU_CREDITS); }},
    {"help-story", [] { pageFrame(SCREEN_HELP_STORY); }},
    {"help-objects", [] { pageFrame(SCREEN_HELP_OBJECTS); }},
    {"help-more-objects", [] { pageFrame(SCREEN_HELP_MORE_OBJECTS); }},
    {"help-keys", [] { pageFrame(SCREEN_HELP_KEYS); }},
    {"credits", [] { pageFrame(SCREEN_CREDITS); }},
    {"dialog-level1", [] { playFrame([](GameState& s) { s.briefing = 1; }); }},
    {"dialog-level9",
     [] {
         playFrame([](GameState& s) {
             s.briefing = 1;
             s.levelNumber = 9;
         });
     }},
    {"play", [] { playFrame([](GameState& s) { s.targetsHit = 1; }); }},
    {"banner-dead",
     [] {
         playFrame([](GameState& s) {
             s.dead = 1;
             s.lives = 3;
         });
     }},
    {"banner-game-over",
     [] {
         playFrame([](GameState& s) {
             s.dead = 1;
             s.gameOver = 1;
             s.lives = 0;
         });
     }},
    {"banner-completed",
     [] {
         playFrame([](GameState& s) {
             s.completed = 1;
             s.targetsHit = 3;
         });
     }},
    {"closing-banner",
     [] {
         playFrame([](GameState& s) {
             s.briefing = 1;
             s.levelNumber = 0;
         });
     }},
};

}  // namespace

// A path given relative to where the gallery was started, made absolute before it changes folder.
std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) return path;
    return std::string(folder) + "/" + path;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s BUILD_FOLDER OUTPUT.png [SCREENS_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::string outputPath = absolute(argv[2]);
    const char* output = outputPath.c_str();
    const std::string screensPath = argc == 4 ? absolute(argv[3]) : std::string();
    const char* screensFolder = argc == 4 ? screensPath.c_str() : nullptr;
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    // A plain window through the game's own platform layer.
    if (!platform::registerWindowClass() ||
        !platform::createWindow("gallery", SCREEN_W, SCREEN_H, platform::WindowMode::Framed) ||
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
    if (const int result = loadModelSlots(); result != MODEL_LOADED) {
        std::fprintf(stderr, "a model file does not load (%d)\n", result);
        return 1;
    }
    buildModelSlots();
    loadFarModelSlots();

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

    resetWorld(galleryWorld);
    fillDialogTexts();
    galleryWorld.state.lives = START_LIVES;
    FrameHost host;
    host.tickCount = galleryClock;
    host.waitMs = galleryWait;
    host.play = &galleryPlay;
    host.screens = &galleryPages;
    galleryHost = host;

    menuAt(0, 0, MENU_PLAY);
    canvas.grab(0, tileRows * TILE, SCREEN_W, SCREEN_H);
    playFrame([](GameState& s) { s.briefing = 1; });
    canvas.grab(SCREEN_W, tileRows * TILE, SCREEN_W, SCREEN_H);
    playFrame([](GameState& s) { s.targetsHit = 1; });
    canvas.grab(0, tileRows * TILE + SCREEN_H, SCREEN_W, SCREEN_H);
    drawTurretSample();
    canvas.grab(SCREEN_W, tileRows * TILE + SCREEN_H, SCREEN_W, SCREEN_H);

    bool shotsWritten = true;
    if (screensFolder != nullptr) {
        std::error_code ignored;
        std::filesystem::create_directories(screensFolder, ignored);
        for (const Shot& shot : shots) {
            shot.draw();
            Canvas picture(SCREEN_W, SCREEN_H);
            picture.grab(0, 0, SCREEN_W, SCREEN_H);
            const std::string path = std::string(screensFolder) + "/" + shot.name + ".png";
            if (!picture.writePng(path.c_str())) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                shotsWritten = false;
            }
        }
        const std::string sheet = std::string(screensFolder) + "/far-models.png";
        if (!writeFarSheet(tiles, static_cast<int>(std::size(tiles)), sheet.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", sheet.c_str());
            shotsWritten = false;
        }
    }

    const bool written = canvas.writePng(output);
    resetModelSlots();
    platform::releaseCurrent();
    platform::deleteContext();
    platform::releaseDeviceContext();
    platform::destroyWindow();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    return shotsWritten ? 0 : 1;
}
