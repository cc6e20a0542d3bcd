/*
 * Builds triangle meshes in memory and writes them out as binary files. The shape methods turn
 * their outlines into points and normals, pass these through vertex() and normal(), which apply
 * the current `place`, and join the resulting indices with triangle(), which settles the winding
 * and tags the face with the current `texture`. Round shapes put a temporary frame on `place`, run
 * lathe() and restore it. `place`, `texture` and `textureShrink` therefore act on what is added
 * after they are set. packTextures() and scaleNormals() rework what has been collected, so they
 * belong after the last shape and before write().
 */
#include "tools/art/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace art {

float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
Vec3 normalize(Vec3 a) {
    const float l = length(a);
    // A vector without length becomes straight up, which avoids a division by zero and keeps NaNs
    // out of the normals.
    return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}

Vec3 Mat::point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

// The offset t plays no part, since moving a surface does not turn it.
Vec3 Mat::normal(Vec3 n) const {
    // Inverse transpose through the cofactors (the determinant's sign and size do not matter
    // once normalised, as long as the placement does not mirror).
    const Vec3 c0{m[0][0], m[1][0], m[2][0]};
    const Vec3 c1{m[0][1], m[1][1], m[2][1]};
    const Vec3 c2{m[0][2], m[1][2], m[2][2]};
    // Under scale({2, 1, 1}) these come out as (1,0,0), (0,2,0) and (0,0,2), so the normal (1,1,0)
    // becomes (1,2,0) before normalising: it leans away from the stretched axis, where point()
    // would lean it toward that axis.
    const Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    return normalize(r0 * n.x + r1 * n.y + r2 * n.z);
}

// The product applies b first and then a, so `place * local` puts a shape's own frame inside the
// caller's.
Mat operator*(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    // b's offset is a point in a's space, so it takes a's turn and scale as well as a's offset.
    r.t = a.point(b.t);
    return r;
}

Mat translate(Vec3 v) {
    Mat r;
    r.t = v;
    return r;
}

Mat scale(Vec3 v) {
    Mat r;
    r.m[0][0] = v.x;
    r.m[1][1] = v.y;
    r.m[2][2] = v.z;
    return r;
}

namespace {
float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
}  // namespace

// A positive angle turns +y toward +z.
Mat rotateX(float degrees) {
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +z toward +x, and so +x toward -z.
Mat rotateY(float degrees) {
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +x toward +y.
Mat rotateZ(float degrees) {
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// The axes become the matrix's columns with their lengths kept, so a long axis also stretches.
// They should be right-handed (x cross y along z): a mirrored set would flip what Mat::normal()
// returns, and the winding with it.
Mat basis(Vec3 x, Vec3 y, Vec3 z, Vec3 origin) {
    Mat r;
    const Vec3 axes[3] = {x, y, z};
    for (int j = 0; j < 3; ++j) {
        r.m[0][j] = axes[j].x;
        r.m[1][j] = axes[j].y;
        r.m[2][j] = axes[j].z;
    }
    r.t = origin;
    return r;
}

// The returned index is what `texture` takes to paint the faces that follow.
int Mesh::addTexture(Picture picture) {
    if (textureShrink > 1) picture = picture.shrunk(textureShrink);
    textures.push_back(std::move(picture));
    return static_cast<int>(textures.size()) - 1;
}

// Position and texture coordinate are pushed together, so one index serves both; packTextures()
// keeps the two lists in step when it splits vertices.
int Mesh::vertex(Vec3 p, Vec2 uv) {
    positions.push_back(place.point(p));
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
}

int Mesh::normal(Vec3 n) {
    normals.push_back(place.normal(n));
    return static_cast<int>(normals.size()) - 1;
}

void Mesh::triangle(int a, int b, int c, int na, int nb, int nc) {
    const Vec3 pa = positions[a], pb = positions[b], pc = positions[c];
    // g is perpendicular to the triangle and twice its area long, so one product serves both the
    // area test and the facing test.
    const Vec3 g = cross(pb - pa, pc - pa);
    if (length(g) < 1e-7f) return;
    const Vec3 mean = normals[na] + normals[nb] + normals[nc];
    if (dot(g, mean) < 0) {
        // Corners and normals swap as pairs, or b and c would be lit with each other's normals.
        std::swap(b, c);
        std::swap(nb, nc);
    }
    faces.push_back({{a, b, c}, {na, nb, nc}, texture});
}

// nx and ny must be at least 1, as both are divisors. One normal is shared by the whole panel.
void Mesh::panel(Vec3 c, Vec3 right, Vec3 up, UvRect uv, int nx, int ny) {
    const int n = normal(cross(right, up));
    std::vector<int> grid;
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nx);
            const float v = static_cast<float>(j) / static_cast<float>(ny);
            const Vec3 p = c + right * (2 * u - 1) + up * (2 * v - 1);
            grid.push_back(vertex(p, {uv.s0 + (uv.s1 - uv.s0) * u, uv.t0 + (uv.t1 - uv.t0) * v}));
        }
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // The grid is stored row by row with nx + 1 points a row. With nx = 2, the second cell
            // of the first row has a = 1, b = 2, d = 4, e = 5.
            const int a = grid[j * (nx + 1) + i], b = grid[j * (nx + 1) + i + 1];
            const int d = grid[(j + 1) * (nx + 1) + i], e = grid[(j + 1) * (nx + 1) + i + 1];
            triangle(a, b, e, n, n, n);
            triangle(a, e, d, n, n, n);
        }
    }
}

