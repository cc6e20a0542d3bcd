#include "tools/art/models.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "tools/art/pictures.h"
#include "tools/art/textures.h"

namespace art {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
const UvRect WHOLE{0, 0, 1, 1};

// An empty mesh for the detail asked for. Far models are seen some 20 pixels across: their
// pictures are reduced by 4 per side, where the full ones would only alias.
Mesh blank(Detail detail) {
    Mesh m;
    if (detail == Detail::Far) m.textureShrink = 4;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Turret: a plinth with warning stripes, a power unit, and the emitter tube lying along the
// chord between the midpoints of the two sides the turret's parameters name. Turned by the
// turret table, that chord is where the beam leaves the square, in either direction along it,
// so the tube carries a lens at both ends.
Mesh turret(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    const bool far = detail == Detail::Far;
    // Enamel white over the grey floor, with a black tube, red vents and glowing lenses: the
    // one object the player looks for first stands out from every floor tile.
    const int metal = m.addTexture(steelPlate(128, 128, {0.97f, 0.96f, 0.92f}, 0, 11));
    const int hazard = m.addTexture(hazardStripes(256, 16));
    const int lens = m.addTexture(radialGlow(32, 32, {1.0f, 0.35f, 0.3f}, {0.7f, 0.02f, 0.02f}));
    Picture ventsPicture = steelPlate(128, 64, {0.75f, 0.18f, 0.12f}, 4, 12);
    for (int i = 0; i < 6; ++i) {
        const float y = 12.0f + fl(i) * 7.0f;
        ventsPicture.rect(20, y, 108, y + 3.5f, {0.04f, 0.04f, 0.05f});
    }
    const int vents = m.addTexture(ventsPicture);
    Picture tubePicture = brushedMetal(64, 64, {0.16f, 0.17f, 0.2f}, 0.5f, 13);
    if (far) {
        // The cooling rings, too thin to stand out from the tube at this size, painted on.
        for (float t : {0.125f, 0.875f})
            tubePicture.rect(0, 64 * (t - 0.04f), 64, 64 * (t + 0.04f), {0.97f, 0.96f, 0.92f});
    }
    const int tube = m.addTexture(tubePicture);

    // Plinth: striped rim, bevelled metal top (far: a low cone, the bevel under a pixel).
    m.texture = hazard;
    m.lathe({{1.85f, -2.0f}, {1.85f, -1.72f}}, 8, WHOLE);
    m.texture = metal;
    if (far) {
        m.lathe({{1.85f, -1.72f}, {0.0f, -1.55f}}, 8, WHOLE);
    } else {
        m.lathe({{1.85f, -1.72f}, {1.65f, -1.55f}, {1.65f, -1.55f}, {0.0f, -1.55f}}, 8, WHOLE);
    }

    // Everything else in the frame of the chord: x along it, z toward the square's centre.
    const Vec3 along{0.70710678f, 0, -0.70710678f}, inward{0.70710678f, 0, 0.70710678f};
    m.place = basis(along, {0, 1, 0}, inward, {-1, 0, -1});
    if (far) {
        // The power unit with its metal lid as the top face; uprights as three-sided posts; the
        // feed cable (thinner than a pixel) left out; the lenses are the tube's ends.
        m.texture = vents;
        m.box({-0.75f, -1.55f, 0.35f}, {0.75f, -0.35f, 1.5f}, WHOLE, 1,
              Mesh::ALL_BUT_BOTTOM & ~Mesh::TOP);
        m.texture = metal;
        m.box({-0.75f, -1.55f, 0.35f}, {0.75f, -0.35f, 1.5f}, WHOLE, 1, Mesh::TOP);
        for (float x : {-0.55f, 0.55f}) m.tube({x, -1.55f, 0}, {x, -0.1f, 0}, 0.14f, 3, WHOLE);
        m.texture = tube;
        m.tube({-1.0f, 0, 0}, {1.0f, 0, 0}, 0.34f, 6, WHOLE);
        m.texture = lens;
        for (float x : {-1.0f, 1.0f}) {
            // A disc facing out along the tube: local y along x, turned without mirroring.
            const Mat saved = m.place;
            m.place = m.place * basis({0, 1, 0}, {x, 0, 0}, {0, 0, -x}, {x, 0, 0});
            m.lathe({{0.34f, 0}, {0, 0}}, 6, {0, 1, 1, 0});
            m.place = saved;
        }
        m.place = Mat{};
        return m;
    }
    m.texture = vents;
    m.box({-0.75f, -1.55f, 0.35f}, {0.75f, -0.45f, 1.5f}, WHOLE);
    m.texture = metal;
    m.box({-0.85f, -0.45f, 0.3f}, {0.85f, -0.35f, 1.55f}, WHOLE);
    // Two uprights hold the tube.
    for (float x : {-0.55f, 0.55f}) {
        m.box({x - 0.09f, -1.55f, -0.16f}, {x + 0.09f, -0.1f, 0.16f}, WHOLE);
    }
    // A feed cable from the power unit up into the tube.
    m.texture = tube;
    m.cylinder({0, -0.4f, 0.9f}, {0, -0.05f, 0.1f}, 0.09f, 4, WHOLE, WHOLE);
    // The tube with its cooling rings and a glowing lens at each end.
    m.texture = tube;
    m.cylinder({-1.0f, 0, 0}, {1.0f, 0, 0}, 0.34f, 6, WHOLE, {0, 0, 1, 0.2f});
    for (float x : {-0.75f, 0.75f}) {
        m.texture = metal;
        m.cylinder({x - 0.08f, 0, 0}, {x + 0.08f, 0, 0}, 0.4f, 6, WHOLE, WHOLE);
    }
    m.texture = lens;
    for (float x : {-1.0f, 1.0f}) {
        const float out = x < 0 ? -0.03f : 0.03f;
        m.cylinder({x, 0, 0}, {x + out, 0, 0}, 0.28f, 5, {0, 0.9f, 1, 1}, WHOLE);
    }
    m.place = Mat{};
    return m;
}

// ---------------------------------------------------------------------------------------------
// Movable metal box: drawn unlit and added onto the picture, so its shading is painted in: a
// bright top, sides with a sheen across them.
Mesh metalBox(Typeface&, Detail) {
    Mesh m;
    Picture side = steelPlate(128, 128, {0.42f, 0.46f, 0.52f}, 0, 21);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float d = std::fabs(static_cast<float>(x - y) + 20.0f) / 128.0f;
            side.at(x, y) = side.at(x, y) * (0.85f + 0.5f * std::exp(-d * d * 40.0f));
        }
    }
    Picture top = steelPlate(128, 128, {0.6f, 0.63f, 0.68f}, 0, 22);
    top.rect(40, 40, 88, 88, {0.45f, 0.48f, 0.54f}, 0.5f);
    const int sideTex = m.addTexture(side);
    const int topTex = m.addTexture(top);
    const UvRect s{0, 0, 1, 1};
    m.texture = sideTex;
    m.box({-1.75f, -2.0f, -1.75f}, {1.75f, 1.3f, 1.75f}, s);
    // The top face gets its own brighter picture.
    m.faces.erase(m.faces.begin() + 4, m.faces.begin() + 6);
    m.texture = topTex;
    m.panel({0, 1.3f, 0}, {1.75f, 0, 0}, {0, 0, -1.75f}, WHOLE);
    return m;
}

