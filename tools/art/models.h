// The sixteen models of the game, one builder per model file, in slot order. Each object sits on
// the floor of its square (y = -2 once its drawing transforms are applied) and inside the square.
// The detailed board objects also have a far model ("model05-far.3DOBJ" beside "model05.3DOBJ"),
// drawn instead when a square is only some 20 pixels across: the same object in the same place
// and colours, from about a third of the triangles and smaller pictures.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/art/mesh.h"

namespace art {

enum class Detail { Near, Far };

struct ModelRecipe {
    const char* fileName;  // "model01.3DOBJ" ...
    const char* role;
    std::function<Mesh(Typeface&, Detail)> build;
    // Board objects are drawn up to 400 times a frame: their textures go into one picture so
    // each draws in one go.
    bool packed;
    // Built a second time at Detail::Far into farFileName(fileName).
    bool hasFar = false;
};

const std::vector<ModelRecipe>& modelRecipes();

// "model05-far.3DOBJ" for "model05.3DOBJ".
std::string farFileName(const std::string& fileName);

}  // namespace art
