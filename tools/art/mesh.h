// Building blocks of the model generator: small vector maths, a placement matrix, and a mesh
// that collects positions, texture coordinates, normals, faces and textures and writes them as
// a .3DOBJ file. Every triangle is turned counter-clockwise as seen along its normals, so the
// primitives only have to get their normals right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/paint.h"

namespace art {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Vec2 {
    float s = 0, t = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 a);
Vec3 normalize(Vec3 a);

// An affine placement: p' = m * p + t (columns of m are the images of the axes).
struct Mat {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;
    Vec3 point(Vec3 p) const;
    Vec3 normal(Vec3 n) const;  // by the inverse transpose, normalised
};
Mat operator*(const Mat& a, const Mat& b);
Mat translate(Vec3 v);
Mat scale(Vec3 v);
Mat rotateX(float degrees);
Mat rotateY(float degrees);
Mat rotateZ(float degrees);
// Local x, y, z become the given axes (any lengths).
Mat basis(Vec3 x, Vec3 y, Vec3 z, Vec3 origin);

// A rectangle of texture coordinates.
struct UvRect {
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<Vec3> normals;
    struct Tri {
        int32_t v[3];
        int32_t n[3];
        int32_t texture;
    };
    std::vector<Tri> faces;
    std::vector<Picture> textures;

    Mat place;        // applied to everything added
    int texture = 0;  // texture of the faces added
    // Pictures added are reduced by this factor per side: a far model, seen some 20 pixels
    // across, only aliases the full-size pictures (the textures are not mipmapped).
    int textureShrink = 1;

    int addTexture(Picture picture);
    int vertex(Vec3 p, Vec2 uv);
    int normal(Vec3 n);
    // Corners in any order; turned counter-clockwise about the mean of the corner normals.
    // Triangles without area are dropped.
    void triangle(int a, int b, int c, int na, int nb, int nc);

    // A flat rectangle centred at c spanned by right and up (half sizes included), facing
    // cross(right, up); split into nx x ny cells so the lighting has vertices to work with.
    void panel(Vec3 c, Vec3 right, Vec3 up, UvRect uv, int nx = 1, int ny = 1);
    // An axis-aligned box; uv per face in the order +x, -x, +y, -y, +z, -z. A face seen from
    // outside has its texture upright (+y up on the sides, -z up on top, +z up below). `sides`
    // leaves out the faces not named, such as a bottom that stands on the floor and is never
    // seen.
    enum Side : unsigned {
        RIGHT = 1,   // +x
        LEFT = 2,    // -x
        TOP = 4,     // +y
        BOTTOM = 8,  // -y
        FRONT = 16,  // +z
        BACK = 32,   // -z
        ALL_SIDES = 63,
        ALL_BUT_BOTTOM = ALL_SIDES & ~BOTTOM,
    };
    void box(Vec3 lo, Vec3 hi, const UvRect faces[6], int cells = 1, unsigned sides = ALL_SIDES);
    void box(Vec3 lo, Vec3 hi, UvRect all, int cells = 1, unsigned sides = ALL_SIDES);
    // Turns a profile of (radius, height) points, bottom to top along the outside, about the
    // y axis. A point given twice makes a sharp crease there. s runs once around, t up the
    // profile by length.
    void lathe(const std::vector<Vec2>& profile, int segments, UvRect uv);
    // A sphere of the given radii about c.
    void ellipsoid(Vec3 c, Vec3 radii, int segments, int rings, UvRect uv);
    // A closed tube of radius r from a to b with flat ends.
    void cylinder(Vec3 a, Vec3 b, float r, int segments, UvRect side, UvRect ends);
    // The same tube open at both ends, for ends that are hidden or dressed otherwise.
    void tube(Vec3 a, Vec3 b, float r, int segments, UvRect side);
    // A convex polygon (counter-clockwise in local x, y) pushed from z0 to z1. The sides take s
    // along the outline, t along z; the ends take the polygon's own x, y over its bounding box
    // mapped into `ends`.
    void prism(const std::vector<Vec2>& outline, float z0, float z1, UvRect side, UvRect ends);
    // A flat convex polygon given by corners (counter-clockwise seen from its front) with their
    // texture coordinates, as a fan.
    void polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uv, Vec3 front);

    // Packs all textures into one picture and moves every texture coordinate into its own region,
    // so the model binds one texture and draws in one go (each bind splits the model's list into
    // another draw, and per-draw costs add up over 400 squares). Texture coordinates must lie in
    // 0..1 (no repeats) for a model that has more than one texture. The picture is at least
    // 256 / textureShrink wide.
    void packTextures();

    // Lengthens every normal by k: OpenGL scales normals with the model-view matrix, and a model
    // drawn enlarged by k would otherwise come out darker.
    void scaleNormals(float k);

    // Bounds of the positions.
    Vec3 lo() const;
    Vec3 hi() const;
    // Writes the .3DOBJ file; false when the file cannot be written.
    bool write(const std::string& path) const;
};

}  // namespace art
