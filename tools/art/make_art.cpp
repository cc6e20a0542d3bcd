// Writes the game's art into the data folder: the sixteen model files, the far models of the
// detailed board objects, the font sheet and the backdrop; with --icons, the game's icon
// instead, into another folder: glimmerhaus-N.png for each of the desktop's sizes and
// glimmerhaus.ico for the Windows program. Run at build time; the same bytes every run.
//   glimmer-make-art OUTPUT_FOLDER FONT_FILE
//   glimmer-make-art --icons OUTPUT_FOLDER FONT_FILE
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tools/art/icons.h"
#include "tools/art/models.h"
#include "tools/art/pictures.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written =
        !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

int makeData(const std::string& out, art::Typeface& font) {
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

int makeIcons(const std::string& out, art::Typeface& font) {
    for (int size : art::desktopIconSizes) {
        const std::string name = out + "glimmerhaus-" + std::to_string(size) + ".png";
        if (!writeFile(name, art::iconPng(font, size))) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    const std::vector<int> sizes(std::begin(art::windowsIconSizes),
                                 std::end(art::windowsIconSizes));
    if (!writeFile(out + "glimmerhaus.ico", art::iconFile(font, sizes))) {
        std::fprintf(stderr, "cannot write %sglimmerhaus.ico\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 4 && std::strcmp(argv[1], "--icons") == 0;
    if (argc != 3 && !icons) {
        std::fprintf(stderr, "usage: %s [--icons] OUTPUT_FOLDER FONT_FILE\n", argv[0]);
        return 2;
    }
    const std::string out = std::string(argv[argc - 2]) + "/";
    art::Typeface font(argv[argc - 1]);
    if (!font.ok()) {
        std::fprintf(stderr, "cannot read the font %s\n", argv[argc - 1]);
        return 1;
    }
    return icons ? makeIcons(out, font) : makeData(out, font);
}
