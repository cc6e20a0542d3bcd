// The generated art against the rules that place it: the font sheet's glyph order, every model
// on the floor and inside its square once drawn, faces turned outward, the turret's emitter on
// the beam's course for every turret setting, the carousel's labels facing the viewer at their
// entries, the painted light the unlit and added models rely on, far models that stand in for
// the normal ones at a fraction of the triangles, the icon cut out of the emblem and packed for
// Windows, and the same bytes on every run of the generators.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/model.h"
#include "render/text.h"
#include "render/world_draw.h"
#include "tools/art/icons.h"
#include "tools/art/models.h"
#include "tools/art/pictures.h"
#include "world/beam_path.h"
#include "world/level_grid.h"

namespace {

namespace fs = std::filesystem;

struct P3 {
    double x, y, z;
};
P3 sub(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 crossP(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dotP(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// OpenGL's turn about y by degrees.
P3 turnY(P3 p, double degrees) {
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

struct Loaded {
    Model model;
    std::vector<TextureImage> textures;
    int result = 0;
    P3 vertex(int i) const {
        return {model.vertices[3 * i], model.vertices[3 * i + 1], model.vertices[3 * i + 2]};
    }
    P3 normal(int i) const {
        return {model.normals[3 * i], model.normals[3 * i + 1], model.normals[3 * i + 2]};
    }
};

// The board objects drawn from a far model when their square is small on screen.
const int farSlots[] = {MODEL_TURRET,       MODEL_BULLDOZER,       MODEL_EXPLOSION,
                        MODEL_BALLOON,      MODEL_POWDER_KEG,      MODEL_CRUMBLING_WALL,
                        MODEL_WOODEN_CRATE, MODEL_FIXED_METAL_BOX, MODEL_METAL_BALL};
bool hasFar(int slot) {
    return std::find(std::begin(farSlots), std::end(farSlots), slot) != std::end(farSlots);
}

// The slot's model file, or its far model.
void load(int slot, Loaded& out, bool far = false) {
    const std::string name = modelFileName(slot) + 5;
    const std::string path =
        std::string(GLIMMER_DATA_DIR) + "/" + (far ? art::farFileName(name) : name);
    out.result = readModelFile(path.c_str(), out.model, out.textures);
}

// Normal and far model files of a slot, for the rules both have to keep.
struct Version {
    int slot;
    bool far;
};
std::vector<Version> versions(int slot) {
    std::vector<Version> v{{slot, false}};
    if (hasFar(slot)) v.push_back({slot, true});
    return v;
}
std::string describe(Version v) {
    return std::string(modelFileName(v.slot)) + (v.far ? " (far)" : "");
}

TEST(FontSheet, GlyphsSitWhereTheGlyphTableLooksForThem) {
    for (int g = 1; g < GLYPH_COUNT; ++g) {
        const char c = art::fontSheetGlyphs[g];
        EXPECT_EQ(glyphIndex[static_cast<unsigned char>(c)], g) << "character '" << c << "'";
    }
    struct Case {
        int code;
        int glyph;
    };
    const Case aliases[] = {{'a', 1}, {'z', 26}, {'_', 55}, {';', 63}, {'`', 63}, {' ', 0},
                            {'|', 0}, {'~', 0},  {127, 0},  {'\t', 0}, {'0', 27}, {'9', 36}};
    for (const Case& c : aliases) EXPECT_EQ(glyphIndex[c.code], c.glyph) << "code " << c.code;
}

TEST(GeneratedModels, LoadWithOutwardFacesAndPowerOfTwoTextures) {
    for (int slot = 0; slot < MODEL_FILE_COUNT; ++slot) {
        for (const Version v : versions(slot)) {
            SCOPED_TRACE(describe(v));
            Loaded m;
            load(v.slot, m, v.far);
            ASSERT_EQ(m.result, MODEL_LOADED);
            EXPECT_GT(m.model.faceCount, 0);
            EXPECT_GT(m.model.textureCount, 0);
            int inward = 0;
            for (int32_t i = 0; i < m.model.faceCount; ++i) {
                const Face& f = m.model.faces[i];
                const P3 a = m.vertex(f.vertex[0]), b = m.vertex(f.vertex[1]),
                         c = m.vertex(f.vertex[2]);
                const P3 n = m.normal(f.normal[0]), n1 = m.normal(f.normal[1]),
                         n2 = m.normal(f.normal[2]);
                const P3 mean{n.x + n1.x + n2.x, n.y + n1.y + n2.y, n.z + n1.z + n2.z};
                if (dotP(crossP(sub(b, a), sub(c, a)), mean) <= 0) ++inward;
            }
            EXPECT_EQ(inward, 0) << "faces turned clockwise seen from outside";
            // The loader has already refused any side that is not a power of two.
            for (const TextureImage& t : m.textures) EXPECT_LE(t.width, 1024);
        }
    }
}

// How each board object is drawn: its model placed in square space, at its extreme settings.
TEST(GeneratedModels, BoardObjectsStandOnTheFloorInsideTheirSquare) {
    struct Case {
        int slot;
        double lift;       // translation before the scale
        double scale;      // largest scale the drawing applies
        bool turnsFreely;  // turned by any angle about y (or rolls): the square's inner circle
    };
    const Case cases[] = {
        {MODEL_TURRET, 0, 1, false},       {MODEL_METAL_BOX, 0, 1, false},
        {MODEL_BULLDOZER, -1, 1, true},    {MODEL_EXPLOSION, -2, 2.5, true},
        {MODEL_BALLOON, 0, 1.5, true},     {MODEL_BRICK_WALL, 0, 1, false},
        {MODEL_POWDER_KEG, 0, 1, true},    {MODEL_CRUMBLING_WALL, 0, 1, false},
        {MODEL_WOODEN_CRATE, 0, 1, false}, {MODEL_FIXED_METAL_BOX, 0, 1, false},
        {MODEL_METAL_BALL, 0, 1, true},
    };
    for (const Case& c : cases) {
        for (const Version v : versions(c.slot)) {
            SCOPED_TRACE(describe(v));
            Loaded m;
            load(v.slot, m, v.far);
            ASSERT_EQ(m.result, MODEL_LOADED);
            double bottom = 1e9, reach = 0, side = 0;
            for (int32_t i = 0; i < m.model.vertexCount; ++i) {
                const P3 p = m.vertex(i);
                bottom = std::min(bottom, p.y * c.scale + c.lift);
                reach = std::max(reach, std::hypot(p.x, p.z) * c.scale);
                side = std::max(side, std::max(std::fabs(p.x), std::fabs(p.z)) * c.scale);
            }
            EXPECT_NEAR(bottom, -2.0, 0.02) << "stands on the floor";
            EXPECT_LE(c.turnsFreely ? reach : side, 2.0 + 1e-4) << "inside its square";
        }
    }
    // The explosion also starts from the floor at its smallest size.
    for (const Version v : versions(MODEL_EXPLOSION)) {
        SCOPED_TRACE(describe(v));
        Loaded fire;
        load(v.slot, fire, v.far);
        double lowest = 1e9;
        for (int32_t i = 0; i < fire.model.vertexCount; ++i)
            lowest = std::min(lowest, fire.vertex(i).y);
        EXPECT_NEAR(lowest, 0.0, 1e-4);
    }
}

TEST(GeneratedModels, FloorIsOneTileRepeatingOncePerSquareWhenScaledTwentyTimes) {
    Loaded m;
    load(MODEL_FLOOR, m);
    ASSERT_EQ(m.result, MODEL_LOADED);
    for (int32_t i = 0; i < m.model.vertexCount; ++i) {
        const P3 p = m.vertex(i);
        EXPECT_NEAR(p.y, 0.0, 1e-6);
        ASSERT_LE(std::fabs(p.x), 2.0 + 1e-6);
        // Texture coordinates run 0 to 20 over the 4-unit tile: one repeat per 0.2 units of the
        // model, which is one square (4 units) once scaled by 20.
        EXPECT_NEAR(m.model.texCoords[2 * i], (p.x + 2.0) * 5.0, 1e-4);
        EXPECT_NEAR(m.model.texCoords[2 * i + 1], (2.0 - p.z) * 5.0, 1e-4);
    }
}

TEST(GeneratedModels, EmblemLiesInTheGroundPlaneFacingUp) {
    Loaded m;
    load(MODEL_EMBLEM, m);
    ASSERT_EQ(m.result, MODEL_LOADED);
    for (int32_t i = 0; i < m.model.vertexCount; ++i) EXPECT_NEAR(m.vertex(i).y, 0.0, 1e-6);
    for (int32_t i = 0; i < m.model.normalCount; ++i) EXPECT_GT(m.normal(i).y, 0.99);
}

// The emitter tube's two lenses: the faces painted glowing red, split into the two ends.
void lensCentres(const Loaded& m, P3& a, P3& b) {
    std::vector<P3> points;
    for (int32_t i = 0; i < m.model.faceCount; ++i) {
        const Face& f = m.model.faces[i];
        const TextureImage& t = m.textures[static_cast<size_t>(f.texture)];
        float s = 0, u = 0;
        for (int k = 0; k < 3; ++k) {
            s += m.model.texCoords[2 * f.vertex[k]] / 3;
            u += m.model.texCoords[2 * f.vertex[k] + 1] / 3;
        }
        const int x = std::clamp(static_cast<int>(s * static_cast<float>(t.width)), 0, t.width - 1);
        const int y =
            std::clamp(static_cast<int>(u * static_cast<float>(t.height)), 0, t.height - 1);
        const uint8_t* texel = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 3];
        if (texel[0] < 150 || texel[1] > 110 || texel[2] > 110) continue;
        for (int k = 0; k < 3; ++k) points.push_back(m.vertex(f.vertex[k]));
    }
    ASSERT_FALSE(points.empty());
    auto distance2 = [](P3 p, P3 q) { return dotP(sub(p, q), sub(p, q)); };
    P3 far = points[0];
    for (const P3& p : points) {
        if (distance2(p, points[0]) > distance2(far, points[0])) far = p;
    }
    P3 sums[2] = {};
    int counts[2] = {};
    for (const P3& p : points) {
        const int k = distance2(p, points[0]) < distance2(p, far) ? 0 : 1;
        sums[k] = {sums[k].x + p.x, sums[k].y + p.y, sums[k].z + p.z};
        ++counts[k];
    }
    ASSERT_GT(counts[1], 0);
    a = {sums[0].x / counts[0], sums[0].y / counts[0], sums[0].z / counts[0]};
    b = {sums[1].x / counts[1], sums[1].y / counts[1], sums[1].z / counts[1]};
}

TEST(GeneratedModels, TurretEmitterLinesUpWithTheBeamForEverySetting) {
    for (const Version v : versions(MODEL_TURRET)) {
        SCOPED_TRACE(describe(v));
        Loaded m;
        load(v.slot, m, v.far);
        ASSERT_EQ(m.result, MODEL_LOADED);
        P3 lensA{}, lensB{};
        lensCentres(m, lensA, lensB);
        ASSERT_GT(std::hypot(lensA.x - lensB.x, lensA.z - lensB.z), 1.5) << "two lenses, far apart";

        static LevelGrid grid;
        static BeamPath beam(&grid);
        struct Pair {
            int32_t param, param2;
        };
        const Pair pairs[] = {{1, 4}, {1, 2}, {2, 1}, {2, 3}, {3, 4}, {3, 2}, {4, 3}, {4, 1}};
        const double mid[5][2] = {{0, 0}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}};
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(::testing::Message()
                         << "param " << pair.param << ", param2 " << pair.param2);
            for (Cell& c : grid.cells) c = Cell{};
            Cell& turret = grid.cells[cellIndex(10, 10)];
            turret.cellType = CELL_TURRET;
            turret.beamRule = BEAM_STOP;
            turret.param = pair.param;
            turret.param2 = pair.param2;
            beam.startBeam();
            beam.resetBeam();
            beam.traceBeam();
            ASSERT_NE(beam.firstNode, nullptr);
            const BeamNode* first = beam.firstNode->nextNode;
            ASSERT_NE(first, nullptr);
            // The first drawn segment, relative to the turret square's centre.
            const double ox = 4.0 * (first->column - 10), oz = 4.0 * (first->row - 10);
            const P3 from{ox + mid[first->entrySide][0], 0, oz + mid[first->entrySide][1]};
            const P3 to{ox + mid[first->exitSide][0], 0, oz + mid[first->exitSide][1]};
            const double turn = turretAngle(pair.param, pair.param2) - 90.0;
            const P3 ends[2] = {turnY(lensA, turn), turnY(lensB, turn)};
            const P3 course = sub(to, from);
            const double length = std::sqrt(dotP(course, course));
            for (const P3& e : ends) {
                const P3 off = sub(e, from);
                const double distance = std::fabs(off.x * course.z - off.z * course.x) / length;
                EXPECT_LT(distance, 0.05) << "a lens off the beam's line";
                EXPECT_NEAR(e.y, 0.0, 0.05) << "the lens at the beam's height";
            }
            // The beam leaves the square beyond the tube, not back through it.
            const P3 centre{(ends[0].x + ends[1].x) / 2, 0, (ends[0].z + ends[1].z) / 2};
            EXPECT_GT(dotP(course, sub(from, centre)), 0.0);
        }
    }
}

// A far model is drawn in place of the normal one with the very same transforms, at 24 pixels a
// square and less: it must fill the same box to within a pixel at that size, from about a third
// of the triangles (the fireball's lumps need six columns round: 36 of its 100).
TEST(GeneratedModels, FarModelsFillTheSameBoxFromAThirdOfTheTriangles) {
    const double pixel = 4.0 / 24.0;
    for (const int slot : farSlots) {
        SCOPED_TRACE(modelFileName(slot));
        Loaded normal, far;
        load(slot, normal);
        load(slot, far, true);
        ASSERT_EQ(normal.result, MODEL_LOADED);
        ASSERT_EQ(far.result, MODEL_LOADED);
        EXPECT_LE(100 * far.model.faceCount, 36 * normal.model.faceCount);
        // Bounds of the corners the faces use.
        auto bounds = [](const Loaded& m, P3& lo, P3& hi) {
            lo = {1e9, 1e9, 1e9};
            hi = {-1e9, -1e9, -1e9};
            for (int32_t i = 0; i < m.model.faceCount; ++i) {
                for (const int32_t k : m.model.faces[i].vertex) {
                    const P3 p = m.vertex(k);
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                }
            }
        };
        P3 lo{}, hi{}, farLo{}, farHi{};
        bounds(normal, lo, hi);
        bounds(far, farLo, farHi);
        const double scale = slot == MODEL_EXPLOSION ? 2.5 : slot == MODEL_BALLOON ? 1.5 : 1.0;
        const P3 gaps[2] = {sub(farLo, lo), sub(farHi, hi)};
        for (const P3& g : gaps) {
            EXPECT_LE(std::fabs(g.x) * scale, pixel);
            EXPECT_LE(std::fabs(g.y) * scale, pixel);
            EXPECT_LE(std::fabs(g.z) * scale, pixel);
        }
    }
}

TEST(GeneratedModels, CarouselShowsEntryKToTheViewerAtItsTurn) {
    Loaded m;
    load(MODEL_MENU_1, m);
    ASSERT_EQ(m.result, MODEL_LOADED);
    // The label atlas is the largest texture; entry k is its band k (t from k/4 to (k+1)/4).
    int atlas = 0;
    for (size_t t = 0; t < m.textures.size(); ++t) {
        if (m.textures[t].pixels.size() > m.textures[atlas].pixels.size())
            atlas = static_cast<int>(t);
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(::testing::Message() << "entry " << k);
        int facing = 0;
        for (int32_t i = 0; i < m.model.faceCount; ++i) {
            const Face& f = m.model.faces[i];
            const P3 n = turnY(m.normal(f.normal[0]), 90.0 * k + 90.0);
            if (n.z < 0.99) continue;
            ++facing;
            EXPECT_EQ(f.texture, atlas);
            for (int c = 0; c < 3; ++c) {
                const float t = m.model.texCoords[2 * f.vertex[c] + 1];
                EXPECT_GE(t, 0.25f * static_cast<float>(k) - 1e-5f);
                EXPECT_LE(t, 0.25f * static_cast<float>(k + 1) + 1e-5f);
            }
            // Reads left to right: s grows with the viewer's x.
            const P3 a = turnY(m.vertex(f.vertex[0]), 90.0 * k + 90.0);
            const P3 b = turnY(m.vertex(f.vertex[1]), 90.0 * k + 90.0);
            const float ds =
                m.model.texCoords[2 * f.vertex[1]] - m.model.texCoords[2 * f.vertex[0]];
            if (std::fabs(b.x - a.x) > 1e-3 && std::fabs(ds) > 1e-5) {
                EXPECT_GT(ds * (b.x - a.x), 0);
            }
        }
        EXPECT_GT(facing, 0);
    }
}

// Mean brightness (0 to 1) of the texels under a face's texture coordinates (their bounding
// box: the packed models share one picture).
double faceBrightness(const Loaded& m, const Face& f) {
    const TextureImage& t = m.textures[static_cast<size_t>(f.texture)];
    float s0 = 1e9f, s1 = -1e9f, t0 = 1e9f, t1 = -1e9f;
    for (int k = 0; k < 3; ++k) {
        const float s = m.model.texCoords[2 * f.vertex[k]],
                    u = m.model.texCoords[2 * f.vertex[k] + 1];
        s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, u), t1 = std::max(t1, u);
    }
    auto texel = [](float c, int size) {
        return std::clamp(static_cast<int>(c * static_cast<float>(size)), 0, size - 1);
    };
    double sum = 0;
    int count = 0;
    for (int y = texel(t0, t.height); y <= texel(t1, t.height); ++y) {
        for (int x = texel(s0, t.width); x <= texel(s1, t.width); ++x) {
            for (int c = 0; c < 3; ++c)
                sum += t.pixels[(static_cast<size_t>(y) * t.width + x) * 3 + c];
            count += 3;
        }
    }
    return sum / (255.0 * count);
}

// The brick wall is drawn unlit: its shading is what its pictures carry. The top must read as
// lit and every side as shade, or the block looks like a flat decal.
TEST(GeneratedModels, BrickWallSidesArePaintedDarkerThanItsTop) {
    Loaded m;
    load(MODEL_BRICK_WALL, m);
    ASSERT_EQ(m.result, MODEL_LOADED);
    double top = -1, brightestSide = -1;
    for (int32_t i = 0; i < m.model.faceCount; ++i) {
        const Face& f = m.model.faces[i];
        const P3 n = m.normal(f.normal[0]);
        const double level = faceBrightness(m, f);
        if (n.y > 0.9) top = level;
        if (std::fabs(n.y) < 0.1) brightestSide = std::max(brightestSide, level);
    }
    ASSERT_GT(top, 0);
    ASSERT_GT(brightestSide, 0);
    EXPECT_GT(top, 1.6 * brightestSide);
}

// The fireball is added onto the scene under a red tint: an even orange comes out as a pink
// balloon. It needs see-through dark lumps and hot cores, and its hot parts almost no blue
// (blue under the tint turns pink).
TEST(GeneratedModels, FireballIsPaintedInStrongContrast) {
    Loaded m;
    load(MODEL_EXPLOSION, m);
    ASSERT_EQ(m.result, MODEL_LOADED);
    ASSERT_EQ(m.textures.size(), 1u);
    const std::vector<uint8_t>& px = m.textures[0].pixels;
    size_t dark = 0, hot = 0, bluish = 0;
    const size_t texels = px.size() / 3;
    for (size_t i = 0; i < texels; ++i) {
        const uint8_t r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
        if (std::max({r, g, b}) < 40) ++dark;
        if (r > 240 && g > 140) {
            ++hot;
            if (b > 100) ++bluish;
        }
    }
    EXPECT_GT(dark, texels / 5) << "dark, smoky lumps";
    EXPECT_GT(hot, texels / 10) << "hot cores";
    EXPECT_LT(bluish, hot / 10) << "hot parts without blue";
}

std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtGenerator, WritesTheSameBytesEveryRun) {
    const fs::path dir = fs::temp_directory_path() / ("glimmer_art_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command =
        std::string(GLIMMER_MAKE_ART) + " " + dir.string() + " " + GLIMMER_ART_FONT;
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The build's data folder holds exactly what the generator writes, byte for byte.
    std::vector<std::string> built, written;
    for (const auto& entry : fs::directory_iterator(GLIMMER_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".3DOBJ") == std::string::npos && name != "font.bmp" &&
            name != "background.bmp") {
            continue;
        }
        built.push_back(name);
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(dir / name)) << name;
    }
    for (const auto& entry : fs::directory_iterator(dir))
        written.push_back(entry.path().filename().string());
    std::sort(built.begin(), built.end());
    std::sort(written.begin(), written.end());
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(built, written);
    fs::remove_all(dir);
}