// The bulldozer's blade: three plates bent into a curve, each a thin box of which `sides` are
// built.
void bladePlates(Mesh& m, unsigned sides) {
    struct Plate {
        float y0, y1, tilt, z;
        UvRect uv;
    };
    const Plate plates[] = {{-1.0f, -0.62f, -25.0f, 1.36f, {0, 0, 1, 0.35f}},
                            {-0.64f, -0.22f, 0.0f, 1.42f, {0, 0.35f, 1, 0.7f}},
                            {-0.24f, 0.1f, 25.0f, 1.38f, {0, 0.7f, 1, 1}}};
    for (const Plate& p : plates) {
        const float yc = (p.y0 + p.y1) / 2;
        m.place = translate({0, yc, p.z}) * rotateX(p.tilt);
        m.box({-1.3f, p.y0 - yc, -0.06f}, {1.3f, p.y1 - yc, 0.06f}, p.uv, 1, sides);
    }
    m.place = Mat{};
}

// The far bulldozer: the same body, cab, tracks and blade without the faces no camera sees
// (bottoms, the tracks' inner ends) and without the parts under a pixel (exhaust, blade arms);
// the tracks' rounded ends as a half hexagon, the blade a curved front on a flat back, the
// beacon painted on the roof.
struct DozerTextures {
    int body, cab, tread, wheels, blade;
};

void bulldozerFar(Mesh& m, const DozerTextures& t) {
    const float rEnd = 0.36f, yMid = -0.64f, zFront = 0.75f, zBack = -0.95f;
    const std::vector<Vec2> hexagon = {{zFront, yMid - rEnd}, {zFront + rEnd, yMid},
                                       {zFront, yMid + rEnd}, {zBack, yMid + rEnd},
                                       {zBack - rEnd, yMid},  {zBack, yMid - rEnd}};
    const size_t endFaces = hexagon.size() - 2;
    m.place = basis({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0});
    for (float x : {0.78f, -1.3f}) {
        m.texture = t.tread;
        const size_t first = m.faces.size();
        m.prism(hexagon, -(x + 0.52f), -x, WHOLE, WHOLE);
        // Sides first (the last one is the bottom), then the end at -(x + 0.52), then the one
        // at -x; the outer end is the first for the right-hand track.
        const size_t ends = first + 2 * hexagon.size();
        const size_t outer = x > 0 ? ends : ends + endFaces;
        const size_t inner = x > 0 ? ends + endFaces : ends;
        for (size_t i = outer; i < outer + endFaces; ++i) m.faces[i].texture = t.wheels;
        m.faces.erase(m.faces.begin() + static_cast<std::ptrdiff_t>(inner),
                      m.faces.begin() + static_cast<std::ptrdiff_t>(inner + endFaces));
        m.faces.erase(m.faces.begin() + static_cast<std::ptrdiff_t>(ends - 2),
                      m.faces.begin() + static_cast<std::ptrdiff_t>(ends));
    }
    m.place = Mat{};

    m.texture = t.body;
    m.box({-0.8f, -0.78f, -1.25f}, {0.8f, -0.05f, 0.95f}, WHOLE, 1, Mesh::ALL_BUT_BOTTOM);
    // The hood's back is against the cab.
    m.box({-0.7f, -0.05f, 0.1f}, {0.7f, 0.32f, 0.95f}, {0, 0.3f, 1, 0.9f}, 1,
          Mesh::ALL_BUT_BOTTOM & ~Mesh::BACK);
    // The cab's sides up to the roof, the roof its top.
    m.texture = t.cab;
    m.box({-0.62f, -0.05f, -1.15f}, {0.62f, 1.06f, 0.02f}, WHOLE, 1,
          Mesh::ALL_SIDES & ~Mesh::TOP & ~Mesh::BOTTOM);
    // The roof, with the orange beacon where it stands at (-0.35, -0.6).
    Picture roof = brushedMetal(128, 128, {0.2f, 0.2f, 0.22f}, 0.3f, 34);
    roof.disc(128 * 0.25f, 128 * 0.53f, 9, {0.95f, 0.72f, 0.08f});
    m.texture = m.addTexture(roof);
    m.panel({0, 1.06f, -0.56f}, {0.7f, 0, 0}, {0, 0, -0.66f}, WHOLE);

    m.texture = t.blade;
    bladePlates(m, Mesh::FRONT);
    // The back of the bent blade is all but flat: one plate from its lowest to its highest
    // back edge.
    m.panel({0, -0.45f, 1.39f}, {-1.3f, 0, 0}, {0, 0.56f, 0}, WHOLE);
}

