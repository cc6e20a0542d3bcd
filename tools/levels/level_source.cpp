#include "tools/levels/level_source.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/input_text.h"

namespace levels {

namespace {

// A balloon's glyph is the digit of its colour.
constexpr Glyph balloonGlyph(int32_t colour) {
    // The symbol is computed, so the colour must be a single digit: colour 3 gives the glyph '3'
    // with param 3.
    return {static_cast<char>('0' + colour), "balloon",
            Cell{.cellType = CELL_BALLOON,
                 .param = colour,
                 .enduranceMax = 20,
                 .endurance = 20,
                 .enduranceRegen = 1,
                 .beamRule = BEAM_STOP}};
}

// Standard values: the beam stops at walls, crates, kegs, balloons, the turret and the bulldozer,
// and reflects off every shiny metal thing. Every heated object cools by 1 per step, so the beam's
// 2 per look nets 1 per frame: in the beam a keg or a crate is lit after a second (30 frames) and
// goes off 10 frames later, a balloon bursts after about as long, and the bulldozer can cross
// the beam but overheats after three seconds standing in it. Kegs and crumbling walls carry the
// blast mark, so a blast clears the walls and lights the next keg of a chain.
constexpr Glyph GLYPHS[] = {
    {'.', "empty floor", Cell{}},
    {'#', "brick wall", Cell{.cellType = CELL_BRICK_WALL, .beamRule = BEAM_STOP}},
    {'B', "metal box", Cell{.cellType = CELL_METAL_BOX, .beamRule = BEAM_REFLECT}},
    {'F', "fixed metal box", Cell{.cellType = CELL_FIXED_METAL_BOX, .beamRule = BEAM_REFLECT}},
    {'O', "metal ball", Cell{.cellType = CELL_METAL_BALL, .beamRule = BEAM_REFLECT}},
    {'%', "crumbling wall",
     Cell{.cellType = CELL_CRUMBLING_WALL, .param2 = BLAST_MARK, .beamRule = BEAM_STOP}},
    {'C', "wooden crate",
     Cell{.cellType = CELL_WOODEN_CRATE,
          .enduranceMax = 30,
          .endurance = 30,
          .enduranceRegen = 1,
          .beamRule = BEAM_STOP}},
    {'K', "powder keg",
     Cell{.cellType = CELL_POWDER_KEG,
          .param2 = BLAST_MARK,
          .enduranceMax = 30,
          .endurance = 30,
          .enduranceRegen = 1,
          .beamRule = BEAM_STOP}},
    {'D', "bulldozer",
     Cell{.cellType = CELL_BULLDOZER,
          .enduranceMax = 100,
          .endurance = 100,
          .enduranceRegen = 1,
          .beamRule = BEAM_STOP}},
    {'T', "laser turret", Cell{.cellType = CELL_TURRET, .beamRule = BEAM_STOP}},
    balloonGlyph(0),
    balloonGlyph(1),
    balloonGlyph(2),
    balloonGlyph(3),
    balloonGlyph(4),
    balloonGlyph(5),
    balloonGlyph(6),
    // Any other type code: an all-zero square whose "at" line gives the type.
    {'?', "other", Cell{}},
};

// The fifteen fields in record order, by name, and whether each is a float.
struct Field {
    const char* name;
    bool isFloat;
    size_t offset;
};
// Takes the name and the offset from the same token, so the word accepted in an "at" line cannot
// drift from the member it sets. The isFloat flag is still given by hand and must match the
// member's type.
#define GLIMMER_FIELD(name, isFloat) \
    { #name, isFloat, offsetof(Cell, name) }
constexpr Field FIELDS[] = {
    GLIMMER_FIELD(slideX, true),     GLIMMER_FIELD(slideY, true),
    GLIMMER_FIELD(velX, true),       GLIMMER_FIELD(velY, true),
    GLIMMER_FIELD(cellType, false),  GLIMMER_FIELD(motion, false),
    GLIMMER_FIELD(param, false),     GLIMMER_FIELD(param2, false),
    GLIMMER_FIELD(animA, true),      GLIMMER_FIELD(animB, true),
    GLIMMER_FIELD(fuse, true),       GLIMMER_FIELD(enduranceMax, false),
    GLIMMER_FIELD(endurance, false), GLIMMER_FIELD(enduranceRegen, false),
    GLIMMER_FIELD(beamRule, false),
};
#undef GLIMMER_FIELD
static_assert(std::size(FIELDS) * 4 == sizeof(Cell));

// Copies the field's four bytes whatever its type, so ints and floats can be compared and stored
// by the same code. memcpy does this without reading a float through an integer pointer.
uint32_t fieldBits(const Cell& cell, const Field& field) {
    uint32_t bits;
    std::memcpy(&bits, reinterpret_cast<const unsigned char*>(&cell) + field.offset, 4);
    return bits;
}

void setFieldBits(Cell& cell, const Field& field, uint32_t bits) {
    std::memcpy(reinterpret_cast<unsigned char*>(&cell) + field.offset, &bits, 4);
}

// Returns null for a symbol outside the table, which mapRow reports as an error. glyphOf
// dereferences the result unchecked, so '0' to '6' and '?' must stay in GLYPHS.
const Glyph* glyphFor(char symbol) {
    for (const Glyph& g : GLYPHS) {
        if (g.symbol == symbol) return &g;
    }
    return nullptr;
}

// The glyph the decompiler writes for a Cell: by type, a balloon by its colour.
const Glyph& glyphOf(const Cell& cell) {
    if (cell.cellType == CELL_BALLOON) {
        const int colour = cell.param >= 0 && cell.param <= 6 ? cell.param : 0;
        return *glyphFor(static_cast<char>('0' + colour));
    }
    for (const Glyph& g : GLYPHS) {
        // The '?' row has the same standard Cell as the empty floor, so it must not be matched by
        // type. It is the fallback for types that no other row lists.
        if (g.symbol != '?' && g.standard.cellType == cell.cellType) return g;
    }
    return *glyphFor('?');
}

// A float as the shortest decimal text that reads back to the same bits, or its raw bits as
// 0xHHHHHHHH when no decimal text does (NaN, infinity).
std::string floatText(uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    if (std::isfinite(value)) {
        char text[32];
        // Nine significant digits are enough to tell any two finite floats apart, so a finite
        // value returns from inside this loop. 0.1f already matches with one digit, while a third
        // needs 0.33333334. Comparing bits rather than values also keeps the sign of minus zero,
        // written as -0.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            if (std::bit_cast<uint32_t>(std::strtof(text, nullptr)) == bits) return text;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", bits);
    return text;
}

bool parseInt32(const std::string& text, uint32_t& bits) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // The length limit comes before the conversion, so strtoll can never overflow. The longest
    // value needed, -2147483648, has 11 characters. An empty text or a lone sign ends here too.
    if (i == text.size() || text.size() > 12) return false;
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return false;
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX) return false;
    bits = static_cast<uint32_t>(static_cast<int32_t>(value));
    return true;
}

bool parseFloatField(const std::string& text, uint32_t& bits) {
    // Reads back the raw form that floatText writes for NaN and infinity, so it skips the finite
    // check below. It needs exactly eight hex digits; a shorter 0x1F falls through to the decimal
    // path and is refused at the 'x'.
    if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (size_t j = 2; j < text.size(); ++j) {
            if (std::isxdigit(static_cast<unsigned char>(text[j])) == 0) return false;
        }
        bits = static_cast<uint32_t>(std::strtoul(text.c_str() + 2, nullptr, 16));
        return true;
    }
    // Plain decimal only: strtof would also take "nan", "inf" and hex floats.
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (std::strchr("+-.eE", c) == nullptr) {
            return false;
        }
    }
    if (!digit) return false;
    // Too large is refused; too small reads as the nearest float (a denormal or zero).
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The character test above lets through shapes like 1-2 or 1e. strtof stops early on those, so
    // `end` is not at the terminator. A value such as 1e39 is read to its end but becomes
    // infinity, which isfinite refuses.
    if (*end != '\0' || !std::isfinite(value)) return false;
    bits = std::bit_cast<uint32_t>(value);
    return true;
}

