// The uncle's briefings, one per level, copied into their slots once at start-up.
#include <cstring>

#include "screens/screen_text.h"

// Static storage starts zeroed, so a lookup made before fillDialogTexts yields an empty string,
// not null.
char dialogTexts[DIALOG_COUNT][DIALOG_TEXT_SIZE];

namespace {

// Entries stand in level order, entry 0 for level 1. Raising DIALOG_COUNT without adding a text
// leaves a null pointer at the end, which fillDialogTexts would hand to strncpy; more texts than
// DIALOG_COUNT do not compile. Adjacent literals join with nothing between them, so the space
// before a closing quote keeps the words apart.
const char* const uncleTexts[DIALOG_COUNT] = {
    "Oh oh? You dare to challenge Uncle Felgar, do you? Fabulous! The game is simple, but if you "
    "have any problems don't look at me, I'm just another pretty face around here. If you really "
    "get stuck you could try the help menu. Finish this puzzle and we will meet again.",
    "Gah! That was an easy one! I bet you think you're real hip eh? That puzzle was nothing. I "
    "could have done that one with both hands tied behind my back, while chewing gum and "
    "walking, all at the same time! Try your hand at this next puzzle.",
    "You're getting the hang of things eh? That's okay, those first two were just practice "
    "puzzles. This next one will perplex your puny little peanut of a brain! Now be a persistent "
    "little peon and get! Get I say, get!",
    "I see we have a clever one here today! Extraordinarily fantabulous! Now this next puzzle "
    "might not be so easy. It's not for all you squares out there, you dig?",
    "Aha! You know the game, you know the game. Not a square eh? Okay, I see I underestimated "
    "your deductive powers of reasoning and hypoconductive-semi-conductive, what was I saying "
    "again? Pah! Just try the puzzle.",
    "Uncle Felgar thinks you think that I think that you think that you are fabulously "
    "intelligent eh! That's what I think! But it's not true! No! Not at all. If you're hip to "
    "this next scene then maybe I'll change my mind! Dig?",
    "Gah! You think you're smart eh? Well I don't think so. Never, no, no. Uncle Felgar is the "
    "only smart one here. Not you, not him, and not me, err no no no! I am smart, you are not! "
    "Gah! Okay mister smart-tart. I bet you can't beat this puzzle. Gah!",
    "Uncle Felgar has nothing to say. It pains him too much to even look at you, go away!",
    "You're still here? Why? Did Uncle Felgar not tell you to leave? Well then get! Or I'll get "
    "out the pokin' stick. *Uncle Felgar pokes you with a large stick* Persistent are we? Okay, "
    "I underestimated your brain matter earlier. But no more! Aha! No more! Dig?",
    "GAAH! Uncle Felgar can't beat you. You're hip, hip I say, hip! Now why must you pester me "
    "constantly? This is not fabulous at all. Uncle has a last idea! You will never finish this "
    "puzzle. The hippest-hipster of the hippest house of Hungarians couldn't do it! Dig?",
    "Uncle Felgar gives up! He has lost his touch. You have won! Go away now! I wish to be alone "
    "with my skateboard. His name is Billy and he gets angry when I ignore him for to long! Now "
    "Get!",
};

}  // namespace

// Each slot is rewritten to its full length, since strncpy pads a short text with zeros; a
// repeated call restores the original texts.
void fillDialogTexts() {
    for (int i = 0; i < DIALOG_COUNT; ++i) {
        std::strncpy(dialogTexts[i], uncleTexts[i], DIALOG_TEXT_SIZE - 1);
        // strncpy adds no terminator when the text has DIALOG_TEXT_SIZE - 1 characters or more;
        // such a text is cut to that length and ended here.
        dialogTexts[i][DIALOG_TEXT_SIZE - 1] = '\0';
    }
}

// Levels count from 1: level 1 reads slot 0, level DIALOG_COUNT the last slot, and 0, negative or
// higher numbers give null, which the caller has to expect. The pointer leads into the shared slot
// itself, so it is not to be freed, and later writes to the slot show through it.
const char* dialogFor(int32_t levelNumber) {
    if (levelNumber < 1 || levelNumber > DIALOG_COUNT) return nullptr;
    return dialogTexts[levelNumber - 1];
}