// ---------------------------------------------------------------------------------------------
// Bulldozer: yellow body and cab on two tracks, a curved blade in front (+z at heading 0),
// bottom at y = -1 (it is drawn one unit lower).
Mesh bulldozer(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    Picture bodyPicture = paint(128, 128, {0.95f, 0.72f, 0.08f}, 0.12f, 31);
    bodyPicture.rect(0, 0, 128, 10, {0.15f, 0.12f, 0.05f}, 0.8f);
    for (int i = 0; i < 8; ++i) {  // black and yellow warning band along the bottom
        bodyPicture.rect(fl(i) * 16.0f, 10, fl(i) * 16.0f + 8, 22, {0.1f, 0.1f, 0.1f});
    }
    bodyPicture.rect(0, 22, 128, 24, {0.3f, 0.22f, 0.02f});
    bodyPicture.rect(0, 126, 128, 128, {0.3f, 0.22f, 0.02f});
    const int body = m.addTexture(bodyPicture);

    Picture cabPicture = paint(64, 64, {0.95f, 0.72f, 0.08f}, 0.1f, 32);
    cabPicture.rect(6, 22, 58, 58, {0.1f, 0.18f, 0.3f});
    cabPicture.rect(8, 40, 30, 56, {0.35f, 0.55f, 0.75f}, 0.6f);  // glint on the glass
    cabPicture.rect(30, 22, 34, 58, {0.25f, 0.2f, 0.05f});
    const int cab = m.addTexture(cabPicture);

    Picture treadPicture(256, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float lug = std::fmod(static_cast<float>(x), 8.0f);
            treadPicture.at(x, y) = Colour{0.2f, 0.2f, 0.22f} * (lug < 5 ? 1.0f : 0.45f);
        }
    }
    const int tread = m.addTexture(treadPicture);

    Picture wheelPicture(128, 64, {0.13f, 0.13f, 0.14f});
    for (int i = 0; i < 4; ++i) {
        const float cx = 20.0f + fl(i) * 29.0f;
        wheelPicture.disc(cx, 30, 13, {0.45f, 0.45f, 0.48f});
        wheelPicture.disc(cx, 30, 13, {0.2f, 0.2f, 0.2f}, 1.0f, 2.0f);
        wheelPicture.disc(cx, 30, 4, {0.75f, 0.6f, 0.1f});
    }
    const int wheels = m.addTexture(wheelPicture);

    Picture bladePicture = brushedMetal(128, 64, {0.6f, 0.6f, 0.62f}, 0.4f, 33);
    bladePicture.rect(0, 0, 128, 8, {0.3f, 0.3f, 0.32f});
    for (int i = 0; i < 8; ++i)
        bladePicture.disc(8.0f + fl(i) * 16.0f, 14, 2.5f, {0.25f, 0.25f, 0.27f});
    bladePicture.rect(0, 56, 128, 64, {0.85f, 0.65f, 0.1f});
    const int blade = m.addTexture(bladePicture);
    const int dark = m.addTexture(brushedMetal(32, 32, {0.2f, 0.2f, 0.22f}, 0.3f, 34));

    if (detail == Detail::Far) {
        bulldozerFar(m, {body, cab, tread, wheels, blade});
        return m;
    }
    // Tracks: a stadium outline in (z, y) pushed along x.
    std::vector<Vec2> stadium;
    const float rEnd = 0.36f, yMid = -0.64f, zFront = 0.75f, zBack = -0.95f;
    for (int i = 0; i <= 3; ++i) {
        const float a = -PI / 2 + PI * static_cast<float>(i) / 3;
        stadium.push_back({zFront + rEnd * std::cos(a), yMid + rEnd * std::sin(a)});
    }
    for (int i = 0; i <= 3; ++i) {
        const float a = PI / 2 + PI * static_cast<float>(i) / 3;
        stadium.push_back({zBack + rEnd * std::cos(a), yMid + rEnd * std::sin(a)});
    }
    // Local x is the model's z, local y its y, local z its -x.
    m.place = basis({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0});
    for (float x : {0.78f, -1.3f}) {
        m.texture = tread;
        m.prism(stadium, -(x + 0.52f), -x, WHOLE, WHOLE);
        // The outer and inner ends of the prism show the road wheels.
        const size_t count = m.faces.size();
        for (size_t i = count - 2 * (stadium.size() - 2); i < count; ++i)
            m.faces[i].texture = wheels;
    }
    m.place = Mat{};

    m.texture = body;
    m.box({-0.8f, -0.78f, -1.25f}, {0.8f, -0.05f, 0.95f}, WHOLE);
    m.box({-0.7f, -0.05f, 0.1f}, {0.7f, 0.32f, 0.95f}, {0, 0.3f, 1, 0.9f});
    m.texture = cab;
    m.box({-0.62f, -0.05f, -1.15f}, {0.62f, 0.95f, 0.02f}, WHOLE);
    m.texture = dark;
    m.box({-0.7f, 0.95f, -1.22f}, {0.7f, 1.06f, 0.1f}, WHOLE);
    m.cylinder({0.42f, 0.3f, 0.62f}, {0.42f, 0.95f, 0.62f}, 0.08f, 4, WHOLE, WHOLE);
    // An orange beacon on the roof.
    m.texture = body;
    m.cylinder({-0.35f, 1.06f, -0.6f}, {-0.35f, 1.2f, -0.6f}, 0.1f, 4, {0, 0.95f, 1, 1},
               {0, 0.95f, 1, 1});

    // Blade: three plates bent into a curve, arms back to the body.
    m.texture = blade;
    bladePlates(m, Mesh::ALL_SIDES);
    m.texture = dark;
    for (float x : {-0.95f, 0.95f})
        m.box({x - 0.08f, -0.7f, 0.6f}, {x + 0.08f, -0.52f, 1.36f}, WHOLE);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Explosion: a lumpy fireball resting on y = 0 (drawn from the floor up and scaled by its size).