// A map symbol for a message: 'x', or its code when it does not print.
std::string symbolText(char symbol) {
    const auto code = static_cast<unsigned char>(symbol);
    // A space counts as not printing, since ' ' in a message is easy to misread: a stray blank in
    // a map row is reported as 0x20.
    if (code >= 0x21 && code < 0x7F) return std::string("'") + symbol + "'";
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// Splits a line into words at spaces, keeping each word's 1-based column.
struct Word {
    std::string text;
    int column;
};
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Columns count bytes, and a tab counts as one. "at 3 4 param=1" gives words at columns 1,
        // 4, 6 and 8.
        words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return words;
}

bool parseCoordinate(const std::string& text, int& value) {
    // At most two digits, so atoi cannot overflow, and with no sign allowed only the upper bound
    // is left to test. A leading zero is fine: 07 is 7.
    if (text.empty() || text.size() > 2) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(text.c_str());
    return value < GRID_SIZE;
}

// Holds the state of one compilation. The grid and the named_ flags are never reset, so each
// source needs a new object, and the name and error strings passed in must outlive it because only
// references are kept.
class Compiler {
  public:
    Compiler(const std::string& fileName, std::string& error)
        : fileName_(fileName), error_(error) {}

    bool run(const std::string& text, Cell (&out)[CELL_COUNT]) {
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        int rows = 0;
        while (std::getline(lines, line)) {
            ++number;
            // getline removes only the '\n'. A '\r' left from a CRLF file would make a map row 21
            // characters long and keep a blank line from being seen as blank.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (isSkipped(line)) continue;
            // The count of rows read so far decides what a line is: the first 20 lines that are
            // not skipped are map rows 0 to 19, and each later one must be an "at" line. Skipped
            // lines still raise `number`, so messages point at the real line of the file.
            const bool ok = rows < GRID_SIZE ? mapRow(line, number, rows++) : atLine(line, number);
            if (!ok) return false;
        }
        if (rows < GRID_SIZE) {
            return fail(number + 1, 1,
                        "the map has " + std::to_string(rows) + " rows, it needs 20");
        }
        // The caller's array is written here and nowhere else, after the last check, so a failed
        // compile leaves it as it was.
        std::memcpy(out, cells_, sizeof cells_);
        return true;
    }

