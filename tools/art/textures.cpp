/*
 * Computes surface pictures pixel by pixel, mostly as a base colour times a brightness factor
 * built from hash, noise and fractal. The same arguments therefore give the same picture again. y
 * runs up, so light on a top edge belongs at large y. Factors may lift a channel above 1; nothing
 * is clamped here, as that happens when the picture is turned into bytes.
 */
#include "tools/art/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

Picture brushedMetal(int w, int h, Colour base, float streaks, int seed) {
    Picture p(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / fw, fy = static_cast<float>(y) / fh;
            // Three noise cells across the width against ninety over the height stretch the
            // pattern into horizontal streaks.
            const float streak = noise(fx * 3.0f, fy * 90.0f, seed) - 0.5f;
            const float grain = hash(x, y, seed) - 0.5f;
            // Both terms are centred on zero, so the average stays near base: streaks = 0.25
            // varies it by at most 0.125, and the grain by 0.025.
            const float k = 1.0f + streaks * streak + 0.05f * grain;
            p.at(x, y) = base * k;
        }
    }
    return p;
}

Picture steelPlate(int w, int h, Colour base, int rivets, int seed) {
    Picture p = brushedMetal(w, h, base, 0.25f, seed);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float b = fw / 16.0f;
    // Bevel: light along the top and left edges, shade along the bottom and right.
    p.rect(0, fh - b, fw, fh, base * 1.45f, 0.8f);
    // The strips are blended in turn, so at the corners the later ones mix over the earlier.
    p.rect(0, 0, b, fh, base * 1.3f, 0.7f);
    p.rect(0, 0, fw, b, base * 0.45f, 0.8f);
    p.rect(fw - b, 0, fw, fh, base * 0.55f, 0.7f);
    // Thin dark lines just inside the bevel set it off from the flat middle.
    p.rect(b, b, fw - b, b + 1.5f, base * 0.5f, 0.6f);
    p.rect(b, fh - b - 1.5f, fw - b, fh - b, base * 0.5f, 0.6f);
    if (rivets > 0) {
        // With w = 64, b is 4 and the inset 7.2; three rivets then sit at 7.2, 32 and 56.8. The
        // spacing divides by rivets - 1, so a row needs at least two.
        const float inset = b * 1.8f;
        for (int i = 0; i < rivets; ++i) {
            const float f =
                inset + (fw - 2 * inset) * static_cast<float>(i) / static_cast<float>(rivets - 1);
            const float g =
                inset + (fh - 2 * inset) * static_cast<float>(i) / static_cast<float>(rivets - 1);
            // f runs along the bottom and top edges, g along the left and right. Both start and
            // end at the corners, where the two rows share a rivet.
            const float points[4][2] = {{f, inset}, {f, fh - inset}, {inset, g}, {fw - inset, g}};
            for (const auto& pt : points) {
                // The order matters: the shadow, shifted down and right, goes under the body, and
                // the highlight up and left goes on top. This matches the light on the bevel.
                p.disc(pt[0] + 0.6f, pt[1] - 0.6f, b * 0.55f, base * 0.35f, 0.8f);
                p.disc(pt[0], pt[1], b * 0.5f, base * 1.25f);
                p.disc(pt[0] - b * 0.15f, pt[1] + b * 0.15f, b * 0.2f, base * 1.8f, 0.7f);
            }
        }
    }
    return p;
}

