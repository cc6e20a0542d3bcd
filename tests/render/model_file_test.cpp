// The model file reader on crafted files: every result code, what a good file fills in, and that
// a failed read leaves the slot empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "render/model.h"
#include "tests/hostile_files.h"

namespace {

// Builds model file bytes field by field.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& i32(int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        data.insert(data.end(), b, b + 4);
        return *this;
    }
    Bytes& f32(float v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        data.insert(data.end(), b, b + 4);
        return *this;
    }
    Bytes& raw(size_t n, uint8_t value) {
        data.insert(data.end(), n, value);
        return *this;
    }
    Bytes& counts(int32_t v, int32_t n, int32_t t, int32_t f, int32_t tex) {
        return i32(v).i32(n).i32(t).i32(f).i32(tex);
    }
    Bytes& face(int32_t a, int32_t b, int32_t c, int32_t n, int32_t texture) {
        return i32(a).i32(b).i32(c).i32(n).i32(n).i32(n).i32(texture);
    }
    Bytes cut(size_t n) const {
        Bytes b = *this;
        b.data.resize(b.data.size() - n);
        return b;
    }
};

// A good model: one triangle, one texture of 4 x 2.
Bytes goodModel(int32_t faceTexture = 0, int32_t width = 4, int32_t height = 2) {
    Bytes b;
    b.counts(3, 1, 3, 1, 1);
    for (int i = 0; i < 9; ++i) b.f32(static_cast<float>(i));
    b.f32(0).f32(1).f32(0);
    for (int i = 0; i < 6; ++i) b.f32(0.25f * static_cast<float>(i));
    b.face(0, 1, 2, 0, faceTexture);
    b.i32(width).i32(height);
    b.raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0x7F);
    return b;
}

// A model of `faces` copies of one triangle on one corner and two textures of 4 x 1; the first
// `changes` faces alternate between the textures (a bind each), the rest keep the last one.
Bytes manyFaces(int32_t faces, int32_t changes) {
    Bytes b;
    b.counts(1, 1, 1, faces, 2).raw(12, 0).raw(12, 0).raw(8, 0);
    for (int32_t i = 0; i < faces; ++i)
        b.face(0, 0, 0, 0, std::max(0, std::min(i, changes - 1)) % 2);
    for (int t = 0; t < 2; ++t) b.i32(4).i32(1).raw(12, 0x7F);
    return b;
}

