/*
 * Reads model files into CPU arrays, turns them into OpenGL textures and compiled display lists,
 * and keeps them in two global slot arrays, near and far. Bytes go from disk through a memory
 * stream to readModel, which checks counts, sizes and face indices before anything is drawn.
 * loadModel then uploads the textures, and buildModelList must follow it before drawModel has a
 * list to call. Loading, building and releasing need a current OpenGL context, while readModel and
 * readModelFile make no OpenGL calls.
 */
#include "render/model.h"

#include <bit>
#include <cstring>
#include <memory>

#include "platform/data_file.h"
#include "render/opengl.h"

static_assert(std::endian::native == std::endian::little,
              "model files are little-endian and read straight into memory");

Model modelSlots[MODEL_SLOT_COUNT];
Model farModelSlots[MODEL_SLOT_COUNT];

namespace {

// Bytes left in the file from the current position, or -1 when the stream cannot tell.
long bytesLeft(std::FILE* file) {
    // Seeks to the end and back, so on success the caller's read position is unchanged: at byte 20
    // of a 100-byte stream the result is 80.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

// Reads count items of itemSize bytes into a new array of T, or fails without allocating when
// the file cannot hold them.
template <typename T>
bool readSection(std::FILE* file, int32_t count, size_t itemSize, T*& out) {
    const size_t bytes = static_cast<size_t>(count) * itemSize;
    const long left = bytesLeft(file);
    // When the remaining length is unknown (-1), this check is skipped and the fread count below
    // decides.
    if (left >= 0 && bytes > static_cast<size_t>(left)) return false;
    // The array belongs to the caller from here on, even if the read then falls short; readModel
    // frees it through releaseArrays. A count of 0 gives an empty, non-null array and succeeds.
    out = new T[bytes / sizeof(T)];
    return std::fread(out, itemSize, static_cast<size_t>(count), file) ==
           static_cast<size_t>(count);
}

// A power of two shares no bits with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Zero and
// negatives fail the first test.
bool isPowerOfTwo(int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// A face may name only corners that have both a position and a texture coordinate, only
// normals that exist, and (when the model has textures) only its own textures.
bool facesInRange(const Model& m) {
    // buildModelList uses one index for both position and texture coordinate, so the smaller count
    // is the limit: with 10 positions and 8 coordinates, index 8 is refused.
    const int32_t corners = m.vertexCount < m.texCoordCount ? m.vertexCount : m.texCoordCount;
    for (int32_t i = 0; i < m.faceCount; ++i) {
        const Face& f = m.faces[i];
        for (int k = 0; k < 3; ++k) {
            if (f.vertex[k] < 0 || f.vertex[k] >= corners) return false;
            if (f.normal[k] < 0 || f.normal[k] >= m.normalCount) return false;
        }
        if (m.textureCount > 0 && (f.texture < 0 || f.texture >= m.textureCount)) return false;
    }
    return true;
}

// The texture binds buildModelList puts in the list: one wherever a face's texture differs from
// the one before, the first face's included.
int32_t textureChanges(const Model& m) {
    // Faces with textures 0, 0, 1, 0 count 3 changes, so the order of the faces matters and not
    // just how many textures they use.
    int32_t changes = 0;
    int32_t current = -1;
    for (int32_t i = 0; i < m.faceCount; ++i) {
        if (m.faces[i].texture != current) ++changes;
        current = m.faces[i].texture;
    }
    return changes;
}

// Each picture is stored as width, height, then its RGB bytes, so a wrong size would also misplace
// the pictures after it. Reading stops at the first failure.
int readTextures(std::FILE* file, int32_t count, std::vector<TextureImage>& textures) {
    textures.resize(static_cast<size_t>(count));
    for (TextureImage& image : textures) {
        int32_t size[2];
        if (std::fread(size, sizeof size, 1, file) != 1) return MODEL_SHORT_TEXTURE;
        image.width = size[0];
        image.height = size[1];
        // Width 4 and up keeps every row a multiple of 4 bytes, as OpenGL's unpacking expects.
        if (!isPowerOfTwo(image.width) || image.width < 4 ||
            image.width > MODEL_TEXTURE_SIDE_LIMIT || !isPowerOfTwo(image.height) ||
            image.height > MODEL_TEXTURE_SIDE_LIMIT) {
            return MODEL_BAD_TEXTURE_SIZE;
        }
        const size_t bytes = static_cast<size_t>(image.width) * image.height * 3;
        const long left = bytesLeft(file);
        if (left >= 0 && bytes > static_cast<size_t>(left)) return MODEL_SHORT_TEXTURE;
        image.pixels.resize(bytes);
        // The pixels are read as a single item, so a partial read returns 0 and counts as short.
        if (std::fread(image.pixels.data(), bytes, 1, file) != 1) return MODEL_SHORT_TEXTURE;
    }
    return MODEL_LOADED;
}

int readInto(std::FILE* file, Model& m, std::vector<TextureImage>& textures) {
    std::rewind(file);
    // The file holds the five counts in this order, and they go straight into the model. A failure
    // further on therefore leaves them set until readModel clears them.
    int32_t* counts[] = {&m.vertexCount, &m.normalCount, &m.texCoordCount, &m.faceCount,
                         &m.textureCount};
    for (int32_t* count : counts) {
        if (std::fread(count, 4, 1, file) != 1) return MODEL_SHORT_COUNTS;
    }
    // The range check has to precede readSection, which casts the count to size_t: a negative one
    // would become an enormous size.
    for (int32_t* count : counts) {
        if (*count < 0 || *count > MODEL_ITEM_LIMIT) return MODEL_BAD_COUNT;
    }
    if (m.textureCount > MODEL_TEXTURE_LIMIT || m.faceCount > MODEL_FACE_LIMIT) {
        return MODEL_BAD_COUNT;
    }

    if (!readSection(file, m.vertexCount, 12, m.vertices)) return MODEL_SHORT_VERTICES;
    if (!readSection(file, m.normalCount, 12, m.normals)) return MODEL_SHORT_NORMALS;
    if (!readSection(file, m.texCoordCount, 8, m.texCoords)) return MODEL_SHORT_TEXCOORDS;
    if (!readSection(file, m.faceCount, 28, m.faces)) return MODEL_SHORT_FACES;
    // buildModelList follows these indices without checking them, so a bad one has to be stopped
    // here.
    if (!facesInRange(m)) return MODEL_BAD_INDEX;
    if (textureChanges(m) > MODEL_TEXTURE_CHANGE_LIMIT) return MODEL_BAD_COUNT;
    return readTextures(file, m.textureCount, textures);
}

}  // namespace

// Frees the arrays only. OpenGL objects are released by releaseGl, which has to be called earlier,
// while textureIds still holds their names.
Model::~Model() {
    releaseArrays();
}

void Model::releaseArrays() {
    delete[] vertices;
    delete[] normals;
    delete[] texCoords;
    delete[] faces;
    delete[] textureIds;
    vertices = normals = texCoords = nullptr;
    faces = nullptr;
    textureIds = nullptr;
    vertexCount = normalCount = texCoordCount = faceCount = textureCount = 0;
    bounded = false;
}

void Model::releaseGl() {
    // readModel sets textureCount without creating textureIds, so a model that was only read has a
    // count but no names to delete.
    if (textureIds != nullptr && textureCount > 0) {
        glDeleteTextures(textureCount, textureIds);
    }
    if (displayList != 0) glDeleteLists(displayList, 1);
    displayList = 0;
    bounded = false;
}

// On success textureCount is set but textureIds is still null; loadModel creates the names from
// the pixels returned in textures.
int readModel(std::FILE* file, Model& model, std::vector<TextureImage>& textures) {
    model.releaseArrays();
    textures.clear();
    const int result = readInto(file, model, textures);
    if (result != MODEL_LOADED) {
        // A half-read model would leave counts that do not match its arrays.
        model.releaseArrays();
        textures.clear();
    }
    return result;
}

namespace {

// The whole file, when it is a regular file within MODEL_FILE_LIMIT.
bool readModelBytes(const char* path, std::vector<uint8_t>& bytes) {
    return platform::readDataFile(path, MODEL_FILE_LIMIT, bytes) == platform::DataFileStatus::Read;
}

int readModelFromBytes(std::vector<uint8_t>& bytes, Model& model,
                       std::vector<TextureImage>& textures) {
    // An empty file gets a stream of no bytes too (its data pointer is never read), so it fails as
    // a file too short for its counts.
    uint8_t none = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        platform::openMemoryStream(bytes.empty() ? &none : bytes.data(), bytes.size()),
        &std::fclose);
    if (!file) return MODEL_CANNOT_OPEN;
    return readModel(file.get(), model, textures);
}

}  // namespace

int readModelFile(const char* path, Model& model, std::vector<TextureImage>& textures) {
    std::vector<uint8_t> bytes;
    if (!readModelBytes(path, bytes)) return MODEL_CANNOT_OPEN;
    return readModelFromBytes(bytes, model, textures);
}

// A file that cannot be read changes nothing, but one that is read and then rejected by readModel
// leaves the slot empty, its old contents already released. The display list is not made here.
int Model::loadModel(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readModelBytes(path, bytes)) return MODEL_CANNOT_OPEN;  // the model stays as it was

