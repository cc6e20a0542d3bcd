/*
 * Turns the game state and a set of fixed tables into positioned, coloured lines of text for the
 * drawers. Changing lines are formatted into PrintLine buffers in an array the caller owns, while
 * help page lines are PageLine entries pointing at constant strings. Where a formatted line is
 * centred, it is written first and its x set afterwards from the finished length. For the help
 * pages, helpPage turns a screen value into a table entry, pageMarks adds the scroll hints, and
 * helpModelTurn gives the sway of the models. The functions keep no state between calls, so they
 * need no set order.
 */
#include "screens/screen_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/model.h"
#include "world/game_state.h"
#include "world/level_file.h"

namespace {

// The patterns are the game's own and the values ints, so every line fits its buffer; the
// compiler checks each pattern against its values.
__attribute__((format(printf, 6, 7))) void format(PrintLine& line, int32_t x, int32_t y,
                                                  float scale, Colour colour, const char* pattern,
                                                  ...) {
    // Every field of the line is set, so a reused one carries nothing over. Callers that centre
    // pass x as 0 and replace it once the text is there to be measured.
    line.x = x;
    line.y = y;
    line.scale = scale;
    line.colour = colour;
    std::va_list values;
    va_start(values, pattern);
    // The size bound makes vsnprintf cut a longer text at 255 characters and still end it with a
    // zero, so length() works on the result in either case.
    std::vsnprintf(line.text, sizeof line.text, pattern, values);
    va_end(values);
}

// Play time as the display shows it, by integer division.
struct Clock {
    int32_t hours, minutes, seconds;
};
// The remainder is taken before the division: 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5
// seconds. Hours do not wrap at 24.
Clock clockOf(int32_t seconds) {
    return {seconds / 3600, seconds % 3600 / 60, seconds % 60};
}

// Counts bytes of the formatted text, so centring by it holds for texts with one byte per glyph.
int length(const PrintLine& line) {
    return static_cast<int>(std::strlen(line.text));
}

// A big banner line and its small note under it, both centred.
void banner(PrintLine (&out)[BANNER_LINE_MAX], Colour colour, const char* big, const char* note) {
    // The text goes through "%s" rather than serving as the pattern, so a percent sign in it would
    // print as it stands.
    format(out[0], 0, 240, BANNER_SCALE, colour, "%s", big);
    out[0].x = bannerX(length(out[0]));
    format(out[1], 0, 208, LINE_SCALE, colour, "%s", note);
    out[1].x = noteX(length(out[1]));
}

}  // namespace

// The cast drops the fraction: the 21 characters of "Press SPACE to start!" give 320 - 134.4 =
// 185.6, so x is 185.
int32_t startNoteX(int n) {
    return static_cast<int32_t>(320.0f - 6.4f * static_cast<float>(n));
}

// "v1.0" has 4 characters: 640 - 51.2 = 588.8, cut to 588. A longer version text starts further
// left.
int32_t versionX(int n) {
    return static_cast<int32_t>(640.0f - 12.8f * static_cast<float>(n));
}

// The middle column is centred by hand at 16 units a glyph: "TIME :" covers 272 to 368 and the
// eight-character clock 256 to 384, both around 320. From 100 hours on the clock gains a digit and
// reaches further right.
void hudLines(const GameState& s, int heatPercent, PrintLine (&out)[HUD_LINE_COUNT]) {
    format(out[0], 0, 18, LINE_SCALE, HUD_GREEN, "TARGETS : %d/%d", s.targetsHit, s.targetsTotal);
    format(out[1], 448, 18, LINE_SCALE, HUD_GREEN, "LIVES : %d", s.lives);
    format(out[2], 0, 2, LINE_SCALE, HUD_GREEN, "LEVEL   : %d", s.levelNumber);
    format(out[3], 448, 2, LINE_SCALE, HUD_GREEN, "HEAT  : %d%%", heatPercent);
    format(out[4], 272, 18, LINE_SCALE, HUD_GREEN, "TIME :");
    const Clock clock = clockOf(s.elapsedSeconds);
    format(out[5], 256, 2, LINE_SCALE, HUD_GREEN, "%.2d:%.2d:%.2d", clock.hours, clock.minutes,
           clock.seconds);
}