Picture planks(int w, int h, Colour wood, int count, int seed) {
    Picture p(w, h);
    const float plank = fl(w) / fl(count);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With w = 64 and four planks, x = 20 falls in plank 1 at local = 0.25.
            const int i = static_cast<int>(fl(x) / plank);
            const float local = (fl(x) - fl(i) * plank) / plank;
            const float tone = 0.85f + 0.3f * hash(i, 0, seed);
            const float fy = fl(y) / fl(h);
            // The sine runs across the plank, giving lines along its length, and the noise bends
            // them. Seeding with the plank's index keeps neighbours from sharing a grain.
            const float grain =
                std::sin((local * 9.0f + noise(local * 2, fy * 6, seed + i) * 5.0f) * 3.14159f);
            float k = tone * (0.9f + 0.1f * grain) *
                      (0.92f + 0.16f * noise(local * 4, fy * 40, seed + 7 * i));
            // Distance in pixels to the nearer side of the plank; brightness drops to 0.45 at the
            // seam and recovers fully within 1.6 pixels.
            const float seam = std::fmin(local, 1.0f - local) * plank;
            k *= 0.45f + 0.55f * smoothstep(0.0f, 1.6f, seam);
            p.at(x, y) = wood * k;
        }
    }
    return p;
}

Picture bricks(int w, int h, Colour brick, Colour mortar, int courses, int perCourse, float damage,
               int seed) {
    Picture p(w, h);
    const float ch = fl(h) / fl(courses), bw = fl(w) / fl(perCourse);
    const float joint = std::max(1.5f, ch * 0.12f);
    for (int y = 0; y < h; ++y) {
        const int row = static_cast<int>(fl(y) / ch);
        // Odd courses shift by half a brick.
        const float offset = fl(row % 2) * bw * 0.5f;
        for (int x = 0; x < w; ++x) {
            // Wrapping lets a brick cut by the right edge continue at the left with the same col,
            // and so the same tone. With w = 64 and four bricks, x = 60 in an odd course becomes
            // 68 - 64 = 4, in brick 0, as does x = 0.
            const float sx = std::fmod(fl(x) + offset, fl(w));
            const int col = static_cast<int>(sx / bw);
            const float lx = sx - fl(col) * bw, ly = fl(y) - fl(row) * ch;
            const float edge = std::fmin(std::fmin(lx, bw - lx), std::fmin(ly, ch - ly));
            const float tone = 0.8f + 0.35f * hash(col, row, seed);
            const float fx = fl(x) / fl(w), fy = fl(y) / fl(h);
            const float rough = 0.85f + 0.3f * fractal(fx * 16, fy * 16, 3, seed + 3);
            Colour c = brick * (tone * rough);
            // A lit top edge and shaded bottom edge on every brick.
            if (ly > ch - joint * 2.0f) c = c * 1.15f;
            if (ly < joint * 2.0f) c = c * 0.8f;
            // Pure mortar up to half a joint from the brick's border, pure brick from a full joint
            // on.
            const float m = smoothstep(joint * 0.5f, joint, edge);
            Colour out = mix(mortar * (0.8f + 0.3f * hash(x, y, seed)), c, m);
            if (damage > 0) {
                // Noise crosses 0.5 along winding contours, so a narrow band around that value
                // draws thin cracks; damage widens the band.
                const float crack = std::fabs(fractal(fx * 5, fy * 5, 4, seed + 11) - 0.5f);
                if (crack < 0.02f * damage) out = out * 0.25f;
                const float chip = hash(col, row, seed + 5);
                // The brick's own hash decides both whether it is chipped and how far. At damage =
                // 1, a chip of 0.125 passes the 0.25 limit and eats 0.15 of a brick's width in
                // from the border.
                if (chip < 0.25f * damage && edge < bw * 0.3f * chip / (0.25f * damage)) {
                    out = mortar * 0.55f;
                }
            }
            p.at(x, y) = out;
        }
    }
    return p;
}