void Mesh::box(Vec3 lo, Vec3 hi, const UvRect f[6], int cells, unsigned sides) {
    const Vec3 c = (lo + hi) * 0.5f;
    const Vec3 h = (hi - lo) * 0.5f;
    const Vec3 X{h.x, 0, 0}, Y{0, h.y, 0}, Z{0, 0, h.z};
    // In each call right cross up points out of the box; for +x, -z cross +y gives +x. Callers
    // pick faces by position in this order: with one cell a side gives two triangles, so in a full
    // box faces 4 and 5 are the top.
    if (sides & RIGHT) panel(c + X, Z * -1, Y, f[0], cells, cells);
    if (sides & LEFT) panel(c - X, Z, Y, f[1], cells, cells);
    if (sides & TOP) panel(c + Y, X, Z * -1, f[2], cells, cells);
    if (sides & BOTTOM) panel(c - Y, X, Z, f[3], cells, cells);
    if (sides & FRONT) panel(c + Z, X, Y, f[4], cells, cells);
    if (sides & BACK) panel(c - Z, X * -1, Y, f[5], cells, cells);
}

void Mesh::box(Vec3 lo, Vec3 hi, UvRect all, int cells, unsigned sides) {
    const UvRect f[6] = {all, all, all, all, all, all};
    box(lo, hi, f, cells, sides);
}

// The profile needs at least one point, and its direction matters: run the other way, the normals
// would point inward.
void Mesh::lathe(const std::vector<Vec2>& profile, int segments, UvRect uv) {
    // profile[i].s is the radius, profile[i].t the height.
    const size_t count = profile.size();
    std::vector<float> along(count, 0.0f);
    for (size_t i = 1; i < count; ++i) {
        const float dr = profile[i].s - profile[i - 1].s, dy = profile[i].t - profile[i - 1].t;
        along[i] = along[i - 1] + std::sqrt(dr * dr + dy * dy);
    }
    // A profile whose points all coincide has no length; dividing by 1 instead keeps t finite.
    const float total = along[count - 1] > 0 ? along[count - 1] : 1.0f;
    auto segmentNormal = [&](size_t i, Vec2& out) {
        const float dr = profile[i + 1].s - profile[i].s, dy = profile[i + 1].t - profile[i].t;
        const float l = std::sqrt(dr * dr + dy * dy);
        if (l < 1e-6f) return false;
        // The segment turned a quarter: a wall going straight up gives (1, 0), outward, and a lid
        // running in toward the axis gives (0, 1), upward. A segment without length returns false
        // and leaves out as it was.
        out = {dy / l, -dr / l};
        return true;
    };
    // Each segment builds its own two rows of vertices, so neighbours can meet with different
    // normals at the same point.
    for (size_t i = 0; i + 1 < count; ++i) {
        Vec2 here;
        if (!segmentNormal(i, here)) continue;
        Vec2 ends[2] = {here, here};
        Vec2 other;
        // Adding the neighbour's unit normal smooths the joint: a wall (1, 0) meeting a lid (0, 1)
        // gives (1, 1), which normal() shortens to a 45 degree lean. A doubled point makes the
        // neighbour a segment without length, so nothing is added and the edge stays sharp.
        if (i > 0 && segmentNormal(i - 1, other)) ends[0] = {here.s + other.s, here.t + other.t};
        if (i + 2 < count && segmentNormal(i + 1, other)) {
            ends[1] = {here.s + other.s, here.t + other.t};
        }
        std::vector<int> rows[2], rowNormals[2];
        for (int e = 0; e < 2; ++e) {
            const Vec2 p = profile[i + static_cast<size_t>(e)];
            const float t = uv.t0 + (uv.t1 - uv.t0) * along[i + static_cast<size_t>(e)] / total;
            // The last column repeats the first one's place but with u = 1. Sharing the first
            // column would run the whole texture backward across the last strip.
            for (int k = 0; k <= segments; ++k) {
                const float u = static_cast<float>(k) / static_cast<float>(segments);
                const float a = u * 2.0f * std::numbers::pi_v<float>;
                const float cs = std::cos(a), sn = std::sin(a);
                rows[e].push_back(
                    vertex({p.s * cs, p.t, -p.s * sn}, {uv.s0 + (uv.s1 - uv.s0) * u, t}));
                rowNormals[e].push_back(normal({ends[e].s * cs, ends[e].t, -ends[e].s * sn}));
            }
        }
        for (int k = 0; k < segments; ++k) {
            // Where a row has radius 0, one of the two triangles of each strip collapses and
            // triangle() drops it, so poles and lid centres need no special case.
            triangle(rows[0][k], rows[0][k + 1], rows[1][k + 1], rowNormals[0][k],
                     rowNormals[0][k + 1], rowNormals[1][k + 1]);
            triangle(rows[0][k], rows[1][k + 1], rows[1][k], rowNormals[0][k], rowNormals[1][k + 1],
                     rowNormals[1][k]);
        }
    }
}

