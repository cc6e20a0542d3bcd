// libFuzzer target: any bytes as a model file. The reader must give a result code and never
// read or write outside a buffer.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    Model model;
    std::vector<TextureImage> textures;
    const int result = readModel(file, model, textures);
    std::fclose(file);
    if (result == MODEL_LOADED) {
        // Every face's corners must index the arrays it was checked against.
        volatile float sink = 0;
        for (int32_t i = 0; i < model.faceCount; ++i) {
            for (int k = 0; k < 3; ++k) {
                sink = sink + model.vertices[3 * model.faces[i].vertex[k]] +
                       model.texCoords[2 * model.faces[i].vertex[k]] +
                       model.normals[3 * model.faces[i].normal[k]];
            }
        }
        for (const TextureImage& t : textures) {
            if (t.pixels.size() != static_cast<size_t>(t.width) * t.height * 3) __builtin_trap();
        }
    }
    return 0;
}