Picture rubble(int w, int h, Colour stone, Colour mortar, int seed) {
    Picture p(w, h);
    constexpr int courses = 4;
    const float ch = fl(h) / courses;
    const float joint = std::max(1.5f, ch * 0.1f);
    for (int row = 0; row < courses; ++row) {
        // The joints of this course: stones of 0.18 to 0.38 of the width, starting at an offset
        // so that the courses do not line up.
        std::vector<float> joints{-fl(w) * hash(row, 0, seed) * 0.25f};
        // Runs until a joint lies at or past the right edge, so every pixel has a joint on both
        // sides.
        while (joints.back() < fl(w)) {
            joints.push_back(joints.back() +
                             fl(w) *
                                 (0.18f + 0.2f * hash(row, static_cast<int>(joints.size()), seed)));
        }
        // A course ends at the same rounded value where the next begins, leaving no gap or overlap
        // between them.
        for (int y = static_cast<int>(fl(row) * ch); y < static_cast<int>(fl(row + 1) * ch); ++y) {
            const float ly = fl(y) - fl(row) * ch;
            for (int x = 0; x < w; ++x) {
                // Starts at 1 so that joints[k - 1] exists, then moves to the first joint to the
                // right of x.
                size_t k = 1;
                while (k + 1 < joints.size() && joints[k] <= fl(x)) ++k;
                const float x0 = joints[k - 1], x1 = joints[k];
                // Stones are at least 0.18 of the width, so k stays well below 16 and ids do not
                // collide between courses.
                const int id = row * 16 + static_cast<int>(k);
                const float lx = std::fmin(fl(x) - x0, x1 - fl(x));
                const float edge = std::fmin(lx, std::fmin(ly, ch - ly));
                const float fx = fl(x) / fl(w), fy = fl(y) / fl(h);
                const float tone = 0.78f + 0.34f * hash(id, 1, seed);
                const float calm = 0.93f + 0.14f * fractal(fx * 3, fy * 3, 2, seed + 3);
                Colour c = stone * (tone * calm);
                c = c * (0.97f + 0.06f * hash(x, y, seed));  // a fine grain, no blotches
                if (ly > ch - joint * 2.5f) c = c * 1.18f;   // the lit top edge
                if (ly < joint * 2.5f) c = c * 0.72f;        // the shaded foot
                // A chipped corner on some stones.
                const float chip = hash(id, 2, seed);
                // Distance from the left joint plus distance from the top, so the cut is a
                // diagonal across the upper left corner, reaching 0.35 to 0.7 of the course
                // height.
                const bool chipped = chip < 0.35f && fl(x) - x0 + (ch - ly) < ch * (0.35f + chip);
                const float m = smoothstep(joint * 0.5f, joint * 1.2f, edge);
                p.at(x, y) = chipped ? mortar * 1.4f : mix(mortar, c, m);
            }
        }
    }
    return p;
}

Picture hazardStripes(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // x + y is constant along a diagonal, which slants the stripes. With h = 20 a yellow
            // and black pair repeats every 18 pixels.
            const float band = std::fmod(fl(x + y) / (fl(h) * 0.9f), 1.0f);
            // Black fades in near 0.5 and out again before 1, so the wrap from 1 to 0 meets yellow
            // on both sides.
            const float k = smoothstep(0.45f, 0.5f, band) * (1 - smoothstep(0.95f, 1.0f, band));
            p.at(x, y) = mix(Colour{0.95f, 0.75f, 0.1f}, Colour{0.08f, 0.08f, 0.08f}, k);
        }
    }
    return p;
}

Picture radialGlow(int w, int h, Colour core, Colour rim) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the top row reach exactly rim; h must be at least 2. Colour
        // depends on the row alone, with core at the bottom.
        const float t = fl(y) / fl(h - 1);
        for (int x = 0; x < w; ++x) p.at(x, y) = mix(core, rim, smoothstep(0.0f, 1.0f, t));
    }
    return p;
}

Picture paint(int w, int h, Colour base, float mottle, int seed) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = fl(x) / fl(w), fy = fl(y) / fl(h);
            // The factor stays within half of mottle around 1: 0.2 gives 0.9 to 1.1. Using
            // fractions of the size keeps the blotches in proportion at any resolution.
            p.at(x, y) = base * (1.0f + mottle * (fractal(fx * 8, fy * 8, 3, seed) - 0.5f));
        }
    }
    return p;
}

}  // namespace art
