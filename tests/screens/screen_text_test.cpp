// What the screens print, without a window: the head-up display's lines, the banners' centring,
// the closing banner, the dialog texts and their word wrap, the credits and the help pages.
#include "screens/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/model.h"
#include "world/game_state.h"

namespace {

// A wanted line as an aggregate, so a call can spell it out in braces, as in {0, 18, c.targets}.
// Scale and colour are left out because the tests check those separately.
struct Expected {
    int32_t x, y;
    const char* text;
};

// Wrapping got.text in a std::string makes the comparison go by characters, not by pointer. The
// checks are non-fatal, so one call can report a wrong text and a wrong place together.
void expectLine(const PrintLine& got, const Expected& want) {
    EXPECT_EQ(std::string(got.text), want.text);
    EXPECT_EQ(got.x, want.x) << want.text;
    EXPECT_EQ(got.y, want.y) << want.text;
}

TEST(HeadUpDisplay, LinesShowTheGameAtTheirPlaces) {
    struct Case {
        int32_t hit, total, lives, level, seconds, heat;
        const char* targets;
        const char* livesLine;
        const char* levelLine;
        const char* heatLine;
        const char* clock;
    };
    // The clock is hours, minutes and seconds: 3725 = 1 * 3600 + 2 * 60 + 5 gives 01:02:05. 359999
    // is the last time with two-digit hours, and one second more widens the field to 100:00:00
    // instead of wrapping. Heat is printed as given, so 113 and -7 are neither clamped nor
    // rejected.
    const Case cases[] = {
        {0, 3, 5, 1, 0, 0, "TARGETS : 0/3", "LIVES : 5", "LEVEL   : 1", "HEAT  : 0%", "00:00:00"},
        {2, 4, 1, 11, 3725, 113, "TARGETS : 2/4", "LIVES : 1", "LEVEL   : 11", "HEAT  : 113%",
         "01:02:05"},
        {0, 0, 0, 0, 359999, 25, "TARGETS : 0/0", "LIVES : 0", "LEVEL   : 0", "HEAT  : 25%",
         "99:59:59"},
        {0, 0, 5, 1, 360000, -7, "TARGETS : 0/0", "LIVES : 5", "LEVEL   : 1", "HEAT  : -7%",
         "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        GameState s;
        s.targetsHit = c.hit;
        s.targetsTotal = c.total;
        s.lives = c.lives;
        s.levelNumber = c.level;
        s.elapsedSeconds = c.seconds;
        PrintLine lines[HUD_LINE_COUNT];
        // Heat is an argument of its own, not taken from the GameState. The loop below reads the
        // whole array, so hudLines has to fill all HUD_LINE_COUNT entries.
        hudLines(s, c.heat, lines);
        expectLine(lines[0], {0, 18, c.targets});
        expectLine(lines[1], {448, 18, c.livesLine});
        expectLine(lines[2], {0, 2, c.levelLine});
        expectLine(lines[3], {448, 2, c.heatLine});
        // A glyph at LINE_SCALE is 16 pixels wide, so the six of "TIME :" take 96 and start at
        // (640 - 96) / 2 = 272. The eight of a normal clock take 128 and start at 256. That start
        // stays fixed when the hours grow to three digits.
        expectLine(lines[4], {272, 18, "TIME :"});
        expectLine(lines[5], {256, 2, c.clock});
        for (const PrintLine& line : lines) {
            EXPECT_EQ(line.scale, LINE_SCALE);
            EXPECT_EQ(line.colour.g, 1.0f);
            EXPECT_EQ(line.colour.r + line.colour.b, 0.0f);
        }
    }
}

TEST(Banners, EachStateCentresItsLinesInItsColour) {
    struct Case {
        const char* what;
        int32_t dead, gameOver, completed, seconds;
        std::vector<Expected> lines;
        float red, blue;
    };
    // Lines are listed in the order bannerLines writes them, not from top to bottom: the time at y
    // = 224 comes last but lies between the other two. With dead and gameOver both set, the game
    // over text wins. "Press SPACE to restart!" has 23 characters and starts at 320 - 23 * 8 =
    // 136, so here the odd character does count, unlike in the time line.
    const Case cases[] = {
        {"live play", 0, 0, 0, 0, {}, 0, 0},
        {"dead",
         1,
         0,
         0,
         0,
         {{128, 240, "YOU'RE DEAD!"}, {136, 208, "Press SPACE to restart!"}},
         1,
         0},
        {"game over",
         1,
         1,
         0,
         0,
         {{160, 240, "GAME OVER!"}, {160, 208, "Press SPACE to exit!"}},
         1,
         0},
        {"completed",
         0,
         0,
         1,
         65,
         {{64, 240, "LEVEL COMPLETED!"},
          {128, 208, "Press SPACE to continue!"},
          {176, 224, "YOUR TIME 00:01:05"}},
         0,
         1},
        // 19 characters: half a line by integer division, 9 glyphs.
        {"completed after 100 hours",
         0,
         0,
         1,
         360000,
         {{64, 240, "LEVEL COMPLETED!"},
          {128, 208, "Press SPACE to continue!"},
          {176, 224, "YOUR TIME 100:00:00"}},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState s;
        s.dead = c.dead;
        s.gameOver = c.gameOver;
        s.completed = c.completed;
        s.elapsedSeconds = c.seconds;
        PrintLine lines[BANNER_LINE_MAX];
        const int n = bannerLines(s, lines);
        // showsBanner must agree with bannerLines about whether there is anything to draw,
        // including the live play case with no lines.
        EXPECT_EQ(showsBanner(s), n > 0);
        // Fatal on purpose: the loop below indexes c.lines up to n, so a wrong count would read
        // past the expected lines.
        ASSERT_EQ(n, static_cast<int>(c.lines.size()));
        for (int i = 0; i < n; ++i) {
            expectLine(lines[i], c.lines[static_cast<size_t>(i)]);
            EXPECT_EQ(lines[i].scale, i == 0 ? BANNER_SCALE : LINE_SCALE);
            EXPECT_EQ(lines[i].colour.r, c.red);
            EXPECT_EQ(lines[i].colour.b, c.blue);
        }
    }
}

TEST(Banners, CentringRulesForEveryKindOfLine) {
    // A glyph at 0.4 is 12.8 pixels wide. 21 of them take 268.8, and (640 - 268.8) / 2 = 185.6 is
    // cut to 185.
    EXPECT_EQ(startNoteX(21), 185);  // "Press SPACE to start!" at 0.4
    EXPECT_EQ(startNoteX(20), 192);
    // Aligned right, not centred: 640 - 4 * 12.8 = 588.8, cut to 588.
    EXPECT_EQ(versionX(4), 588);  // "v1.0" at 0.4 ends at the right edge
    EXPECT_EQ(versionX(5), 576);
    // Full-size glyphs are 32 pixels wide: 17 / 2 = 8 by integer division, and 320 - 8 * 32 = 64,
    // the same start as for 16 characters.
    EXPECT_EQ(completedX(17), 64);  // the odd character is not counted
    EXPECT_EQ(yourTimeX(19), 176);
}

TEST(ClosingBanner, ShowsOnlyWhileALevelWithoutATextWaitsToStart) {
    struct Case {
        int32_t briefing, level;
        bool closing;
    };
    // Levels 1 to 11 have a text, so 0, 12 and -1 stand for numbers on either side of that range.
    // With briefing at 0 the banner stays away even for those.
    const Case cases[] = {{1, 0, true},   {1, 12, true}, {1, -1, true}, {1, 1, false},
                          {1, 11, false}, {0, 0, false}, {0, 12, false}};
    for (const Case& c : cases) {
        GameState s;
        s.briefing = c.briefing;
        s.levelNumber = c.level;
        EXPECT_EQ(allPuzzlesBeaten(s), c.closing) << c.briefing << " " << c.level;
    }
    PrintLine lines[BANNER_LINE_MAX];
    ASSERT_EQ(closingBannerLines(lines), 3);
    std::string said;
    // This walks the whole array, not the returned count, so the test relies on BANNER_LINE_MAX
    // being 3. A larger maximum would bring entries that closingBannerLines did not count into the
    // text compared below.
    for (const PrintLine& line : lines) {
        said += std::string(line.text) + "|";
        // Every line lies on the screen and inside the banner's panel.
        const float width = 32.0f * line.scale * static_cast<float>(std::strlen(line.text));
        EXPECT_GE(line.x, 0) << line.text;
        EXPECT_LE(static_cast<float>(line.x) + width, 640.0f) << line.text;
        EXPECT_GE(line.y, CLOSING_PANEL_Y) << line.text;
        // y is a line's lower edge and grows upwards, so its upper edge is y plus the scaled glyph
        // height of 32.
        EXPECT_LE(static_cast<float>(line.y) + 32.0f * line.scale,
                  static_cast<float>(CLOSING_PANEL_Y + CLOSING_PANEL_HEIGHT))
            << line.text;
    }
    EXPECT_EQ(said, "YOU HAVE BEATEN|ALL THE PUZZLES!|Press SPACE to exit!|");
}

// wrapDialog hands over each line as a start and a length, not as a terminated string, so the
// callback builds each copy from both.
std::vector<std::string> wrap(const std::string& text) {
    std::vector<std::string> lines;
    wrapDialog(text.c_str(), text.size(),
               [&lines](const char* start, size_t n) { lines.emplace_back(start, n); });
    return lines;
}

TEST(DialogWrap, BreaksAtTheLastSpaceWithinThirtyThreeColumns) {
    const std::string a33(33, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    // Positions count from 0. A space at position 33 still ends a full line of 33, and the space
    // that breaks a line is dropped. A forced cut drops nothing, so a33 + "bc de" continues with
    // "bc de". Empty text still yields one empty line.
    const Case cases[] = {
        {"exactly 33 on one line", a33, {a33}},
        {"empty", "", {""}},
        {"34 break at the last space",
         "aaaa bbbb cccc dddd eeee ffff gggg",
         {"aaaa bbbb cccc dddd eeee ffff", "gggg"}},
        {"space at position 33 breaks there", a33 + " tail", {a33, "tail"}},
        {"no space in the first 34: cut after 33", a33 + "bc de", {a33, "bc de"}},
        {"a leading space is not a break",
         " " + std::string(40, 'x'),
         {" " + std::string(32, 'x'), std::string(8, 'x')}},
        {"space at position 1 gives a one-letter line",
         "a " + std::string(40, 'y'),
         {"a", std::string(33, 'y'), std::string(7, 'y')}},
        {"a trailing space leaves an empty last line",
         std::string(33, 'z') + " ",
         {std::string(33, 'z'), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrap(c.text), c.lines);
    }
}

TEST(DialogTexts, ElevenBriefingsEveryOneWrappedWithinTheBox) {
    fillDialogTexts();
    EXPECT_EQ(dialogFor(0), nullptr);
    EXPECT_EQ(dialogFor(12), nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with these words.
    EXPECT_EQ(std::string(dialogFor(1)).rfind("Oh oh? You dare to challenge Uncle Felgar", 0), 0u);
    EXPECT_EQ(std::string(dialogFor(8)),
              "Uncle Felgar has nothing to say. It pains him too much to even look at you, go "
              "away!");
    const std::string last = dialogFor(11);
    // The ending is 39 characters long. On a shorter text the subtraction would wrap and substr
    // would throw.
    EXPECT_EQ(last.substr(last.size() - 39), "when I ignore him for to long! Now Get!");
    size_t longest = 0;
    for (int level = 1; level <= DIALOG_COUNT; ++level) {
        const std::vector<std::string> lines = wrap(dialogFor(level));
        longest = std::max(longest, lines.size());
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), DIALOG_WRAP) << level;
            joined += (joined.empty() ? "" : " ") + line;
        }
        // Joining with single spaces restores the text only if each break replaced one space. A
        // word cut in the middle would come back with an extra space in it, so this also shows
        // that no word is longer than a line.
        EXPECT_EQ(joined, dialogFor(level)) << "no word lost, level " << level;
    }
    // Nine lines end at y = 173, just above the "Press SPACE to start!" note at 158.
    EXPECT_EQ(longest, 9u);
}

TEST(Credits, TitleHeadingsAndEntriesOnTheirRowsWithinTheLineForm) {
    PrintLine lines[CREDITS_LINE_COUNT];
    creditsLines(lines);
    expectLine(lines[0], {0, 464, "GLIMMERHAUS v1.0"});
    const int32_t rows[CREDITS_LINE_COUNT] = {464, 416, 400, 368, 352, 288,
                                              272, 256, 240, 224, 16,  0};
    const char* headings[] = {
        "CREATED BY :", "DIALOG BY :", "SPECIAL THANKS TO :", "YOU CAN CONTACT ME AT :"};
    int heading = 0;
    for (int i = 0; i < CREDITS_LINE_COUNT; ++i) {
        const PrintLine& line = lines[i];
        const std::string text = line.text;
        SCOPED_TRACE(text);
        EXPECT_EQ(line.y, rows[i]);
        EXPECT_EQ(line.x, 0);
        // At 16 pixels a glyph, 40 characters fill the 640-pixel width.
        EXPECT_LE(text.size(), 40u);
        // A red value of 0.5 marks a heading. The other lines are entries, apart from the title at
        // index 0, which has no indent.
        const bool grey = line.colour.r == 0.5f;
        if (grey) {
            // Stops before a fifth grey line could index past the four headings.
            ASSERT_LT(heading, 4);
            EXPECT_EQ(text, headings[heading++]);
        } else if (i > 0) {
            EXPECT_EQ(text.rfind("  ", 0), 0u) << "entries start with two spaces";
        }
    }
    // The loop alone would pass with headings missing, so the count is checked at the end.
    EXPECT_EQ(heading, 4);
    EXPECT_EQ(std::string(lines[6].text), "  Friends  - For beta testing");
    // The thanks entries give their reason from column 13; a second line is indented to it.
    for (int i = 6; i <= 8; ++i) EXPECT_EQ(std::string(lines[i].text).substr(11, 2), "- ");
    EXPECT_EQ(std::string(lines[9].text).find_first_not_of(' '), 13u);
    EXPECT_NE(std::string(lines[11].text).find("README"), std::string::npos);
}

TEST(HelpPages, MarksShowWhereAPageLiesBeforeOrAfter) {
    struct Case {
        int32_t screen;
        bool before, after;
    };
    const Case cases[] = {{SCREEN_HELP_STORY, false, true},
                          {SCREEN_HELP_OBJECTS, true, true},
                          {SCREEN_HELP_MORE_OBJECTS, true, true},
                          {SCREEN_HELP_KEYS, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        PageLine marks[PAGE_MARK_MAX];
        const int n = pageMarks(c.screen, marks);
        bool before = false, after = false, hint = false;
        // A flag is set only when a mark has both the expected text and its place. ">> " is 48
        // pixels wide and ends at 592 + 48 = 640; the 24-character hint takes 384 and is centred
        // at 128.
        for (int i = 0; i < n; ++i) {
            const std::string text = marks[i].text;
            EXPECT_EQ(marks[i].y, 0);
            EXPECT_EQ(marks[i].colour.a, 0.5f);
            if (text == " <<") before = marks[i].x == 0;
            if (text == ">> ") after = marks[i].x == 592;
            if (text == "USE ARROW KEYS TO SCROLL") hint = marks[i].x == 128;
        }
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(hint);
    }
    PageLine marks[PAGE_MARK_MAX];
    // Screens outside the help range get no marks and a null page, so a caller has to test the
    // page before using it.
    EXPECT_EQ(pageMarks(SCREEN_MENU, marks), 0);
    EXPECT_EQ(helpPage(SCREEN_CREDITS), nullptr);
    EXPECT_EQ(helpPage(SCREEN_HELP_KEYS + 1), nullptr);
}

TEST(HelpPages, ModelsTurnAndWobbleAsEachPageGivesThem) {
    struct Case {
        int32_t screen;
        int index;
        int32_t slot;
        float y, extraX, extraY, scale;
        bool tinted;
    };
    const Case cases[] = {
        {SCREEN_HELP_OBJECTS, 0, MODEL_BULLDOZER, 15, 30, 0, 1, false},
        {SCREEN_HELP_OBJECTS, 1, MODEL_TURRET, 8, 30, 180, 1, false},
        {SCREEN_HELP_OBJECTS, 2, MODEL_BALLOON, 1, 0, -20, 1.5f, true},
        {SCREEN_HELP_OBJECTS, 4, MODEL_METAL_BOX, -13, 0, 0, 1, false},
        {SCREEN_HELP_MORE_OBJECTS, 0, MODEL_FIXED_METAL_BOX, 15, 30, 0, 1, false},
        {SCREEN_HELP_MORE_OBJECTS, 2, MODEL_WOODEN_CRATE, 1, 0, -20, 1, false},
        {SCREEN_HELP_MORE_OBJECTS, 4, MODEL_CRUMBLING_WALL, -13, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const HelpPage* page = helpPage(c.screen);
        ASSERT_NE(page, nullptr);
        // Fatal, since the cases index models up to 4.
        ASSERT_EQ(page->modelCount, 5);
        const HelpModel& m = page->models[c.index];
        EXPECT_EQ(m.slot, c.slot);
        EXPECT_EQ(m.y, c.y);
        EXPECT_EQ(m.scale, c.scale);
        EXPECT_EQ(m.tinted, c.tinted);
        // At spinAngle 0 the wobble is (0, 3, 0); a quarter wobble later (w = pi / 2) (3, 0, 3).
        ModelTurn t = helpModelTurn(m, 0.0f);
        EXPECT_FLOAT_EQ(t.aboutX, c.extraX);
        EXPECT_FLOAT_EQ(t.aboutY, c.extraY + 3.0f);
        EXPECT_FLOAT_EQ(t.aboutZ, 0.0f);
        t = helpModelTurn(m, 15.0f * 1.5707964f);
        // A tolerance is needed here: the cosine of a rounded pi / 2 is not exactly 0, and
        // EXPECT_FLOAT_EQ allows almost no difference around zero.
        EXPECT_NEAR(t.aboutX, c.extraX + 3.0f, 1e-4);
        EXPECT_NEAR(t.aboutY, c.extraY, 1e-4);
        EXPECT_NEAR(t.aboutZ, 3.0f, 1e-4);
    }
    EXPECT_EQ(helpPage(SCREEN_HELP_STORY)->lineCount, 21);
    const HelpPage* keys = helpPage(SCREEN_HELP_KEYS);
    ASSERT_EQ(keys->lineCount, 10);
    // The undo and restart line has a row of its own, under ESC's, in the key lines' columns.
    int sameRow = 0;
    // Counts the lines at y = 336, so a second line printed over the undo and restart row would
    // make the sum 2.
    for (int i = 0; i < keys->lineCount; ++i) sameRow += keys->lines[i].y == 336 ? 1 : 0;
    EXPECT_EQ(sameRow, 1);
    EXPECT_STREQ(keys->lines[7].text, "[Z] [R]  undo move, restart level");
    // One row of 16 pixels above the undo line: 336 + 16 = 352.
    EXPECT_EQ(keys->lines[6].y, 352);
    EXPECT_EQ(helpPage(SCREEN_HELP_OBJECTS)->captionCount, 8);
    EXPECT_EQ(helpPage(SCREEN_HELP_MORE_OBJECTS)->captionCount, 10);
}

}  // namespace