// Its normals are lengthened because it is drawn enlarged by 1 to 5.
Mesh explosion(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    // Drawn added onto the scene under a red tint, so black is see-through smoke and only the
    // hot parts show: a few white-hot cores in orange flame, broken up by dark, smoky lumps.
    Picture fire(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float fx = static_cast<float>(x) / 128, fy = static_cast<float>(y) / 128;
            // The texture wraps round the fireball twice: the noise repeats across its width.
            const float n = 0.5f * fractal(fx * 5, fy * 5, 5, 41) +
                            0.5f * fractal(std::fmod(fx + 0.5f, 1.0f) * 5, fy * 5, 5, 43);
            const float smoke = fractal(fx * 8, fy * 8, 3, 44);
            const float heat =
                smoothstep(0.3f, 0.62f, n) * (1.0f - 0.9f * smoothstep(0.56f, 0.66f, smoke));
            // Painted in yellows with no blue: the red tint keeps a fifth of the green, which
            // over the blue-grey floor turns the flame orange, where any blue would turn it pink.
            Colour c = mix(Colour{0.02f, 0.01f, 0.0f}, Colour{0.7f, 0.45f, 0.0f},
                           smoothstep(0.0f, 0.3f, heat));
            c = mix(c, Colour{1.0f, 0.85f, 0.0f}, smoothstep(0.3f, 0.6f, heat));
            c = mix(c, Colour{1.0f, 1.0f, 0.25f}, smoothstep(0.62f, 0.85f, heat));
            fire.at(x, y) = c;
        }
    }
    m.texture = m.addTexture(fire);
    // The far fireball is a coarser grid over the same lumps: each of its points takes the lump
    // of the place it stands in the detailed grid, a tenth further out, since the coarse
    // outline cuts across the lumps' tips.
    const bool far = detail == Detail::Far;
    const int segments = far ? 6 : 10, rings = far ? 4 : 6;
    const float segmentsF = static_cast<float>(segments), ringsF = static_cast<float>(rings);
    const float columnStep = far ? 10.0f / 6.0f : 1.0f, rowStep = far ? 1.5f : 1.0f;
    const float around = segmentsF * columnStep;  // columns of the detailed grid
    const float outward = far ? 1.1f : 1.0f;
    // Lumps reach 1.2 times the radius: at a normal explosion's peak (drawn 2.5 times as large)
    // the fireball just fills its square.
    const float radius = 0.66f;
    std::vector<int> grid, normalsGrid;
    for (int j = 0; j <= rings; ++j) {
        const float a = -PI / 2 + PI * static_cast<float>(j) / ringsF;
        for (int i = 0; i <= segments; ++i) {
            const float column = static_cast<float>(i % segments) * columnStep;
            const float b = 2 * PI * column / around;
            const Vec3 dir{std::cos(a) * std::cos(b), std::sin(a), -std::cos(a) * std::sin(b)};
            // Ragged: some points stand well out, others sink in.
            const float lump =
                j == 0 || j == rings
                    ? 1.0f
                    : std::fmin(
                          1.2f,
                          (0.45f + 1.0f * fractal(column * 1.3f,
                                                  static_cast<float>(j) * rowStep * 1.3f, 2, 42)) *
                              outward);
            Vec3 p = dir * (radius * lump) + Vec3{0, radius, 0};
            p.y = std::fmax(p.y, 0.0f);
            grid.push_back(m.vertex(p, {static_cast<float>(i) * columnStep / around * 2,
                                        static_cast<float>(j) / ringsF}));
            normalsGrid.push_back(m.normal(dir));
        }
    }
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const int a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
            m.triangle(grid[a], grid[b], grid[d], normalsGrid[a], normalsGrid[b], normalsGrid[d]);
            m.triangle(grid[a], grid[d], grid[c], normalsGrid[a], normalsGrid[d], normalsGrid[c]);
        }
    }
    m.scaleNormals(2.5f);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Balloon: a pale teardrop that takes the colour it is drawn in, a knot and a string down to
// the floor. Drawn enlarged by 1.5, so its normals are 1.5 long.
Mesh balloon(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    const bool far = detail == Detail::Far;
    Picture skin(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float fy = static_cast<float>(y) / 128;
            // The skin's stripes fade out toward the top, where they would meet in a star just
            // where the camera looks down on the balloon.
            const float stripes = 0.07f * (1.0f - smoothstep(0.55f, 0.8f, fy));
            const float gore =
                1.0f - stripes + stripes * std::cos(static_cast<float>(x) / 128 * 2 * PI * 8);
            const float shine = std::exp(-(fy - 0.78f) * (fy - 0.78f) * 60.0f) *
                                (0.5f + 0.5f * std::cos(static_cast<float>(x) / 128 * 2 * PI));
            skin.at(x, y) = Colour{0.9f, 0.9f, 0.9f} * gore + Colour{0.4f, 0.4f, 0.4f} * shine;
        }
    }
    m.texture = m.addTexture(skin);
    std::vector<Vec2> profile{{0.0f, -0.36f}, {0.1f, -0.33f}, {0.05f, -0.2f}};
    const int bands = far ? 4 : 7;
    for (int i = 0; i <= bands; ++i) {
        const float a = -PI / 2 + PI * static_cast<float>(i) / static_cast<float>(bands);
        const float lower = 0.5f * (1 - std::sin(a));  // 1 at the bottom, 0 at the top
        const float r = 0.9f * std::cos(a) * (1 - 0.3f * lower * lower);
        profile.push_back({i == 0 ? 0.05f : r, 0.85f + 1.0f * std::sin(a)});
    }
    profile.back().s = 0.0f;
    // The knot is a few pixels across where the skin is some 25 at the play camera: it is turned
    // with fewer segments.
    // Both keep their share of the texture's height, measured along the profile.
    const size_t skinStart = 3;
    float knotLength = 0, length = 0;
    for (size_t i = 1; i < profile.size(); ++i) {
        const float piece =
            std::hypot(profile[i].s - profile[i - 1].s, profile[i].t - profile[i - 1].t);
        length += piece;
        if (i <= skinStart) knotLength += piece;
    }
    const float split = knotLength / length;
    if (far) {
        // Far, the knot is under a pixel and the string a straight thread from the skin.
        m.lathe({profile.begin() + skinStart, profile.end()}, 8, {0, split, 1, 1});
        m.texture = m.addTexture(paint(16, 16, {0.85f, 0.85f, 0.8f}, 0.1f, 51));
        m.tube({0, profile[skinStart].t, 0}, {0.0f, -1.3333f, 0}, 0.025f, 3, WHOLE);
        m.scaleNormals(1.5f);
        return m;
    }
    m.lathe({profile.begin(), profile.begin() + skinStart + 1}, 5, {0, 0, 1, split});
    m.lathe({profile.begin() + skinStart, profile.end()}, 12, {0, split, 1, 1});
    m.texture = m.addTexture(paint(16, 16, {0.85f, 0.85f, 0.8f}, 0.1f, 51));
    const Vec3 string[] = {
        {0, -0.34f, 0}, {0.06f, -0.7f, 0.03f}, {-0.04f, -1.05f, -0.02f}, {0.0f, -1.3333f, 0}};
    for (int i = 0; i < 3; ++i) m.cylinder(string[i], string[i + 1], 0.025f, 3, WHOLE, WHOLE);
    m.scaleNormals(1.5f);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Brick wall: drawn unlit, so its light and shade are painted: the top lit, the sides in two