    // Shared with stripComments, so both agree on what a comment is. The caller removes a trailing
    // '\r' first. No glyph may use ';', or a row beginning with it would vanish.
    static bool isSkipped(const std::string& line) {
        const size_t first = line.find_first_not_of(" \t");
        return first == std::string::npos || line[first] == ';';
    }

  private:
    // Returns false so that a check can report and leave in one statement. The callers pass that
    // false up at once, so the message kept is that of the first error.
    bool fail(int line, int column, const std::string& message) {
        error_ =
            fileName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
        return false;
    }

    // Symbols are checked before the length, so a wrong symbol in a short row is reported at its
    // own column. Squares already stored when a row fails do no harm, because the whole grid is
    // then dropped.
    bool mapRow(const std::string& line, int number, int row) {
        for (size_t x = 0; x < line.size() && x < GRID_SIZE; ++x) {
            const Glyph* g = glyphFor(line[x]);
            if (g == nullptr) {
                return fail(number, static_cast<int>(x) + 1,
                            "unknown map symbol " + symbolText(line[x]));
            }
            cells_[cellIndex(static_cast<int>(x), row)] = g->standard;
        }
        if (line.size() != GRID_SIZE) {
            // Points just past the last good square: column 19 for a row of 18, and column 21, the
            // first surplus character, for a row of 25.
            return fail(number, static_cast<int>(std::min<size_t>(line.size(), GRID_SIZE)) + 1,
                        "a map row has 20 squares, this one " + std::to_string(line.size()));
        }
        return true;
    }