    // A reloaded slot lets go of what it made before instead of leaking it.
    releaseGl();
    std::vector<TextureImage> staged;
    const int result = readModelFromBytes(bytes, *this, staged);
    if (result != MODEL_LOADED) return result;

    textureIds = new uint32_t[static_cast<size_t>(textureCount)];
    if (textureCount > 0) glGenTextures(textureCount, textureIds);
    for (int32_t i = 0; i < textureCount; ++i) {
        const TextureImage& image = staged[static_cast<size_t>(i)];
        glBindTexture(GL_TEXTURE_2D, textureIds[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is uploaded. OpenGL's default minifying filter expects mipmaps, and without
        // this line the texture would be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
    return MODEL_LOADED;
}

int Model::buildModelList() {
    // Here bounded also marks whether a corner has been seen: the first is copied to both low and
    // high, later ones widen them. X values 2, -1, 5 give -1 and 5. Vertices no face uses are
    // ignored, and a model without faces stays unbounded.
    bounded = false;
    for (int32_t i = 0; i < faceCount; ++i) {
        for (int32_t corner : faces[i].vertex) {
            const float* v = vertices + 3 * corner;
            for (int k = 0; k < 3; ++k) {
                low[k] = bounded && low[k] < v[k] ? low[k] : v[k];
                high[k] = bounded && high[k] > v[k] ? high[k] : v[k];
            }
            bounded = true;
        }
    }
    displayList = glGenLists(1);
    glNewList(displayList, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    int32_t current = -1;
    for (int32_t i = 0; i < faceCount; ++i) {
        const Face& f = faces[i];
        if (f.texture != current) {
            // OpenGL does not allow a texture bind between glBegin and glEnd, so the batch is
            // closed and reopened around it. For a first face with texture 0 this closes an empty
            // batch, which draws nothing.
            glEnd();
            current = f.texture;
            glBindTexture(GL_TEXTURE_2D, textureCount > 0 ? textureIds[current] : 0);
            glBegin(GL_TRIANGLES);
        }
        for (int k = 0; k < 3; ++k) {
            // glVertex3fv emits the corner with the current texture coordinate and normal, so both
            // must be set before it.
            glTexCoord2fv(texCoords + 2 * f.vertex[k]);
            glNormal3fv(normals + 3 * f.normal[k]);
            glVertex3fv(vertices + 3 * f.vertex[k]);
        }
    }
    glEnd();
    glEndList();
    return 0;
}

// The list's texture binds take effect when it is called, so the model's last texture stays bound
// afterwards.
int Model::drawModel() const {
    glCallList(displayList);
    return 0;
}

const char* modelFileName(int slot) {
    static const char* const names[MODEL_FILE_COUNT] = {
        "data/model01.3DOBJ", "data/model02.3DOBJ", "data/model03.3DOBJ", "data/model04.3DOBJ",
        "data/model05.3DOBJ", "data/model06.3DOBJ", "data/model07.3DOBJ", "data/model08.3DOBJ",
        "data/model09.3DOBJ", "data/model10.3DOBJ", "data/model11.3DOBJ", "data/model12.3DOBJ",
        "data/model13.3DOBJ", "data/model14.3DOBJ", "data/model15.3DOBJ", "data/model16.3DOBJ",
    };
    return slot >= 0 && slot < MODEL_FILE_COUNT ? names[slot] : "";
}

// Stops at the first failure and returns its code; slots before it stay loaded and later ones are
// not touched. buildModelSlots makes the lists afterwards.
int loadModelSlots() {
    for (int slot = 0; slot < MODEL_FILE_COUNT; ++slot) {
        const int result = modelSlots[slot].loadModel(modelFileName(slot));
        if (result != MODEL_LOADED) return result;
    }
    return MODEL_LOADED;
}

void buildModelSlots() {
    for (int slot = 0; slot < MODEL_FILE_COUNT; ++slot) modelSlots[slot].buildModelList();
}

const char* farModelFileName(int slot) {
    static const char* const names[MODEL_FILE_COUNT] = {
        "data/model01-far.3DOBJ",
        "",
        "data/model03-far.3DOBJ",
        "data/model04-far.3DOBJ",
        "data/model05-far.3DOBJ",
        "",
        "",
        "data/model08-far.3DOBJ",
        "data/model09-far.3DOBJ",
        "data/model10-far.3DOBJ",
        "data/model11-far.3DOBJ",
        "",
        "",
        "",
        "",
        "data/model16-far.3DOBJ",
    };
    return slot >= 0 && slot < MODEL_FILE_COUNT ? names[slot] : "";
}

int loadFarModelSlots() {
    int loaded = 0;
    for (int slot = 0; slot < MODEL_FILE_COUNT; ++slot) {
        Model& slotModel = farModelSlots[slot];
        // Released up front so that a slot skipped below does not keep a model from an earlier
        // call. releaseGl goes first because releaseArrays frees the texture names it needs.
        slotModel.releaseGl();
        slotModel.releaseArrays();
        const char* name = farModelFileName(slot);
        // Unlike loadModelSlots, a failure here only leaves the slot out of the returned count,
        // and the loop goes on.
        if (name[0] == '\0' || slotModel.loadModel(name) != MODEL_LOADED) continue;
        slotModel.buildModelList();
        ++loaded;
    }
    return loaded;
}

void resetModelSlots() {
    for (Model* slots : {modelSlots, farModelSlots}) {
        // Runs to MODEL_SLOT_COUNT rather than MODEL_FILE_COUNT, so slots the loaders do not fill
        // are emptied as well.
        for (int slot = 0; slot < MODEL_SLOT_COUNT; ++slot) {
            slots[slot].releaseGl();
            slots[slot].releaseArrays();
        }
    }
}