// depths of shade. Every face shows bricks of one size: 1 unit long, 2/3 of a unit high.
Mesh brickWall(Typeface&, Detail) {
    Mesh m;
    const Colour brick{0.9f, 0.44f, 0.3f}, mortar{0.66f, 0.62f, 0.56f};
    const Picture lit = bricks(128, 128, brick, mortar, 6, 4, 0.0f, 61);
    auto shaded = [&lit](float k) {
        Picture p = lit;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) p.at(x, y) = p.at(x, y) * k;
        }
        return p;
    };
    const int top = m.addTexture(lit);
    const int front = m.addTexture(shaded(0.6f));
    const int side = m.addTexture(shaded(0.45f));
    // The sides are 3 units high over 4 wide: three quarters of the picture's 6 courses.
    const UvRect sides{0, 0, 1, 0.75f};
    const UvRect faces[6] = {sides, sides, WHOLE, WHOLE, sides, sides};
    m.texture = side;
    m.box({-2, -2, -2}, {2, 1, 2}, faces);
    // Faces in the order +x, -x, +y, -y, +z, -z, two triangles each: the +z and -z faces
    // (toward and away from the camera) take the middle shade.
    for (size_t f = 8; f < 12; ++f) m.faces[f].texture = front;
    m.faces.erase(m.faces.begin() + 4, m.faces.begin() + 6);
    m.texture = top;
    m.panel({0, 1, 0}, {2, 0, 0}, {0, 0, -2}, WHOLE);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Floor: one tile 4 units wide centred on its origin, in a 20 x 20 grid of cells whose texture
// coordinates run 0 to 20, so the board (the tile enlarged 20 times) shows one tile per square.
Mesh floorTile(Typeface&, Detail) {
    Mesh m;
    Picture tile(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float fx = static_cast<float>(x) / 128, fy = static_cast<float>(y) / 128;
            const float edge = std::fmin(std::fmin(fx, 1 - fx), std::fmin(fy, 1 - fy));
            Colour c = Colour{0.32f, 0.34f, 0.4f} * (0.85f + 0.3f * fractal(fx * 4, fy * 4, 4, 71));
            c = c * (0.55f + 0.45f * smoothstep(0.015f, 0.06f, edge));  // grout
            if (edge > 0.06f && edge < 0.085f) c = c * 1.15f;           // bevel
            tile.at(x, y) = c;
        }
    }
    m.texture = m.addTexture(tile);
    m.panel({0, 0, 0}, {2, 0, 0}, {0, 0, -2}, {0, 0, 20, 20}, 20, 20);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Powder keg: a dark wooden barrel with iron hoops, a red band and a fuse. Turned about y.
Mesh powderKeg(Typeface& font, Detail detail) {
    Mesh m = blank(detail);
    Picture staves = planks(256, 128, {0.45f, 0.27f, 0.13f}, 12, 81);
    for (float t : {0.1f, 0.9f})
        staves.rect(0, t * 128 - 6, 256, t * 128 + 6, {0.18f, 0.18f, 0.2f});
    staves.rect(0, 48, 256, 80, {0.7f, 0.1f, 0.07f});
    for (int k = 0; k < 2; ++k) {
        font.drawCentred(staves, "POWDER", 64.0f + fl(k) * 128.0f, 56, 24, {0.95f, 0.9f, 0.75f},
                         20);
    }
    const int side = m.addTexture(staves);
    Picture lidPicture = radialGlow(32, 32, {0.62f, 0.42f, 0.22f}, {0.5f, 0.32f, 0.16f});
    lidPicture.rect(0, 26, 32, 32, {0.2f, 0.2f, 0.22f});  // the iron hoop round the rim
    const int lid = m.addTexture(lidPicture);
    const int fuse = m.addTexture(paint(16, 16, {0.15f, 0.12f, 0.1f}, 0.2f, 82));  // near only
    const int spark = m.addTexture(radialGlow(16, 16, {1.0f, 1.0f, 0.8f}, {1.0f, 0.6f, 0.1f}));
    m.texture = side;
    if (detail == Detail::Far) {
        // Far: the bulge in two bands, a flat lid, the spark without its fuse (under a pixel).
        m.lathe({{1.15f, -2.0f}, {1.42f, -0.75f}, {1.15f, 0.5f}}, 8, WHOLE);
        m.texture = lid;
        m.lathe({{1.15f, 0.5f}, {0.0f, 0.55f}}, 8, {0, 1, 1, 0});
        m.texture = spark;
        m.ellipsoid({0.63f, 1.18f, 0.32f}, {0.2f, 0.2f, 0.2f}, 4, 2, WHOLE);
        return m;
    }
    std::vector<Vec2> profile;
    for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        profile.push_back({1.15f + 0.27f * std::sin(t * PI), -2.0f + 2.5f * t});
    }
    m.lathe(profile, 10, WHOLE);
    m.texture = lid;
    m.lathe({{1.15f, 0.5f}, {1.05f, 0.55f}, {1.05f, 0.55f}, {0.0f, 0.55f}}, 10, {0, 1, 1, 0});
    m.texture = fuse;
    const Vec3 cord[] = {{0.3f, 0.55f, 0.1f}, {0.35f, 0.95f, 0.15f}, {0.6f, 1.15f, 0.3f}};
    for (int i = 0; i < 2; ++i) m.cylinder(cord[i], cord[i + 1], 0.08f, 3, WHOLE, WHOLE);
    m.texture = spark;
    m.ellipsoid({0.63f, 1.18f, 0.32f}, {0.2f, 0.2f, 0.2f}, 4, 3, WHOLE);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Crumbling wall: a cracked stump of brickwork with a broken, uneven top and rubble at its foot.
