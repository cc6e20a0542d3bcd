// The level source format: a 20 x 20 character map, one glyph per square with the standard field
// values of its object kind, plus "at COLUMN ROW field=value ..." lines for the fields that differ.
// The level compiler turns a source into the 400 Cells of a level file; the decompiler turns any
// 400 Cells back into a source that compiles to the same bytes. Used by glimmer-levelc and tests.
#pragma once

#include <string>

#include "world/level_grid.h"

namespace levels {

// One glyph of the map and the Cell its object starts as.
struct Glyph {
    char symbol;
    const char* object;  // the object's name, for the docs and messages
    Cell standard;
};

// Every glyph the map knows, the empty floor first.
const Glyph* glyphTable(int& count);

// Compiles a source text into the 400 Cells. On failure returns false with `error` in the form
// "FILE:LINE:COLUMN: message" (lines and columns count from 1) and leaves `cells` untouched.
bool compileLevel(const std::string& text, const std::string& fileName, Cell (&cells)[CELL_COUNT],
                  std::string& error);

// The canonical source of 400 Cells: the map, then one "at" line per square whose fields differ
// from its glyph's standard, fields in record order. No comments.
std::string decompileLevel(const Cell (&cells)[CELL_COUNT]);

// A source without its comment lines (';' first) and blank lines: what decompileLevel gives back
// for a source written in canonical form.
std::string stripComments(const std::string& text);

}  // namespace levels