// The profile is a half circle of radius 1 from the bottom pole to the top one; the placement
// stretches it to the radii, and Mat::normal() corrects the normals for uneven ones. rings must be
// at least 1.
void Mesh::ellipsoid(Vec3 c, Vec3 radii, int segments, int rings, UvRect uv) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> *
                                                             static_cast<float>(i) /
                                                             static_cast<float>(rings);
        profile.push_back({std::cos(a), std::sin(a)});
    }
    const Mat saved = place;
    // Read from the right: the unit sphere is stretched, then moved to c, then put through the
    // caller's placement.
    place = place * translate(c) * scale(radii);
    lathe(profile, segments, uv);
    place = saved;
}

namespace {

// Local y runs from a to b; local x and z are unit vectors across it.
Mat alongAxis(Vec3 a, Vec3 b) {
    const Vec3 axis = b - a;
    const Vec3 dir = normalize(axis);
    // The helper must not be nearly parallel to the direction, or the cross product below would
    // shrink toward zero; past 0.9 in y the x axis takes over.
    const Vec3 helper = std::fabs(dir.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 x = normalize(cross(helper, dir));
    const Vec3 z = cross(x, dir);
    // y keeps the full length of b - a, so profile heights 0 and 1 land on a and b, while the unit
    // x and z leave radii unchanged.
    return basis(x, axis, z, a);
}

}  // namespace

void Mesh::cylinder(Vec3 a, Vec3 b, float r, int segments, UvRect side, UvRect ends) {
    const Mat saved = place;
    place = place * alongAxis(a, b);
    // Side and ends are separate lathes because lathe() blends normals within one profile; a
    // single profile would round off the rims.
    lathe({{r, 0}, {r, 1}}, segments, side);
    // The ends take t from their centre (t0) out to the rim (t1).
    lathe({{0, 0}, {r, 0}}, segments, ends);
    // This profile runs from the rim inward, so t0 and t1 are swapped to give both ends the same
    // picture layout.
    lathe({{r, 1}, {0, 1}}, segments, {ends.s0, ends.t1, ends.s1, ends.t0});
    place = saved;
}

void Mesh::tube(Vec3 a, Vec3 b, float r, int segments, UvRect side) {
    const Mat saved = place;
    place = place * alongAxis(a, b);
    lathe({{r, 0}, {r, 1}}, segments, side);
    place = saved;
}

void Mesh::prism(const std::vector<Vec2>& outline, float z0, float z1, UvRect side, UvRect ends) {
    const size_t count = outline.size();
    // The extra entry holds the full perimeter, so the closing edge ends at s1 instead of jumping
    // back to s0.
    std::vector<float> along(count + 1, 0.0f);
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % count];
        along[i + 1] = along[i] + std::hypot(q.s - p.s, q.t - p.t);
        min = {std::fmin(min.s, p.s), std::fmin(min.t, p.t)};
        max = {std::fmax(max.s, p.s), std::fmax(max.t, p.t)};
    }
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % count];
        // The edge turned a quarter clockwise points outward for a counter-clockwise outline: a
        // bottom edge running toward +x gives -y.
        const int n = normal({q.t - p.t, -(q.s - p.s), 0});
        const float sa = side.s0 + (side.s1 - side.s0) * along[i] / along[count];
        const float sb = side.s0 + (side.s1 - side.s0) * along[i + 1] / along[count];
        const int a = vertex({p.s, p.t, z0}, {sa, side.t0});
        const int b = vertex({q.s, q.t, z0}, {sb, side.t0});
        const int c = vertex({q.s, q.t, z1}, {sb, side.t1});
        const int d = vertex({p.s, p.t, z1}, {sa, side.t1});
        triangle(a, b, c, n, n, n);
        triangle(a, c, d, n, n, n);
    }
    // The ends follow the sides, z0 first, and callers index faces by that order: a hexagon makes
    // 12 side triangles, then 4 for each end.
    for (int e = 0; e < 2; ++e) {
        const float z = e == 0 ? z0 : z1;
        // The end at z1 faces +z when z1 is the larger and -z when it is the smaller; the end at
        // z0 faces the opposite way.
        const int n = normal({0, 0, (e == 1) == (z1 > z0) ? 1.0f : -1.0f});
        std::vector<int> ring;
        for (const Vec2& p : outline) {
            // The outline must have some extent in both x and y, since its bounding box is the
            // divisor.
            const float u = (p.s - min.s) / (max.s - min.s), v = (p.t - min.t) / (max.t - min.t);
            ring.push_back(vertex({p.s, p.t, z}, {ends.s0 + (ends.s1 - ends.s0) * u,
                                                  ends.t0 + (ends.t1 - ends.t0) * v}));
        }
        for (size_t i = 1; i + 1 < count; ++i) triangle(ring[0], ring[i], ring[i + 1], n, n, n);
    }
}