Mesh crumblingWall(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    m.texture = m.addTexture(rubble(128, 128, {0.6f, 0.54f, 0.46f}, {0.2f, 0.18f, 0.16f}, 91));
    if (detail == Detail::Far) {
        // Far: a broken top of four larger blocks over the same range of heights, each showing
        // as much of the stonework as three small ones; the rubble is under a pixel or two.
        m.box({-1.9f, -2.0f, -1.9f}, {1.9f, -0.6f, 1.9f}, {0, 0, 1, 0.4f}, 1, Mesh::ALL_BUT_BOTTOM);
        const float heights[2][2] = {{0.8f, -0.2f}, {0.1f, 0.5f}};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const float x = -0.95f + 1.9f * fl(i), z = -0.95f + 1.9f * fl(j);
                const float h = heights[i][j];
                const float turn = (hash(i, j, 92) - 0.5f) * 10.0f;
                m.place = translate({x, 0, z}) * rotateY(turn);
                m.box({-0.84f, -0.65f, -0.84f}, {0.84f, h, 0.84f},
                      {0.45f * fl(i), 0.4f, 0.45f * fl(i) + 0.53f, 0.4f + 0.3f * (h + 0.65f)}, 1,
                      Mesh::ALL_BUT_BOTTOM);
            }
        }
        m.place = Mat{};
        return m;
    }
    m.box({-1.9f, -2.0f, -1.9f}, {1.9f, -0.6f, 1.9f}, {0, 0, 1, 0.4f});
    // Broken top: blocks of uneven height, a little askew.
    const float heights[3][3] = {{0.4f, -0.1f, 0.8f}, {0.1f, 0.6f, -0.3f}, {0.7f, -0.2f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float x = -1.27f + 1.27f * fl(i), z = -1.27f + 1.27f * fl(j);
            const float h = heights[i][j];
            const float turn = (hash(i, j, 92) - 0.5f) * 14.0f;
            m.place = translate({x, 0, z}) * rotateY(turn);
            m.box({-0.56f, -0.65f, -0.56f}, {0.56f, h, 0.56f},
                  {0.1f * fl(i), 0.4f, 0.1f * fl(i) + 0.35f, 0.4f + 0.3f * (h + 0.65f)});
        }
    }
    // Rubble on the floor beside it.
    const Vec3 rubble[] = {
        {1.75f, 0, 0.9f}, {-1.7f, 0, -1.2f}, {0.4f, 0, 1.78f}, {-0.9f, 0, -1.8f}};
    for (int k = 0; k < 4; ++k) {
        m.place =
            translate({rubble[k].x, -2.0f, rubble[k].z}) * rotateY(37.0f * fl(k)) * rotateZ(12.0f);
        m.box({-0.16f, 0.0f, -0.12f}, {0.16f, 0.2f, 0.12f}, {0.2f, 0.2f, 0.4f, 0.35f});
    }
    m.place = Mat{};
    // Keep the tilted rubble inside the square and on the floor.
    for (Vec3& p : m.positions) {
        p.x = std::fmax(-1.98f, std::fmin(1.98f, p.x));
        p.z = std::fmax(-1.98f, std::fmin(1.98f, p.z));
        p.y = std::fmax(-2.0f, p.y);
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// Wooden crate: planks in a frame with a diagonal brace on every face.
Mesh woodenCrate(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    Picture face = planks(128, 128, {0.78f, 0.55f, 0.3f}, 5, 101);
    const Colour frame{0.55f, 0.36f, 0.18f};
    face.rect(0, 0, 128, 16, frame);
    face.rect(0, 112, 128, 128, frame);
    face.rect(0, 0, 16, 128, frame);
    face.rect(112, 0, 128, 128, frame);
    face.line(16, 16, 112, 112, 15, frame);
    face.line(16, 16, 112, 112, 1.5f, frame * 0.6f);
    for (float x : {8.0f, 120.0f}) {
        for (float y : {8.0f, 120.0f}) face.disc(x, y, 3, {0.25f, 0.25f, 0.27f});
    }
    // Shadow lines where the frame meets the planks.
    face.rect(16, 16, 112, 18, frame * 0.5f, 0.7f);
    face.rect(16, 110, 112, 112, frame * 0.5f, 0.7f);
    m.texture = m.addTexture(face);
    // Far: one cell a face (the lighting has nothing to vary over 20 pixels), no bottom.
    if (detail == Detail::Far) {
        m.box({-1.6f, -2.0f, -1.6f}, {1.6f, 1.2f, 1.6f}, WHOLE, 1, Mesh::ALL_BUT_BOTTOM);
    } else {
        m.box({-1.6f, -2.0f, -1.6f}, {1.6f, 1.2f, 1.6f}, WHOLE, 2);
    }
    return m;
}

// The far fixed box: one block between the plates' faces and the guards' (the guards stand out
// less than a pixel), the corner guards painted along the sides' edges and into the top's
// corners.
void fixedMetalBoxFar(Mesh& m, const Picture& plate, const Picture& guard) {
    const float half = 1.78f, top = 1.25f;
    // The guards are 0.36 wide: that share of each face's width (or depth) from each edge.
    const float edge = 0.36f / (2 * half);
    auto withGuards = [&](bool corners) {
        Picture p = plate;
        const int n = p.width();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float u = (fl(x) + 0.5f) / fl(n), v = (fl(y) + 0.5f) / fl(n);
                const bool nearU = u < edge || u > 1 - edge, nearV = v < edge || v > 1 - edge;
                if (corners ? nearU && nearV : nearU) {
                    p.at(x, y) = guard.at(x % guard.width(), y % guard.height());
                }
            }
        }
        return p;
    };
    const int side = m.addTexture(withGuards(false));
    const int lid = m.addTexture(withGuards(true));
    m.texture = side;
    m.box({-half, -2.0f, -half}, {half, top, half}, WHOLE, 1, Mesh::ALL_BUT_BOTTOM & ~Mesh::TOP);
    m.texture = lid;
    m.box({-half, -2.0f, -half}, {half, top, half}, WHOLE, 1, Mesh::TOP);
}

