// The text printer's glyph look-up without a window, so that the sanitizer build runs it too: this
// program's own glTexCoordPointer and glDrawArrays take the place of the driver's, and read the
// glyph of each quad back from its corner in the font sheet. With no rendering context current,
// every other OpenGL call does nothing.
#include "render/text.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
std::vector<int> calledGlyphs;
const GLfloat* sheetCorners = nullptr;
}  // namespace

extern "C" void GLAPIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride,
                                             const GLvoid* pointer) {
    ASSERT_EQ(size, 2);
    ASSERT_EQ(type, static_cast<GLenum>(GL_FLOAT));
    ASSERT_EQ(stride, 0);
    sheetCorners = static_cast<const GLfloat*>(pointer);
}

extern "C" void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ASSERT_EQ(mode, static_cast<GLenum>(GL_QUADS));
    ASSERT_EQ(first, 0);
    ASSERT_EQ(count % 4, 0);
    calledGlyphs.clear();
    for (GLsizei quad = 0; quad < count / 4; ++quad) {
        // The first corner is the glyph's bottom left: column s * 8, row (1 - t) * 8 - 1.
        const GLfloat s = sheetCorners[8 * quad];
        const GLfloat t = sheetCorners[8 * quad + 1];
        const int column = static_cast<int>(std::lround(s * 8));
        const int row = static_cast<int>(std::lround((1.0f - t) * 8)) - 1;
        calledGlyphs.push_back(column + 8 * row);
    }
}

namespace {

std::vector<int> printed(const std::string& text) {
    calledGlyphs = {-1};
    drawText(0, 0, text.c_str(), 0.5f);
    return calledGlyphs;
}

TEST(TextGlyphs, CodesFrom128UpPrintTheBlankGlyph) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> glyphs;
    };
    const Case cases[] = {
        {"capitals and digits", "AZ09", {1, 26, 27, 36}},
        {"small letters as capitals", "az", {1, 26}},
        {"the last codes of the table", "~\x7f", {0, 0}},
        {"the first code past it", "\x80", {0}},
        {"high codes among letters",
         "A\x80\xc4\xff"
         "B",
         {1, 0, 0, 0, 2}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.text), c.glyphs) << c.name;
    }
    std::string every;
    for (int code = 128; code <= 255; ++code) every += static_cast<char>(code);
    EXPECT_EQ(printed(every), std::vector<int>(128, 0));
}

TEST(TextGlyphs, OnlyTheFirst512CharactersArePrinted) {
    EXPECT_EQ(printed(std::string(TEXT_LIMIT, 'B')), std::vector<int>(TEXT_LIMIT, 2));
    EXPECT_EQ(printed(std::string(TEXT_LIMIT + 1, 'C') + "\xff"), std::vector<int>(TEXT_LIMIT, 3));
}

}  // namespace
