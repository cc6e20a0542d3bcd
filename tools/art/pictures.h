// The pictures of the game: the 8 x 8 font sheet, the backdrop and the uncle's emblem.
#pragma once

#include <string>

#include "tools/art/paint.h"

namespace art {

// The 64 glyphs in the order of the game's glyph table, glyph 0 blank.
extern const char fontSheetGlyphs[65];

// 256 x 256, cells of 32 x 32, glyph g in column g mod 8 and row g div 8 from the top; white
// antialiased glyphs on black.
Picture makeFontSheet(Typeface& font);
// 512 x 512, dark enough that white and green text stays readable over it.
Picture makeBackdrop();
// The uncle's emblem, size x size: a gold medallion with the goggled face, black outside its
// disc. The emblem model's texture at 128, and the game's icon at any size.
Picture makeEmblemPicture(Typeface& font, int size);

}  // namespace art