// ---------------------------------------------------------------------------------------------
// Fixed metal box: dark riveted plates and heavy corner guards; lit and solid, unlike the
// shiny movable box.
Mesh fixedMetalBox(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    Picture plate = steelPlate(128, 128, {0.36f, 0.38f, 0.42f}, 6, 111);
    plate.line(22, 22, 106, 106, 6, {0.28f, 0.3f, 0.33f});
    plate.line(22, 106, 106, 22, 6, {0.28f, 0.3f, 0.33f});
    const Picture guard = brushedMetal(32, 32, {0.25f, 0.26f, 0.28f}, 0.3f, 112);
    if (detail == Detail::Far) {
        fixedMetalBoxFar(m, plate, guard);
        return m;
    }
    m.texture = m.addTexture(plate);
    m.box({-1.7f, -2.0f, -1.7f}, {1.7f, 1.2f, 1.7f}, WHOLE, 2);
    m.texture = m.addTexture(guard);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            m.box({x * 1.86f - (x > 0 ? 0.36f : 0), -2.0f, z * 1.86f - (z > 0 ? 0.36f : 0)},
                  {x * 1.86f + (x < 0 ? 0.36f : 0), 1.3f, z * 1.86f + (z < 0 ? 0.36f : 0)}, WHOLE);
        }
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// The uncle's emblem: a glowing medallion with the mad inventor's goggled face, lying in the
// ground plane and facing up (+y), its top toward -z. Drawn additively: black adds nothing.
Mesh emblem(Typeface& font, Detail) {
    Mesh m;
    const Picture p = makeEmblemPicture(font, 128);
    m.texture = m.addTexture(p);
    const float r = 0.6f;
    std::vector<Vec3> corners;
    std::vector<Vec2> uv;
    for (int i = 0; i < 32; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 32;
        corners.push_back({r * std::cos(a), 0, -r * std::sin(a)});
        uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    m.polygon(corners, uv, {0, 1, 0});
    return m;
}

// ---------------------------------------------------------------------------------------------
// Main menu carousel: an octagonal drum whose four wide faces carry the entries. Entry k faces
// the viewer when the drum is turned by 90 k + 90 degrees about y: PLAY on -x, QUIT on -z,
// HELP on +x, CREDITS on +z.
Mesh menuCarousel(Typeface& font, Detail) {
    Mesh m;
    const char* const labels[4] = {"PLAY", "QUIT", "HELP", "CREDITS"};
    Picture atlas(512, 512);
    for (int k = 0; k < 4; ++k) {
        const float y0 = static_cast<float>(k) * 128;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 512; ++x) {
                const float fy = static_cast<float>(y) / 128;
                atlas.at(x, static_cast<int>(y0) + y) =
                    mix(Colour{0.05f, 0.1f, 0.3f}, Colour{0.15f, 0.25f, 0.55f}, fy) *
                    (0.9f + 0.2f * noise(static_cast<float>(x) / 20, fy * 3, 121 + k));
            }
        }
        atlas.rect(0, y0, 512, y0 + 8, {0.8f, 0.8f, 0.85f});
        atlas.rect(0, y0 + 120, 512, y0 + 128, {0.8f, 0.8f, 0.85f});
        atlas.rect(0, y0 + 8, 512, y0 + 10, {0.05f, 0.05f, 0.1f});
        // The face is 4.4 x 1.6 units over 512 x 128 texels: letters are drawn 1.45 times wider
        // so that they come out in proportion.
        font.drawCentred(atlas, labels[k], 259, y0 + 33, 72, {0, 0, 0.05f}, 104, 0.7f);
        font.drawCentred(atlas, labels[k], 256, y0 + 36, 72, {1.0f, 0.95f, 0.7f}, 104);
    }
    const int labelTex = m.addTexture(atlas);
    const int rim = m.addTexture(steelPlate(64, 64, {0.6f, 0.62f, 0.68f}, 0, 122));
    const float half = 2.2f, out = 3.0f, h = 0.8f;
    const Vec3 up{0, h, 0};
    const Vec3 normals[4] = {{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}};
    for (int k = 0; k < 4; ++k) {
        const Vec3 n = normals[k];
        const Vec3 right = cross({0, 1, 0}, n);
        m.texture = labelTex;
        const float t0 = static_cast<float>(k) * 0.25f;
        m.panel(n * out, right * half, up, {0, t0, 1, t0 + 0.25f}, 4, 2);
        // The narrow chamfer between this face and the next one round.
        const Vec3 a = n * out + right * half;
        const Vec3 next = right * out + n * half;
        const Vec3 mid = (a + next) * 0.5f;
        m.texture = rim;
        m.panel(mid, (next - a) * 0.5f, up, WHOLE);
    }
    // The octagon's corners in order round the drum.
    std::vector<Vec3> top, bottom;
    std::vector<Vec2> uv;
    for (int i = 0; i < 8; ++i) {
        const float a = PI / 2 * fl(i / 2) + (i % 2 == 0 ? -1.0f : 1.0f) * std::atan2(half, out);
        const float r = std::hypot(half, out);
        const Vec3 p{r * std::cos(a), 0, -r * std::sin(a)};
        top.push_back(p + up);
        bottom.push_back(p - up);
        uv.push_back({0.5f + p.x / 6, 0.5f - p.z / 6});
    }
    m.texture = rim;
    m.polygon(top, uv, {0, 1, 0});
    m.polygon(bottom, uv, {0, -1, 0});
    return m;
}

// ---------------------------------------------------------------------------------------------
// Menu halo: a large disc of faint rings and rays far behind the carousel, facing up (+y); the
// menu stands it up facing the viewer and adds it onto the backdrop at half strength.
Mesh menuHalo(Typeface&, Detail) {
    Mesh m;
    Picture p(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float dx = (static_cast<float>(x) - 127.5f) / 128,
                        dy = (static_cast<float>(y) - 127.5f) / 128;
            const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            const float rays = std::pow(0.5f + 0.5f * std::cos(a * 12), 6.0f);
            const float rings = std::pow(0.5f + 0.5f * std::cos(r * 40), 8.0f);
            const float fade = 1.0f - smoothstep(0.55f, 1.0f, r);
            const float core = std::exp(-r * r * 12);
            const Colour c = Colour{0.35f, 0.05f, 0.12f} * (rays * 0.8f * (1 - r)) +
                             Colour{0.1f, 0.12f, 0.3f} * rings + Colour{0.5f, 0.15f, 0.2f} * core;
            p.at(x, y) = c * fade;
        }
    }
    m.texture = m.addTexture(p);
    const float r = 2.6f;
    std::vector<Vec3> corners;
    std::vector<Vec2> uv;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 48;
        corners.push_back({r * std::cos(a), 0, -r * std::sin(a)});
        uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    m.polygon(corners, uv, {0, 1, 0});
    return m;
}

