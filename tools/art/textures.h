// Procedural surfaces shared by the model builders: metals, woods, bricks, stones and paint.
#pragma once

#include "tools/art/paint.h"

namespace art {

// Fine horizontal streaks over a base colour.
Picture brushedMetal(int w, int h, Colour base, float streaks, int seed);
// Steel plate with a bevelled border, rivets along it when rivets > 0.
Picture steelPlate(int w, int h, Colour base, int rivets, int seed);
// Upright planks with grain; `count` planks across the width.
Picture planks(int w, int h, Colour wood, int count, int seed);
// Courses of bricks in mortar; damage > 0 adds cracks and missing corners.
Picture bricks(int w, int h, Colour brick, Colour mortar, int courses, int perCourse, float damage,
               int seed);
// Rough-cut stones of uneven length in four courses, each of one calm tone with a lit top and a
// shaded foot, in deep mortar, a few chipped: big enough shapes to read when seen small.
Picture rubble(int w, int h, Colour stone, Colour mortar, int seed);
// Diagonal warning stripes.
Picture hazardStripes(int w, int h);
// A glow that runs from a hot centre (t = 0) to a dark rim (t = 1).
Picture radialGlow(int w, int h, Colour core, Colour rim);
// Flat colour with faint mottling.
Picture paint(int w, int h, Colour base, float mottle, int seed);

}  // namespace art