// drawHeadUpDisplay asks this before it draws the banner's panel and calls bannerLines for the
// text.
bool showsBanner(const GameState& s) {
    return s.dead != 0 || s.gameOver != 0 || s.completed != 0;
}

// Fills out from the front and returns how many entries are valid; the caller must print no more
// than that. The two dead cases exclude each other through gameOver.
int bannerLines(const GameState& s, PrintLine (&out)[BANNER_LINE_MAX]) {
    int count = 0;
    if (s.dead != 0 && s.gameOver == 0) {
        banner(out, BANNER_RED, "YOU'RE DEAD!", "Press SPACE to restart!");
        count = 2;
    }
    if (s.dead != 0 && s.gameOver != 0) {
        banner(out, BANNER_RED, "GAME OVER!", "Press SPACE to exit!");
        count = 2;
    }
    // Tested last and written over the same entries, so a completed level takes precedence if dead
    // is set too.
    if (s.completed != 0) {
        banner(out, BANNER_BLUE, "LEVEL COMPLETED!", "Press SPACE to continue!");
        // Replaces the x that banner() set. For these 16 characters both rules give 64; they
        // differ for odd lengths, where completedX halves n by integer division first.
        out[0].x = completedX(length(out[0]));
        const Clock clock = clockOf(s.elapsedSeconds);
        // Third in the array but in the middle on screen: y = 224 lies between the big line at 240
        // and the note at 208.
        format(out[2], 0, 224, LINE_SCALE, BANNER_BLUE, "YOUR TIME %.2d:%.2d:%.2d", clock.hours,
               clock.minutes, clock.seconds);
        out[2].x = yourTimeX(length(out[2]));
        count = 3;
    }
    return count;
}

// The lines at 256, 224 and 192 belong to the closing panel, which spans y 184 to 296. Moving them
// means checking CLOSING_PANEL_Y and CLOSING_PANEL_HEIGHT.
int closingBannerLines(PrintLine (&out)[BANNER_LINE_MAX]) {
    // Too long for one big line: two of them, with the note under them as on every banner.
    format(out[0], 0, 256, BANNER_SCALE, HUD_GREEN, "YOU HAVE BEATEN");
    out[0].x = bannerX(length(out[0]));
    format(out[1], 0, 224, BANNER_SCALE, HUD_GREEN, "ALL THE PUZZLES!");
    out[1].x = bannerX(length(out[1]));
    format(out[2], 0, 192, LINE_SCALE, HUD_GREEN, "Press SPACE to exit!");
    out[2].x = noteX(length(out[2]));
    return 3;
}

int unreadLevelLines(int32_t levelAsked, PrintLine (&out)[BANNER_LINE_MAX]) {
    format(out[0], 0, 256, BANNER_SCALE, BANNER_RED, "DATA INCOMPLETE!");
    out[0].x = bannerX(length(out[0]));
    char name[256];
    levelFileName(levelAsked, name);
    // The name's length decides the centring. Past 40 characters in the whole line, noteX goes
    // negative and the text starts left of the screen.
    format(out[1], 0, 224, LINE_SCALE, BANNER_RED, "Cannot read %s", name);
    out[1].x = noteX(length(out[1]));
    format(out[2], 0, 192, LINE_SCALE, BANNER_RED, "Press SPACE to exit!");
    out[2].x = noteX(length(out[2]));
    return 3;
}

void creditsLines(PrintLine (&out)[CREDITS_LINE_COUNT]) {
    // Holds just what differs between rows; x, the scale and the pattern are the same for all and
    // are given in the loop below.
    struct Row {
        int32_t y;
        Colour colour;
        const char* text;
    };
    // Entries: two spaces, a name padded to nine columns, "- " and the reason from column 13.
    static const Row rows[CREDITS_LINE_COUNT - 1] = {
        {416, HEADING_GREY, "CREATED BY :"},
        {400, TEXT_WHITE, "  The GLIMMERHAUS developers"},
        {368, HEADING_GREY, "DIALOG BY :"},
        {352, TEXT_WHITE, "  The GLIMMERHAUS developers"},
        {288, HEADING_GREY, "SPECIAL THANKS TO :"},
        {272, TEXT_WHITE, "  Friends  - For beta testing"},
        {256, TEXT_WHITE, "  SDL2     - For the window, keys, sound"},
        {240, TEXT_WHITE, "  Authors  - of Mesa, FreeType, GCC and"},
        {224, TEXT_WHITE, "             CMake, and the DejaVu fonts"},
        {16, HEADING_GREY, "YOU CAN CONTACT ME AT :"},
        {0, TEXT_WHITE, "  See README.md in the game's sources"},
    };
    // The title takes out[0], so table row i lands in out[i + 1]. CREDITS_LINE_COUNT must grow
    // with the table: too small fails to compile, too large leaves rows whose text is null.
    format(out[0], 0, 464, LINE_SCALE, TEXT_WHITE, "GLIMMERHAUS v%s", GAME_VERSION);
    for (int i = 0; i < CREDITS_LINE_COUNT - 1; ++i) {
        format(out[i + 1], 0, rows[i].y, LINE_SCALE, rows[i].colour, "%s", rows[i].text);
    }
}

