// The game's 3D objects: a model file (.3DOBJ) holds one triangle model with its textures; at
// start-up each file is read into a model slot, its textures go to OpenGL and its triangles are
// compiled into one display list. Drawing a model is one list call; the caller sets position,
// colour, blending and lighting beforehand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// One triangle: corner k takes its position and its texture coordinate from entry vertex[k] of
// the model's vertices and texture coordinates, its normal from entry normal[k] of the normals.
struct Face {
    int32_t vertex[3];
    int32_t normal[3];
    int32_t texture;
};
static_assert(sizeof(Face) == 28, "a face is seven int32 in the model file");

// Results of loadModel.
enum : int {
    MODEL_LOADED = 0,
    MODEL_CANNOT_OPEN = -1,       // the file cannot be opened, is not a regular file or is
                                  // larger than MODEL_FILE_LIMIT
    MODEL_SHORT_COUNTS = -2,      // one of the five counts cannot be read
    MODEL_SHORT_VERTICES = -3,    // fewer vertices than the count says
    MODEL_SHORT_NORMALS = -4,     // fewer normals than the count says
    MODEL_SHORT_TEXCOORDS = -5,   // fewer texture coordinates than the count says
    MODEL_SHORT_FACES = -6,       // fewer faces than the count says
    MODEL_BAD_COUNT = -7,         // a count is negative or above its limit, or the faces change
                                  // texture more often than MODEL_TEXTURE_CHANGE_LIMIT
    MODEL_BAD_INDEX = -8,         // a face names a corner, normal or texture it does not have
    MODEL_BAD_TEXTURE_SIZE = -9,  // a texture side is not a power of two (width 4..4096,
                                  // height 1..4096)
    MODEL_SHORT_TEXTURE = -10,    // the file ends inside its texture section
};

// Limits that no model of the game comes near; anything above them is a broken file.
constexpr int32_t MODEL_ITEM_LIMIT = 1 << 20;  // vertices, normals, texture coordinates
// What one model may cost each time it is drawn: its triangles, and the texture binds its list
// makes (a bind wherever a face's texture differs from the face before). The game's largest model
// has 800 faces and its most changes are 2; the board draws a model on each of up to 400 squares.
constexpr int32_t MODEL_FACE_LIMIT = 8192;
constexpr int32_t MODEL_TEXTURE_CHANGE_LIMIT = 256;
constexpr int32_t MODEL_TEXTURE_LIMIT = 64;
constexpr int32_t MODEL_TEXTURE_SIDE_LIMIT = 4096;
// The largest model file read; the game's biggest is under 1 MB. A larger file, or anything that
// is not a regular file, cannot be opened as a model.
constexpr size_t MODEL_FILE_LIMIT = size_t{64} << 20;

// A texture of a model file as read, before it goes to OpenGL: rows of width RGB pixels, the
// first row at texture coordinate t = 0.
struct TextureImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// One model slot. It owns its geometry arrays (kept after the list is compiled), its texture
// names and its display list.
struct Model {
    float* vertices = nullptr;   // vertexCount triples x, y, z
    float* normals = nullptr;    // normalCount triples x, y, z
    float* texCoords = nullptr;  // texCoordCount pairs s, t
    Face* faces = nullptr;       // faceCount triangles
    int32_t vertexCount = 0;
    int32_t normalCount = 0;
    int32_t texCoordCount = 0;
    int32_t faceCount = 0;
    int32_t textureCount = 0;
    uint32_t* textureIds = nullptr;  // textureCount OpenGL texture names
    uint32_t displayList = 0;        // 0 until built
    // The box around the corners the list draws, made with the list: what the world drawing
    // tests against the view. Not bounded while the list draws nothing.
    bool bounded = false;
    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};

    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    // Frees the arrays only: the slots go at process exit, after the rendering context, and the
    // textures and the list go with the context.
    ~Model();

    // Reads the file and uploads its textures (rendering context current). 0 or a code above.
    // On failure the model is left empty.
    int loadModel(const char* path);
    // Compiles the faces into a new display list and bounds them (rendering context current).
    // Returns 0.
    int buildModelList();
    // Calls the display list. Returns 0.
    int drawModel() const;

    // Deletes the textures and the display list (rendering context current).
    void releaseGl();
    // Frees the geometry arrays and the texture name array and zeroes the counts.
    void releaseArrays();
};

// Reads a model file's geometry into the model and its textures into `textures`, without
// OpenGL; every count, index and size is checked before it is used. Codes as for loadModel;
// on failure the model is left empty. loadModel is this plus the texture upload.
int readModel(std::FILE* file, Model& model, std::vector<TextureImage>& textures);
int readModelFile(const char* path, Model& model, std::vector<TextureImage>& textures);

// The model slots and what each shows.
enum ModelSlot : int {
    MODEL_TURRET = 0,
    MODEL_METAL_BOX = 1,
    MODEL_BULLDOZER = 2,
    MODEL_EXPLOSION = 3,
    MODEL_BALLOON = 4,
    MODEL_BRICK_WALL = 5,
    MODEL_FLOOR = 6,
    MODEL_POWDER_KEG = 7,
    MODEL_CRUMBLING_WALL = 8,
    MODEL_WOODEN_CRATE = 9,
    MODEL_FIXED_METAL_BOX = 10,
    MODEL_EMBLEM = 11,
    MODEL_MENU_1 = 12,
    MODEL_MENU_2 = 13,
    MODEL_MENU_3 = 14,
    MODEL_METAL_BALL = 15,
};

constexpr int MODEL_SLOT_COUNT = 20;  // slots 16 to 19 stay empty for the whole run
constexpr int MODEL_FILE_COUNT = 16;

extern Model modelSlots[MODEL_SLOT_COUNT];

// "data/model01.3DOBJ" for slot 0 up to "data/model16.3DOBJ" for slot 15.
const char* modelFileName(int slot);

// Start-up's model steps: loadModel for slots 0 to 15 in order, stopping at the first failure
// (whose code is returned; 0 when all loaded), and buildModelList for slots 0 to 15.
int loadModelSlots();
void buildModelSlots();

// Low-detail versions of the board objects' models, drawn in place of a slot's own model where
// its square is small on screen (the board zoomed out). They are optional: a slot whose far file
// is missing or does not load has an empty far model, and its squares always show the normal one.
extern Model farModelSlots[MODEL_SLOT_COUNT];

// "data/model05-far.3DOBJ" for the balloon's slot, and likewise for the other detailed board
// objects the art comes with a far model for (turret, bulldozer, explosion, keg, crumbling wall,
// crate, fixed box, ball); "" for every other slot: the box and the brick wall are already only
// twelve triangles.
const char* farModelFileName(int slot);

// Loads and builds every far model whose file is there (rendering context current), after the
// normal slots. Returns how many loaded; a far file that fails to load leaves its far slot empty.
int loadFarModelSlots();

// Puts every slot and far slot back to empty, deleting its OpenGL objects (rendering context
// current).
void resetModelSlots();