// The icon is the emblem's medallion cut out of a transparent ground, at every size: clear in
// the corners, solid in the middle, a soft edge, and the goggles' green where the emblem has it.
TEST(Icon, IsTheEmblemsMedallionOnAClearGround) {
    art::Typeface font(GLIMMER_ART_FONT);
    ASSERT_TRUE(font.ok());
    for (int size : art::windowsIconSizes) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> rgba = art::iconPixels(font, size);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(size * size * 4));
        // (x, y) on the emblem's plan of 128 units, y up; the pixel's four bytes.
        auto at = [&](double x, double y) {
            const int column = std::min(size - 1, static_cast<int>(x * size / 128));
            const int row = std::min(size - 1, static_cast<int>((128 - y) * size / 128));
            return &rgba[(static_cast<size_t>(row) * size + column) * 4];
        };
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {127.9, 0.0}, {0.0, 127.9}, {127.9, 127.9}})
            EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
        EXPECT_EQ(at(64, 64)[3], 255);
        EXPECT_EQ(at(64, 30)[3], 255);
        int soft = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) soft += rgba[i] > 0 && rgba[i] < 255;
        EXPECT_GT(soft, size / 2) << "the medallion's edge is antialiased";
        if (size >= 32) {
            for (double goggle : {51.0, 77.0}) {
                const uint8_t* p = at(goggle + 1, 66);
                EXPECT_GT(p[1], p[0] + 80) << "green goggle at " << goggle;
                EXPECT_GT(p[1], p[2] + 80) << "green goggle at " << goggle;
            }
        }
    }
}