// ---------------------------------------------------------------------------------------------
// Menu title: a flat plate with the game's name, facing up (+y) with its top toward -z; the
// menu flattens it into the screen plane near the top of the view.
Mesh menuTitle(Typeface& font, Detail) {
    Mesh m;
    Picture p(512, 128);
    const char* const title = "GLIMMERHAUS";
    int size = 72;
    while (size > 20 && font.measure(title, size) > 460) --size;
    // The menu adds the plate onto the backdrop at half strength: only bright, clean colour
    // carries. A crisp orange rim round every letter (the letters drawn shifted in eight
    // directions), then the letters on top, and a bright rule under them.
    for (int k = 0; k < 8; ++k) {
        const float a = PI * 0.25f * fl(k);
        font.drawCentred(p, title, 256.0f + 3.0f * std::cos(a), 40.0f + 3.0f * std::sin(a), size,
                         {1.0f, 0.45f, 0.08f});
    }
    // The letters in saturated gold, paler toward their tops: at half strength white would
    // come out a dull grey, gold still glows.
    Picture ink(512, 128);
    font.drawCentred(ink, title, 256, 40, size, {1.0f, 1.0f, 1.0f});
    for (int y = 0; y < 128; ++y) {
        const Colour shine = mix(Colour{1.0f, 0.7f, 0.12f}, Colour{1.0f, 0.93f, 0.5f},
                                 smoothstep(40.0f, 90.0f, fl(y)));
        for (int x = 0; x < 512; ++x) p.at(x, y) = mix(p.at(x, y), shine, ink.at(x, y).r);
    }
    p.rect(40, 20, 472, 25, {1.0f, 0.55f, 0.12f});
    p.rect(40, 21.5f, 472, 23.5f, {1.0f, 0.92f, 0.7f});
    m.texture = m.addTexture(p);
    m.panel({0, 0, 0}, {2.6f, 0, 0}, {0, 0, -0.65f}, WHOLE);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Metal ball: a chrome sphere of radius 2 about the square's centre (so it rolls on the floor),
// drawn unlit and added onto the picture. Added light can only brighten, so the sphere is
// painted with its highlights alone over black: a thin bright horizon, a pale sky cap, two hard
// glints of the lamps with a halo, and two thin bright seams that show it roll. Between them
// the floor shows through, as a mirror would show it.
Mesh metalBall(Typeface&, Detail detail) {
    Mesh m = blank(detail);
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y) {
        const float t = static_cast<float>(y) / 127;  // 0 at the bottom pole, 1 at the top
        // Latitude bands of reflected light: the floor's grey-blue below, a dark gap and a
        // sharp bright horizon at the middle, and the sky brightening toward the top.
        const float floorLight =
            0.3f * smoothstep(0.0f, 0.4f, t) * (1.0f - smoothstep(0.42f, 0.5f, t));
        const float horizon = std::exp(-(t - 0.55f) * (t - 0.55f) * 1800.0f);
        const float sky = smoothstep(0.58f, 0.66f, t) * (0.3f + 0.35f * smoothstep(0.66f, 1.0f, t));
        for (int x = 0; x < 128; ++x) {
            const float seam = std::fmin(std::fabs(static_cast<float>(x) - 32),
                                         std::fabs(static_cast<float>(x) - 96));
            const float line = 0.5f * (1.0f - smoothstep(0.4f, 1.4f, seam)) *
                               (t > 0.06f && t < 0.94f ? 1.0f : 0.0f);
            const float ripple = 0.85f + 0.3f * noise(static_cast<float>(x) / 6, t * 8, 161);
            p.at(x, y) = Colour{0.55f, 0.62f, 0.75f} * (floorLight * ripple) +
                         Colour{1.0f, 1.0f, 1.0f} * horizon +
                         Colour{0.6f, 0.75f, 1.0f} * (sky * ripple) +
                         Colour{0.9f, 0.92f, 1.0f} * line;
        }
    }
    // The lamps' glints, one on each half so one always faces the camera: a hard white spot
    // in a halo, and a smaller one beside it.
    for (float cx : {20.0f, 84.0f}) {
        for (int k = 0; k < 6; ++k) {
            p.disc(cx, 100, 13.0f - 2.0f * fl(k), {1.0f, 1.0f, 1.0f}, 0.15f + 0.12f * fl(k));
        }
        p.disc(cx, 100, 3.0f, {1.0f, 1.0f, 1.0f});
        p.disc(cx + 16, 88, 3.5f, {1.0f, 1.0f, 1.0f}, 0.8f);
    }
    m.texture = m.addTexture(p);
    // Far, the ball fills its 20 pixels: ten sides and four bands keep its outline within a
    // pixel of round.
    if (detail == Detail::Far) {
        m.ellipsoid({0, 0, 0}, {2, 2, 2}, 10, 4, WHOLE);
    } else {
        m.ellipsoid({0, 0, 0}, {2, 2, 2}, 16, 8, WHOLE);
    }
    return m;
}

}  // namespace

const std::vector<ModelRecipe>& modelRecipes() {
    static const std::vector<ModelRecipe> recipes = {
        {"model01.3DOBJ", "laser turret", turret, true, true},
        {"model02.3DOBJ", "movable metal box", metalBox, true},
        {"model03.3DOBJ", "bulldozer", bulldozer, true, true},
        {"model04.3DOBJ", "explosion", explosion, true, true},
        {"model05.3DOBJ", "balloon", balloon, true, true},
        {"model06.3DOBJ", "brick wall", brickWall, true},
        {"model07.3DOBJ", "floor", floorTile, false},
        {"model08.3DOBJ", "powder keg", powderKeg, true, true},
        {"model09.3DOBJ", "crumbling wall", crumblingWall, true, true},
        {"model10.3DOBJ", "wooden crate", woodenCrate, true, true},
        {"model11.3DOBJ", "fixed metal box", fixedMetalBox, true, true},
        {"model12.3DOBJ", "emblem", emblem, false},
        {"model13.3DOBJ", "menu carousel", menuCarousel, false},
        {"model14.3DOBJ", "menu halo", menuHalo, false},
        {"model15.3DOBJ", "menu title", menuTitle, false},
        {"model16.3DOBJ", "metal ball", metalBall, true, true},
    };
    return recipes;
}

std::string farFileName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return fileName.substr(0, dot) + "-far" + fileName.substr(dot);
}

}  // namespace art
