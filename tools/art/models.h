// The sixteen models of the game, one builder per model file, in slot order. Each object sits on
// the floor of its square (y = -2 once its drawing transforms are applied) and inside the square.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/art/mesh.h"

namespace art {

struct ModelRecipe {
    const char* fileName;  // "model01.3DOBJ" ...
    const char* role;
    std::function<Mesh(Typeface&)> build;
    // Board objects are drawn up to 400 times a frame: their textures go into one picture so
    // each draws in one go.
    bool packed;
};

const std::vector<ModelRecipe>& modelRecipes();

}  // namespace art