uint32_t little(const std::vector<char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
uint32_t big32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// The generator writes the desktop's PNG sizes and one .ico whose directory names every Windows
// size and points at a PNG of that size, the images filling the file end to end; the same bytes
// every run, and the build's icons/ folder holds them.
TEST(Icon, GeneratorWritesThePngSizesAndAWindowsIconFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("glimmer_icons_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command =
        std::string(GLIMMER_MAKE_ART) + " --icons " + dir.string() + " " + GLIMMER_ART_FONT;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> names = {"glimmerhaus.ico"};
    for (int size : art::desktopIconSizes) {
        const std::string name = "glimmerhaus-" + std::to_string(size) + ".png";
        names.push_back(name);
        const std::vector<char> png = bytesOf(dir / name);
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(std::string(png.data() + 12, 4), "IHDR") << name;
        EXPECT_EQ(big32(png, 16), static_cast<uint32_t>(size)) << name;
        EXPECT_EQ(big32(png, 20), static_cast<uint32_t>(size)) << name;
        EXPECT_EQ(png[25], 6) << name << ": RGBA";
    }
    for (const std::string& name : names)
        EXPECT_EQ(bytesOf(dir / name), bytesOf(fs::path(GLIMMER_ICON_DIR) / name)) << name;

    const std::vector<char> ico = bytesOf(dir / "glimmerhaus.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u) << "an icon, not a cursor";
    const size_t count = little(ico, 4, 2);
    ASSERT_EQ(count, std::size(art::windowsIconSizes));
    size_t expectedOffset = 6 + 16 * count;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + 16 * i;
        const uint32_t size = static_cast<uint32_t>(art::windowsIconSizes[i]);
        SCOPED_TRACE(size);
        EXPECT_EQ(little(ico, entry, 1), size % 256) << "256 is written as 0";
        EXPECT_EQ(little(ico, entry + 1, 1), size % 256);
        EXPECT_EQ(little(ico, entry + 6, 2), 32u);
        const uint32_t length = little(ico, entry + 8, 4), offset = little(ico, entry + 12, 4);
        EXPECT_EQ(offset, expectedOffset);
        ASSERT_LE(static_cast<size_t>(offset) + length, ico.size());
        EXPECT_EQ(std::string(ico.data() + offset + 1, 3), "PNG");
        EXPECT_EQ(big32(ico, offset + 16), size);
        expectedOffset = offset + length;
    }
    EXPECT_EQ(expectedOffset, ico.size());
    fs::remove_all(dir);
}

}  // namespace