// uv needs an entry for each corner. Fewer than three corners make no face.
void Mesh::polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uv, Vec3 front) {
    const int n = normal(front);
    std::vector<int> ring;
    for (size_t i = 0; i < corners.size(); ++i) ring.push_back(vertex(corners[i], uv[i]));
    for (size_t i = 1; i + 1 < ring.size(); ++i) triangle(ring[0], ring[i], ring[i + 1], n, n, n);
}

void Mesh::packTextures() {
    // A lone texture is left alone, so its coordinates may run past 1 and repeat, as the floor's 0
    // to 20 do.
    if (textures.size() < 2) return;
    constexpr int pad = 2;
    // Shelves: tallest pictures first, left to right, a new shelf when the row is full.
    std::vector<size_t> order(textures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return textures[a].height() > textures[b].height();
    });
    int width = 256 / textureShrink;
    // The widest picture with its padding has to fit one shelf: a 256 wide one needs 260, so the
    // width doubles from 256 to 512.
    for (const Picture& p : textures) {
        while (width < p.width() + 2 * pad) width *= 2;
    }
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(textures.size());
    int x = 0, y = 0, shelf = 0;
    // Pictures of 128x128, 128x64, 64x64, 32x32 and 256x16 at width 512: the first four reach x =
    // 368, the last needs 260 more and opens a shelf at y = 132. That ends at 152, so the height
    // becomes 256.
    for (size_t i : order) {
        const Picture& p = textures[i];
        if (x + p.width() + 2 * pad > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The place is the picture's own corner, inside its padding.
        places[i] = {x + pad, y + pad};
        x += p.width() + 2 * pad;
        shelf = std::max(shelf, p.height() + 2 * pad);
    }
    int height = 1;
    while (height < y + shelf) height *= 2;
    Picture atlas(width, height);
    for (size_t i = 0; i < textures.size(); ++i) {
        const Picture& p = textures[i];
        // Each picture with its edge pixels repeated into the padding, so filtering at its
        // border never reaches a neighbour.
        for (int ty = -pad; ty < p.height() + pad; ++ty) {
            for (int tx = -pad; tx < p.width() + pad; ++tx) {
                const int sx = std::clamp(tx, 0, p.width() - 1),
                          sy = std::clamp(ty, 0, p.height() - 1);
                atlas.at(places[i].x + tx, places[i].y + ty) = p.at(sx, sy);
            }
        }
    }
    // Move each vertex's coordinates into its picture's place; a vertex shared by faces of two
    // pictures is split.
    std::vector<int> owner(positions.size(), -1);
    for (Tri& f : faces) {
        for (int32_t& v : f.v) {
            // The first face to use a vertex claims it for its texture; faces with another texture
            // get copies of their own.
            if (owner[static_cast<size_t>(v)] == -1) {
                owner[static_cast<size_t>(v)] = f.texture;
            } else if (owner[static_cast<size_t>(v)] != f.texture) {
                // The copy is made while the coordinates are still the original ones, so the loop
                // below moves each vertex just once.
                positions.push_back(positions[static_cast<size_t>(v)]);
                uvs.push_back(uvs[static_cast<size_t>(v)]);
                owner.push_back(f.texture);
                v = static_cast<int32_t>(positions.size()) - 1;
            }
        }
    }
    for (size_t v = 0; v < positions.size(); ++v) {
        // Vertices that no face uses, left by dropped or erased triangles, have no picture to move
        // into.
        if (owner[v] < 0) continue;
        const Picture& p = textures[static_cast<size_t>(owner[v])];
        const Place at = places[static_cast<size_t>(owner[v])];
        const float s = std::clamp(uvs[v].s, 0.0f, 1.0f), t = std::clamp(uvs[v].t, 0.0f, 1.0f);
        // A 128 wide picture at x = 2 in a 512 wide atlas maps s = 0 to 2/512 and s = 1 to
        // 130/512.
        uvs[v] = {(fl(at.x) + s * fl(p.width())) / fl(width),
                  (fl(at.y) + t * fl(p.height())) / fl(height)};
    }
    // This has to wait until the owners are known, as they come from the old texture numbers.
    // Those numbers mean nothing afterwards, including one still held in `texture`.
    for (Tri& f : faces) f.texture = 0;
    textures.clear();
    textures.push_back(std::move(atlas));
}

