// What the screens print and where, worked out without OpenGL: the head-up display's lines, the
// banners and their centring, the closing banner after the last puzzle, the uncle's dialog texts
// and their word wrap, and the fixed pages (credits, help). The drawers print these lines as they
// stand; the tests read them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/screen_controller.h"

inline constexpr char GAME_VERSION[] = "1.0";

struct Colour {
    float r, g, b, a;
};
inline constexpr Colour HUD_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Colour BANNER_RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Colour BANNER_BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Colour TEXT_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour HEADING_GREY{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Colour PAGE_MARK_GREEN{0.0f, 1.0f, 0.0f, 0.5f};
inline constexpr Colour VERSION_GREEN{0.0f, 0.5f, 0.0f, 1.0f};

// Text scales: the display and page lines, the banners' big line, the small notes.
inline constexpr float LINE_SCALE = 0.5f;
inline constexpr float BANNER_SCALE = 0.99f;
inline constexpr float NOTE_SCALE = 0.4f;

// One line as the screen prints it: formatted into its own 256-character buffer.
inline constexpr int LINE_BUFFER = 256;
struct PrintLine {
    int32_t x = 0, y = 0;
    float scale = LINE_SCALE;
    Colour colour = HUD_GREEN;
    char text[LINE_BUFFER] = {};
};

// A fixed line of a page, printed at scale 0.5.
struct PageLine {
    int32_t x, y;
    Colour colour;
    const char* text;
};

// Centring on x = 320 by the line's length n in characters, one rule per kind of line.
constexpr int32_t bannerX(int n) {
    return 320 - 16 * n;
}  // big banner line
constexpr int32_t noteX(int n) {
    return 320 - 8 * n;
}  // a line at scale 0.5
constexpr int32_t completedX(int n) {
    return 320 - 32 * (n / 2);
}  // "LEVEL COMPLETED!"
constexpr int32_t yourTimeX(int n) {
    return 320 - 16 * (n / 2);
}  // its time line
int32_t startNoteX(int n);  // 320 - 6.4 n, at 0.4
// The menu's version text ends at the right edge: 640 - 12.8 n.
int32_t versionX(int n);

// The head-up display, in print order: targets, lives, level, heat, "TIME :", the clock.
inline constexpr int HUD_LINE_COUNT = 6;
// The darkened band its lines stand on, across the foot of the screen: what lies under it is
// hard to see.
inline constexpr int32_t HUD_PANEL_X = 0, HUD_PANEL_Y = 0;
inline constexpr int32_t HUD_PANEL_WIDTH = 640, HUD_PANEL_HEIGHT = 36;
void hudLines(const GameState& state, int heatPercent, PrintLine (&out)[HUD_LINE_COUNT]);

// The banner over a lost life, a lost game or a finished level: its big line, then the notes.
// Returns the number of lines (0 when none of dead, gameOver and completed is set).
inline constexpr int BANNER_LINE_MAX = 3;
bool showsBanner(const GameState& state);
int bannerLines(const GameState& state, PrintLine (&out)[BANNER_LINE_MAX]);

// The uncle's texts, slot L - 1 for level L.
inline constexpr int DIALOG_COUNT = BRIEFED_LEVEL_COUNT;
inline constexpr int DIALOG_TEXT_SIZE = 1024;
extern char dialogTexts[DIALOG_COUNT][DIALOG_TEXT_SIZE];
void fillDialogTexts();
// The text of a level, or nullptr for a level outside 1 to 11.
const char* dialogFor(int32_t levelNumber);

// After the last puzzle (allPuzzlesBeaten) the game says the player has beaten them all.
int closingBannerLines(PrintLine (&out)[BANNER_LINE_MAX]);
// In its place when level `levelAsked` of the game could not be read (levelFileUnread): the data
// is incomplete, and the file is named.
int unreadLevelLines(int32_t levelAsked, PrintLine (&out)[BANNER_LINE_MAX]);
// Their panel, tall enough for two big lines and the note under them.
inline constexpr int32_t CLOSING_PANEL_X = 0, CLOSING_PANEL_Y = 184;
inline constexpr int32_t CLOSING_PANEL_WIDTH = 640, CLOSING_PANEL_HEIGHT = 112;

// The dialog box: lines of at most 33 glyphs from x = 112, the first at y = 301, 16 apart.
inline constexpr size_t DIALOG_WRAP = 33;
inline constexpr int32_t DIALOG_X = 112;
inline constexpr int32_t DIALOG_TOP = 301;
inline constexpr int32_t DIALOG_LINE_STEP = 16;

// The word wrap: a line breaks at the last space at or before column 33 (never at its first
// character), which is dropped; without one it is cut after 33 characters. Calls
// line(start, length) for each line in order; the last one may be empty.
template <class Emit>
void wrapDialog(const char* text, size_t length, Emit&& line) {
    while (length > DIALOG_WRAP) {
        size_t cut = DIALOG_WRAP;
        while (cut > 0 && text[cut] != ' ') --cut;
        if (cut == 0) {
            line(text, DIALOG_WRAP);
            text += DIALOG_WRAP;
            length -= DIALOG_WRAP;
        } else {
            line(text, cut);
            text += cut + 1;
            length -= cut + 1;
        }
    }
    line(text, length);
}

// The credits page, top to bottom.
inline constexpr int CREDITS_LINE_COUNT = 12;
void creditsLines(PrintLine (&out)[CREDITS_LINE_COUNT]);

// A model on a help page: placed at (-25, y, -40), turned about x by tiltX + 3 sin w, about y by
// turnY + 3 cos w and about z by 3 sin w (w = spinAngle / 15 in radians), then scaled.
struct HelpModel {
    int32_t slot;
    float y;
    float tiltX;
    float turnY;
    float scale;  // 1: not scaled
    bool tinted;  // drawn in (0.8, 0.8, 0.2) instead of white
};
struct ModelTurn {
    float aboutX, aboutY, aboutZ;
};
ModelTurn helpModelTurn(const HelpModel& model, float spinAngle);
inline constexpr Colour HELP_TINT{0.8f, 0.8f, 0.2f, 1.0f};

// One help page: its lines, then its models, then its captions, then the page marks.
struct HelpPage {
    const PageLine* lines;
    int lineCount;
    const HelpModel* models;
    int modelCount;
    const PageLine* captions;
    int captionCount;
};
// The page for a screen value from 3 to 6; nullptr for any other.
const HelpPage* helpPage(int32_t screen);
// " <<" where a page lies before, ">> " where one lies after, and the arrow keys hint.
inline constexpr int PAGE_MARK_MAX = 3;
int pageMarks(int32_t screen, PageLine (&out)[PAGE_MARK_MAX]);
