// The text printer's glyph look-up without a window, so that the sanitizer build runs it too: this
// program's own glCallLists takes the place of the driver's and keeps the glyph numbers drawText
// hands over. With no rendering context current, every other OpenGL call does nothing.
#include "render/text.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<int> calledGlyphs;
}

extern "C" void GLAPIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    ASSERT_EQ(type, static_cast<GLenum>(GL_BYTE));
    const auto* glyphs = static_cast<const GLbyte*>(lists);
    calledGlyphs.assign(glyphs, glyphs + n);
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