class ModelFileTest : public ::testing::Test {
  protected:
    // One file per test process: ctest runs the cases side by side.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("glimmer_model_" + std::to_string(::getpid()) + ".3DOBJ"))
                           .string();
    void write(const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!b.data.empty()) std::fwrite(b.data.data(), 1, b.data.size(), f);
        std::fclose(f);
    }
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(ModelFileTest, ResultCodesOfCraftedFiles) {
    const size_t header = 20, vertices = 36, normals = 12, texCoords = 24, faces = 28;
    Bytes sixVertexHeader;  // counts name more corners than the file holds
    struct Case {
        const char* what;
        Bytes bytes;
        int expected;
    };
    const Case cases[] = {
        {"a good file", goodModel(), MODEL_LOADED},
        {"19 bytes", goodModel().cut(goodModel().data.size() - 19), MODEL_SHORT_COUNTS},
        {"empty", Bytes{}, MODEL_SHORT_COUNTS},
        {"vertex section one byte short",
         goodModel().cut(goodModel().data.size() - header - vertices + 1), MODEL_SHORT_VERTICES},
        {"normals short", goodModel().cut(goodModel().data.size() - header - vertices - 4),
         MODEL_SHORT_NORMALS},
        {"texture coordinates short",
         goodModel().cut(goodModel().data.size() - header - vertices - normals - 8),
         MODEL_SHORT_TEXCOORDS},
        {"face section short",
         goodModel().cut(goodModel().data.size() - header - vertices - normals - texCoords - faces +
                         1),
         MODEL_SHORT_FACES},
        {"negative vertex count", Bytes{}.counts(-1, 0, 0, 0, 0), MODEL_BAD_COUNT},
        {"huge face count", Bytes{}.counts(0, 0, 0, MODEL_ITEM_LIMIT + 1, 0), MODEL_BAD_COUNT},
        {"too many textures", Bytes{}.counts(0, 0, 0, 0, MODEL_TEXTURE_LIMIT + 1), MODEL_BAD_COUNT},
        // What one model may cost to draw: its faces and the texture binds between them.
        {"faces at their limit", manyFaces(MODEL_FACE_LIMIT, 0), MODEL_LOADED},
        {"one face over the limit", manyFaces(MODEL_FACE_LIMIT + 1, 0), MODEL_BAD_COUNT},
        {"texture changes at their limit", manyFaces(300, MODEL_TEXTURE_CHANGE_LIMIT),
         MODEL_LOADED},
        {"one texture change over", manyFaces(300, MODEL_TEXTURE_CHANGE_LIMIT + 1),
         MODEL_BAD_COUNT},
        {"corner outside the vertices",
         Bytes{}.counts(1, 1, 1, 1, 0).raw(12, 0).raw(12, 0).raw(8, 0).face(0, 0, 1, 0, 0),
         MODEL_BAD_INDEX},
        {"negative corner",
         Bytes{}.counts(1, 1, 1, 1, 0).raw(12, 0).raw(12, 0).raw(8, 0).face(0, -1, 0, 0, 0),
         MODEL_BAD_INDEX},
        {"corner without a texture coordinate",
         Bytes{}.counts(2, 1, 1, 1, 0).raw(24, 0).raw(12, 0).raw(8, 0).face(0, 1, 0, 0, 0),
         MODEL_BAD_INDEX},
        {"normal outside the normals",
         Bytes{}.counts(1, 1, 1, 1, 0).raw(12, 0).raw(12, 0).raw(8, 0).face(0, 0, 0, 1, 0),
         MODEL_BAD_INDEX},
        {"texture outside the textures", goodModel(1), MODEL_BAD_INDEX},
        {"texture width not a power of two", goodModel(0, 6, 2), MODEL_BAD_TEXTURE_SIZE},
        {"texture width 2 (rows not 4-byte multiples)", goodModel(0, 2, 2), MODEL_BAD_TEXTURE_SIZE},
        {"texture height 0", goodModel(0, 4, 0), MODEL_BAD_TEXTURE_SIZE},
        {"texture wider than 4096", goodModel(0, 8192, 1).cut(8192 * 3), MODEL_BAD_TEXTURE_SIZE},
        {"file ends in the pixels", goodModel().cut(1), MODEL_SHORT_TEXTURE},
        {"file ends in the texture size", goodModel().cut(4 * 2 * 3 + 2), MODEL_SHORT_TEXTURE},
        {"no faces, no textures", Bytes{}.counts(0, 0, 0, 0, 0), MODEL_LOADED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        Model model;
        std::vector<TextureImage> textures;
        EXPECT_EQ(readModelFile(path.c_str(), model, textures), c.expected);
        if (c.expected != MODEL_LOADED) {
            EXPECT_EQ(model.vertices, nullptr);
            EXPECT_EQ(model.faces, nullptr);
            EXPECT_EQ(model.vertexCount, 0);
            EXPECT_EQ(model.faceCount, 0);
            EXPECT_TRUE(textures.empty());
        }
    }
}

TEST_F(ModelFileTest, MissingFileLeavesTheSlotAsItWas) {
    Model model;
    std::vector<TextureImage> textures;
    EXPECT_EQ(readModelFile("/nonexistent/model.3DOBJ", model, textures), MODEL_CANNOT_OPEN);
    EXPECT_EQ(model.loadModel("/nonexistent/model.3DOBJ"), MODEL_CANNOT_OPEN);
    EXPECT_EQ(model.vertices, nullptr);
    EXPECT_EQ(model.displayList, 0u);
}

// A FIFO, a link to /dev/zero or a folder in place of a model, or a file larger than any model
// of the game (here empty counts and zeros after them), cannot be opened: nothing blocks and the
// slot stays as it was.
TEST_F(ModelFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    std::vector<hostile::Named> kinds(std::begin(hostile::kinds), std::end(hostile::kinds));
    kinds.push_back({hostile::Kind::Oversized, "a file one byte over the limit"});
    for (const hostile::Named& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(hostile::make(k.kind, path, MODEL_FILE_LIMIT + 1));
        EXPECT_EQ(hostile::inChild([&] {
                      Model model;
                      std::vector<TextureImage> textures;
                      return readModelFile(path.c_str(), model, textures) == MODEL_CANNOT_OPEN &&
                             model.loadModel(path.c_str()) == MODEL_CANNOT_OPEN;
                  }),
                  1);
    }
    std::filesystem::remove_all(path);
}

TEST_F(ModelFileTest, GoodFileFillsArraysAndStagesTextures) {
    write(goodModel());
    Model model;
    std::vector<TextureImage> textures;
    ASSERT_EQ(readModelFile(path.c_str(), model, textures), MODEL_LOADED);
    EXPECT_EQ(model.vertexCount, 3);
    EXPECT_EQ(model.normalCount, 1);
    EXPECT_EQ(model.texCoordCount, 3);
    EXPECT_EQ(model.faceCount, 1);
    EXPECT_EQ(model.textureCount, 1);
    EXPECT_FLOAT_EQ(model.vertices[8], 8.0f);
    EXPECT_FLOAT_EQ(model.normals[1], 1.0f);
    EXPECT_FLOAT_EQ(model.texCoords[5], 1.25f);
    EXPECT_EQ(model.faces[0].vertex[2], 2);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].width, 4);
    EXPECT_EQ(textures[0].height, 2);
    EXPECT_EQ(textures[0].pixels.size(), 24u);

    // Reading again into the same slot replaces, not adds to, what it held.
    ASSERT_EQ(readModelFile(path.c_str(), model, textures), MODEL_LOADED);
    EXPECT_EQ(model.vertexCount, 3);
    EXPECT_EQ(textures.size(), 1u);
}

}  // namespace