// Normals added after this call would have length 1 again.
void Mesh::scaleNormals(float k) {
    for (Vec3& n : normals) n = n * k;
}

// A mesh without positions gives 1e9 here and -1e9 from hi(), so lo above hi means empty.
Vec3 Mesh::lo() const {
    Vec3 r{1e9f, 1e9f, 1e9f};
    for (const Vec3& p : positions)
        r = {std::fmin(r.x, p.x), std::fmin(r.y, p.y), std::fmin(r.z, p.z)};
    return r;
}

Vec3 Mesh::hi() const {
    Vec3 r{-1e9f, -1e9f, -1e9f};
    for (const Vec3& p : positions)
        r = {std::fmax(r.x, p.x), std::fmax(r.y, p.y), std::fmax(r.z, p.z)};
    return r;
}

bool Mesh::write(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    auto put = [&](const void* data, size_t bytes) { std::fwrite(data, 1, bytes, file); };
    // A reader sizes its lists from these counts; the data follows in the same order: positions,
    // normals, texture coordinates, faces, textures.
    const int32_t counts[5] = {static_cast<int32_t>(positions.size()),
                               static_cast<int32_t>(normals.size()),
                               static_cast<int32_t>(uvs.size()), static_cast<int32_t>(faces.size()),
                               static_cast<int32_t>(textures.size())};
    put(counts, sizeof counts);
    // The structs go out as raw memory, which relies on Vec3 being three packed 4-byte floats and
    // Vec2 two; a member added to either would break the layout.
    for (const Vec3& p : positions) put(&p, 12);
    for (const Vec3& n : normals) put(&n, 12);
    for (const Vec2& t : uvs) put(&t, 8);
    // Faces grouped by texture: the display list then binds each texture once.
    std::vector<Tri> sorted = faces;
    // A copy is sorted because write() leaves the mesh unchanged; the stable sort keeps faces of
    // one texture in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Tri& a, const Tri& b) { return a.texture < b.texture; });
    for (const Tri& f : sorted) {
        put(f.v, 12);
        put(f.n, 12);
        put(&f.texture, 4);
    }
    for (const Picture& picture : textures) {
        // Each picture's width and height come before its pixels, so a reader knows how many bytes
        // follow.
        const int32_t size[2] = {picture.width(), picture.height()};
        put(size, sizeof size);
        const std::vector<uint8_t> rgb = picture.rgb();
        put(rgb.data(), rgb.size());
    }
    return std::fclose(file) == 0;
}

}  // namespace art