// Each angle stays within 3 degrees of its resting value. At spinAngle 0 the turret (tilt 30, turn
// 180) stands at 30, 183 and 0, since the cosine starts at its peak. The sway repeats after
// spinAngle grows by 30 pi, about 94.
ModelTurn helpModelTurn(const HelpModel& model, float spinAngle) {
    const float w = spinAngle * 0.06666667f;
    const float s = 3.0f * std::sin(w), c = 3.0f * std::cos(w);
    return {model.tiltX + s, model.turnY + c, s};
}

namespace {

constexpr Colour W = TEXT_WHITE;

// At 16 units a glyph a line from x = 0 has room for 40 characters on the 640-wide screen; nothing
// here wraps. Lines are 16 apart, with 32 between paragraphs.
const PageLine storyLines[] = {
    {0, 464, W, "The ingenious, yet mad Uncle Felgar is"},
    {0, 448, W, "putting you up to a test. He wants you"},
    {0, 432, W, "to figure out how to guide a laser beam"},
    {0, 416, W, "toward the target balloons to blow them"},
    {0, 400, W, "up for no apparent reason!"},
    {0, 368, W, "You will have various objects at your"},
    {0, 352, W, "disposal, such as shiny metal boxes"},
    {0, 336, W, "that can reflect the laser beam, or"},
    {0, 320, W, "explosives that can help you clear a"},
    {0, 304, W, "path towards the balloons."},
    {0, 272, W, "To help you move objects around and"},
    {0, 256, W, "achieve your objective Unlce Felgar is"},
    {0, 240, W, "allowing you to use his fantablous"},
    {0, 224, W, "remote controlled mini-bulldozer."},
    {0, 208, W, "But be careful! Just like many other"},
    {0, 192, W, "objects that you'll encounter the"},
    {0, 176, W, "bulldozer can overheat if its in"},
    {0, 160, W, "contact with the laser beam for too"},
    {0, 144, W, "long, and there are only so many"},
    {0, 128, W, "bulldozers that Unlce Felgar will let"},
    {0, 112, W, "you blow up!"},
};

const PageLine objectsTitle[] = {{0, 464, W, "Here are the objects you may encounter:"}};
// Values follow HelpModel's order: slot, y, tiltX, turnY, scale, tinted. The models stand 7 units
// apart in y, from 15 down to -13.
const HelpModel objectsModels[] = {
    {MODEL_BULLDOZER, 15, 30, 0, 1, false}, {MODEL_TURRET, 8, 30, 180, 1, false},
    {MODEL_BALLOON, 1, 0, -20, 1.5f, true}, {MODEL_BRICK_WALL, -6, 0, 0, 1, false},
    {MODEL_METAL_BOX, -13, 0, 0, 1, false},
};
// Nothing but position ties a caption to its model, so a model that moves or changes places needs
// its captions moved by hand. From x = 96 a caption has room for 34 characters.
const PageLine objectsCaptions[] = {
    {96, 416, W, "Uncle Felgars Fantablous"}, {96, 400, W, "mini-bulldozer!"},
    {96, 320, W, "The laser turret"},         {96, 240, W, "Target balloon"},
    {96, 176, W, "Solid brick wall"},         {96, 160, W, "Stops the laser beam"},
    {96, 96, W, "Movable shiny metal box"},   {96, 80, W, "Reflects the laser beam"},
};

const PageLine moreObjectsTitle[] = {{0, 464, W, "More objects :"}};
const HelpModel moreObjectsModels[] = {
    {MODEL_FIXED_METAL_BOX, 15, 30, 0, 1, false}, {MODEL_METAL_BALL, 8, 0, 0, 1, false},
    {MODEL_WOODEN_CRATE, 1, 0, -20, 1, false},    {MODEL_POWDER_KEG, -6, 0, 0, 1, false},
    {MODEL_CRUMBLING_WALL, -13, 0, 0, 1, false},
};
const PageLine moreObjectsCaptions[] = {
    {96, 416, W, "Non-movable shiny metal box"},
    {96, 400, W, "Reflects the laser beam"},
    {96, 320, W, "Rolling shiny metal ball"},
    {96, 304, W, "Reflects the laser beam"},
    {96, 240, W, "Wooden crate, can be destroyed"},
    {96, 224, W, "Stops the laser beam"},
    {96, 176, W, "Explosive powder keg!"},
    {96, 160, W, "Destorys adjacent objects"},
    {96, 96, W, "Crumbling wall"},
    {96, 80, W, "Can be blown up with explosives"},
};

// The key names fill nine columns.
const PageLine keyLines[] = {
    {0, 464, W, "Keyboard controls :"},
    {0, 432, W, "[UP]     move up"},
    {0, 416, W, "[DOWN]   move down"},
    {0, 400, W, "[LEFT]   move left"},
    {0, 384, W, "[RIGHT]  move right"},
    {0, 368, W, "[Delete] suicide"},
    {0, 352, W, "[ESC]    return to main menu"},
    // The keys added since, on a line of their own below the rest: nothing else moves.
    {0, 336, W, "[Z] [R]  undo move, restart level"},
    {0, 64, W, "Thats all the help you're getting!"},
    {0, 48, W, "Good Luck!"},
};

// Takes the length from the array's type, so the counts below follow the tables as lines are
// added. A bare pointer does not compile here, which is why empty parts are written as nullptr and
// 0.
template <class T, int N>
constexpr int count(const T (&)[N]) {
    return N;
}

// The order must match the help screen values, since helpPage indexes by the distance from
// SCREEN_HELP_STORY. The titles have a literal count of 1, so a second title line would need that
// changed too.
const HelpPage helpPages[4] = {
    {storyLines, count(storyLines), nullptr, 0, nullptr, 0},
    {objectsTitle, 1, objectsModels, count(objectsModels), objectsCaptions, count(objectsCaptions)},
    {moreObjectsTitle, 1, moreObjectsModels, count(moreObjectsModels), moreObjectsCaptions,
     count(moreObjectsCaptions)},
    {keyLines, count(keyLines), nullptr, 0, nullptr, 0},
};

// x of a text of n characters flush with the right edge, and centred, at 16 units a glyph.
constexpr int32_t flushRightX(int n) {
    // For the three characters of ">> " this gives 37 * 16 = 592. The trailing space counts, so
    // the visible arrows end one glyph short of the edge.
    return (40 - n) * 16;
}
constexpr int32_t centredX(int n) {
    return (40 - n) * 8;
}

}  // namespace

const HelpPage* helpPage(int32_t screen) {
    // The range check comes before the subtraction, so the index stays within 0 to 3. The returned
    // page is static and not the caller's to free.
    if (screen < SCREEN_HELP_STORY || screen > SCREEN_HELP_KEYS) return nullptr;
    return &helpPages[screen - SCREEN_HELP_STORY];
}

// The first and last pages get two marks, the pages between them three; a screen that is no help
// page gets 0 and out is left untouched.
int pageMarks(int32_t screen, PageLine (&out)[PAGE_MARK_MAX]) {
    if (helpPage(screen) == nullptr) return 0;
    int n = 0;
    if (screen > SCREEN_HELP_STORY) out[n++] = {0, 0, PAGE_MARK_GREEN, " <<"};
    if (screen < SCREEN_HELP_KEYS) out[n++] = {flushRightX(3), 0, PAGE_MARK_GREEN, ">> "};
    // The 24 is the hint's length counted by hand, giving x = 16 * 8 = 128. Changing the wording
    // means changing the number, as with the 3 above.
    out[n++] = {centredX(24), 0, PAGE_MARK_GREEN, "USE ARROW KEYS TO SCROLL"};
    return n;
}