    bool atLine(const std::string& line, int number) {
        const std::vector<Word> words = splitWords(line);
        // words[0] exists because run skips blank lines before it gets here.
        if (words[0].text != "at") {
            return fail(number, words[0].column,
                        "expected \"at COLUMN ROW field=value ...\" after the map");
        }
        if (words.size() < 4) {
            return fail(number, static_cast<int>(line.size()) + 1,
                        "an \"at\" line needs a column, a row and at least one field=value");
        }
        int column = 0;
        int row = 0;
        if (!parseCoordinate(words[1].text, column)) {
            return fail(number, words[1].column, "the column must be 0 to 19");
        }
        if (!parseCoordinate(words[2].text, row)) {
            return fail(number, words[2].column, "the row must be 0 to 19");
        }
        const int index = cellIndex(column, row);
        // One "at" line per square, so the result does not depend on the order of these lines.
        // Within a line the assignments run left to right, and a repeated field keeps its last
        // value.
        if (named_[index]) {
            return fail(
                number, words[0].column,
                "square " + words[1].text + " " + words[2].text + " already has an \"at\" line");
        }
        named_[index] = true;
        for (size_t w = 3; w < words.size(); ++w) {
            if (!assignment(words[w], number, cells_[index])) return false;
        }
        return true;
    }

    // Splits at the first '=' and lets the FIELDS entry choose the parser. No blanks may stand
    // around the '=', since splitWords would have cut the word there. Values are checked for their
    // number format only, not for whether they suit the object.
    bool assignment(const Word& word, int number, Cell& cell) {
        const size_t eq = word.text.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.text.size()) {
            return fail(number, word.column, "expected field=value");
        }
        const std::string name = word.text.substr(0, eq);
        const std::string value = word.text.substr(eq + 1);
        for (const Field& f : FIELDS) {
            if (name != f.name) continue;
            uint32_t bits = 0;
            const bool ok = f.isFloat ? parseFloatField(value, bits) : parseInt32(value, bits);
            if (!ok) {
                // Points at the value, not the word: for param=x at column 8 the '=' has offset 5,
                // so the error is at column 14.
                return fail(
                    number, word.column + static_cast<int>(eq) + 1,
                    std::string(f.isFloat ? "not a number for " : "not a 32-bit integer for ") +
                        f.name + ": " + platform::quotedInput(value));
            }
            setFieldBits(cell, f, bits);
            return true;
        }
        return fail(number, word.column, "unknown field " + platform::quotedInput(name));
    }

    const std::string& fileName_;
    std::string& error_;
    Cell cells_[CELL_COUNT] = {};
    bool named_[CELL_COUNT] = {};
};

}  // namespace

const Glyph* glyphTable(int& count) {
    count = static_cast<int>(std::size(GLYPHS));
    return GLYPHS;
}

bool compileLevel(const std::string& text, const std::string& fileName, Cell (&cells)[CELL_COUNT],
                  std::string& error) {
    Compiler compiler(fileName, error);
    return compiler.run(text, cells);
}

std::string decompileLevel(const Cell (&cells)[CELL_COUNT]) {
    std::string out;
    for (int row = 0; row < GRID_SIZE; ++row) {
        for (int column = 0; column < GRID_SIZE; ++column) {
            out += glyphOf(cells[cellIndex(column, row)]).symbol;
        }
        out += '\n';
    }
    for (int index = 0; index < CELL_COUNT; ++index) {
        const Cell& cell = cells[index];
        // The glyph must be chosen as in the map loop above, because the compiler starts the
        // square from that glyph's standard. A Cell of an unlisted type thus gets '?' in the map
        // and its cellType here.
        const Cell& standard = glyphOf(cell).standard;
        std::string fields;
        for (const Field& f : FIELDS) {
            const uint32_t bits = fieldBits(cell, f);
            // Compares bits, not numbers: as floats, -0 and 0 would count as equal and the sign
            // would be lost.
            if (bits == fieldBits(standard, f)) continue;
            fields += ' ';
            fields += f.name;
            fields += '=';
            fields += f.isFloat ? floatText(bits) : std::to_string(static_cast<int32_t>(bits));
        }
        if (fields.empty()) continue;
        // Turns the index back into the column and row that cellIndex takes: index 47 is written
        // as "at 7 2".
        out += "at " + std::to_string(index % GRID_SIZE) + " " + std::to_string(index / GRID_SIZE) +
               fields + "\n";
    }
    return out;
}

std::string stripComments(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Compiler::isSkipped(line)) continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace levels
