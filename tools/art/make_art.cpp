// Writes the game's art into the data folder: the sixteen model files, the far models of the
// detailed board objects, the font sheet and the backdrop. Run at build time; the same bytes
// every run.
//   glimmer-make-art OUTPUT_FOLDER FONT_FILE
#include <cstdio>
#include <string>

#include "tools/art/models.h"
#include "tools/art/pictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FONT_FILE\n", argv[0]);
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    art::Typeface font(argv[2]);
    if (!font.ok()) {
        std::fprintf(stderr, "cannot read the font %s\n", argv[2]);
        return 1;
    }
    for (const art::ModelRecipe& recipe : art::modelRecipes()) {
        for (const art::Detail detail : {art::Detail::Near, art::Detail::Far}) {
            if (detail == art::Detail::Far && !recipe.hasFar) continue;
            art::Mesh mesh = recipe.build(font, detail);
            if (recipe.packed) mesh.packTextures();
            const std::string name =
                detail == art::Detail::Far ? art::farFileName(recipe.fileName) : recipe.fileName;
            if (!mesh.write(out + name)) {
                std::fprintf(stderr, "cannot write %s%s\n", out.c_str(), name.c_str());
                return 1;
            }
        }
    }
    if (!art::makeFontSheet(font).writeBmp(out + "font.bmp") ||
        !art::makeBackdrop().writeBmp(out + "background.bmp")) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
