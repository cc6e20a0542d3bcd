// The level source format: sources compile to the Cells the rules expect, any 400 Cells come back
// from the decompiler byte for byte, and bad sources are refused with their file, line and column.
#include "tools/levels/level_source.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

namespace {

// A 20 x 20 map of empty floor whose first rows start with `rows`, then `legend`.
std::string source(const std::vector<std::string>& rows, const std::string& legend = "") {
    std::string text;
    for (int y = 0; y < GRID_SIZE; ++y) {
        std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
        // Only short rows are padded: "..x" gains 17 dots. A longer row keeps its extra squares,
        // which is how the "long row" case below gets its 21.
        if (row.size() < GRID_SIZE) row.resize(GRID_SIZE, '.');
        text += row + '\n';
    }
    return text + legend;
}

// Taking the arrays by reference keeps their length in the type, so sizeof covers all the cells
// and not a pointer. Comparing bytes also tells -0.0 from 0.0 and lets equal NaN patterns match,
// which comparing float fields would not.
bool sameBytes(const Cell (&a)[CELL_COUNT], const Cell (&b)[CELL_COUNT]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

TEST(LevelSource, GlyphsGiveTheStandardValuesThatMakeTheRulesHold) {
    Cell cells[CELL_COUNT];
    std::string error;
    // All the glyphs stand in row 0, so a glyph's position in the string is also its index in
    // `cells`: '#' is 0, 'T' is 8, '0' is 9.
    ASSERT_TRUE(levels::compileLevel(source({"#BFO%CKDT03?"}), "t.txt", cells, error)) << error;
    struct Case {
        int column;
        int32_t type;
        int32_t beamRule;
        bool heats;
        int32_t param2;
    };
    // Column 12 is the first square that source() pads with '.', so it stands for empty floor.
    // Column 10 is checked on its own below for its digit, and column 11, the '?', is compiled but
    // not compared.
    const Case cases[] = {
        {0, CELL_BRICK_WALL, BEAM_STOP, false, 0},
        {1, CELL_METAL_BOX, BEAM_REFLECT, false, 0},
        {2, CELL_FIXED_METAL_BOX, BEAM_REFLECT, false, 0},
        {3, CELL_METAL_BALL, BEAM_REFLECT, false, 0},
        {4, CELL_CRUMBLING_WALL, BEAM_STOP, false, BLAST_MARK},
        {5, CELL_WOODEN_CRATE, BEAM_STOP, true, 0},
        {6, CELL_POWDER_KEG, BEAM_STOP, true, BLAST_MARK},
        {7, CELL_BULLDOZER, BEAM_STOP, true, 0},
        {8, CELL_TURRET, BEAM_STOP, false, 0},
        {9, CELL_BALLOON, BEAM_STOP, true, 0},
        {12, CELL_EMPTY, BEAM_PASS, false, 0},
    };
    for (const Case& c : cases) {
        const Cell& cell = cells[c.column];
        SCOPED_TRACE(c.column);
        EXPECT_EQ(cell.cellType, c.type);
        EXPECT_EQ(cell.beamRule, c.beamRule);
        EXPECT_EQ(cell.param2, c.param2);
        // Whether an object heats is read from enduranceMax: above zero it does, at zero it does
        // not.
        EXPECT_EQ(cell.enduranceMax > 0, c.heats);
        // A heated object starts cool and cools down below its beam's 2 per look.
        EXPECT_EQ(cell.endurance, cell.enduranceMax);
        if (c.heats) {
            EXPECT_LT(cell.enduranceRegen, 2);
        }
        EXPECT_EQ(cell.motion, MOTION_REST);
        EXPECT_EQ(cell.fuse, 0.0f);
    }
    EXPECT_EQ(cells[10].param, 3) << "a balloon's digit is its colour";
    EXPECT_NE(cells[7].param, ROLL_ON) << "the bulldozer stops at each square";
}

// The decompiler picks each object's own glyph, so a map of standard objects needs no "at" lines.
TEST(LevelSource, EveryGlyphComesBackAsItself) {
    // glyphTable reports its length through `count`, so a glyph added to the table is tested here
    // without a change to this loop.
    int count = 0;
    const levels::Glyph* glyphs = levels::glyphTable(count);
    for (int g = 0; g < count; ++g) {
        // Every symbol but '?' must come back as written.
        if (glyphs[g].symbol == '?') continue;
        const std::string text = source({std::string(1, glyphs[g].symbol)});
        Cell cells[CELL_COUNT];
        std::string error;
        ASSERT_TRUE(levels::compileLevel(text, "g.txt", cells, error)) << error;
        EXPECT_EQ(levels::decompileLevel(cells), text) << glyphs[g].object;
    }
}

TEST(LevelSource, AtLinesSetFieldsOfTheirSquare) {
    Cell cells[CELL_COUNT];
    std::string error;
    // An "at" line gives the column first, then the row, both counted from 0. "at 3 1" therefore
    // means the 'T', the fourth character of the second row, and "at 3 3" the 'O' two rows further
    // down.
    const std::string text = source({"", "...T", "", "...O"},
                                    "at 3 1 param=3 param2=2\n"
                                    "at 3 3 param=1 motion=1 velX=-0.5 animA=0x7FC00001\n");
    ASSERT_TRUE(levels::compileLevel(text, "t.txt", cells, error)) << error;
    const Cell& turret = cells[cellIndex(3, 1)];
    EXPECT_EQ(turret.param, 3);
    EXPECT_EQ(turret.param2, 2);
    const Cell& ball = cells[cellIndex(3, 3)];
    EXPECT_EQ(ball.param, ROLL_ON);
    EXPECT_EQ(ball.motion, MOTION_SLIDING);
    EXPECT_EQ(ball.velX, -0.5f);
    // 0x7FC00001 is a NaN, which is unequal even to itself, so the test compares its bits. This
    // also shows that the low bit survives the compile.
    EXPECT_EQ(std::bit_cast<uint32_t>(ball.animA), 0x7FC00001u);
    EXPECT_EQ(ball.beamRule, BEAM_REFLECT) << "fields not named keep the glyph's value";
}

// Any 400 Cells, whatever they hold, decompile to a source that compiles to the same bytes.
TEST(LevelSource, AnyCellsRoundTripByteForByte) {
    // The fixed seed gives the same cells on each run, so a failure can be repeated.
    std::mt19937 random(9);
    for (int round = 0; round < 20; ++round) {
        Cell cells[CELL_COUNT];
        unsigned char* bytes = reinterpret_cast<unsigned char*>(cells);
        for (size_t i = 0; i < sizeof cells; ++i) bytes[i] = static_cast<unsigned char>(random());
        // Some squares as a level would hold them, some with a known type but odd fields.
        const int32_t types[] = {CELL_EMPTY, CELL_BALLOON, CELL_TURRET, CELL_POWDER_KEG, 13, 42};
        // Every third cell gets a type from the list in turn: cell 0 the first, cell 3 the second,
        // cell 15 the sixth, and cell 18 the first again. The other fields stay random.
        for (int i = 0; i < CELL_COUNT; i += 3) cells[i].cellType = types[(i / 3) % 6];
        cells[5].param = -7;  // a balloon colour without a digit
        cells[6] = Cell{};
        cells[7].slideX = -0.0f;
        cells[8].slideY = 3.57318e-40f;  // a denormal
        const std::string text = levels::decompileLevel(cells);
        Cell back[CELL_COUNT];
        std::string error;
        ASSERT_TRUE(levels::compileLevel(text, "d.txt", back, error)) << error;
        EXPECT_TRUE(sameBytes(cells, back)) << text;
        EXPECT_EQ(levels::decompileLevel(back), text);
    }
}

TEST(LevelSource, BadSourcesNameFileLineAndColumn) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // the start of the message
    };
    const std::string row(GRID_SIZE, '.');
    const Case cases[] = {
        {"unknown glyph", "; comment\n" + source({"..x"}), "bad.txt:2:3: unknown map symbol 'x'"},
        {"tab in the map", source({"..\t"}), "bad.txt:1:3: unknown map symbol 0x09"},
        {"short row", row + "\n....\n" + row + "\n", "bad.txt:2:5: a map row has 20 squares"},
        {"long row", source({row + "#"}), "bad.txt:1:21: a map row has 20 squares"},
        {"too few rows", row + "\n" + row + "\n", "bad.txt:3:1: the map has 2 rows"},
        {"not an at line", source({}, "turret 1 2\n"), "bad.txt:21:1: expected \"at"},
        {"no field", source({}, "at 1 2\n"), "bad.txt:21:7: an \"at\" line needs"},
        {"column off the board", source({}, "at 20 0 param=1\n"), "bad.txt:21:4: the column"},
        {"row not a number", source({}, "at 0 -1 param=1\n"), "bad.txt:21:6: the row"},
        {"unknown field", source({}, "at 0 0  colour=1\n"), "bad.txt:21:9: unknown field colour"},
        {"no value", source({}, "at 0 0 param=\n"), "bad.txt:21:8: expected field=value"},
        {"int too big", source({}, "at 0 0 param=2147483648\n"),
         "bad.txt:21:14: not a 32-bit integer for param"},
        {"int with junk", source({}, "at 0 0 param=1x\n"), "bad.txt:21:14: not a 32-bit"},
        {"float as nan", source({}, "at 0 0 velX=nan\n"), "bad.txt:21:13: not a number for velX"},
        {"float overflow", source({}, "at 0 0 velY=1e39\n"), "bad.txt:21:13: not a number"},
        {"square named twice", source({}, "at 0 0 param=1\nat 0 0 param2=1\n"),
         "bad.txt:22:1: square 0 0 already"},
    };
    for (const Case& c : cases) {
        Cell cells[CELL_COUNT] = {};
        // 77 is a marker: a compile that wrote to the cells before it found the error would
        // overwrite it.
        cells[0].cellType = 77;
        std::string error;
        EXPECT_FALSE(levels::compileLevel(c.text, "bad.txt", cells, error)) << c.what;
        // Finding the text at position 0 makes this a prefix test, so the end of a message can be
        // reworded without touching the table.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(cells[0].cellType, 77) << c.what << ": a failed compile writes nothing";
    }
}

}  // namespace
