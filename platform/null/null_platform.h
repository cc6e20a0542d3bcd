// Script controls of the null back end: no window, a virtual clock, messages fed from a script.
// Tests use it to make a chosen window step fail, answer the full-screen question, and read back
// every platform call and message box in the order they happened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::null {

struct ShownBox {
    std::string title;
    std::string text;
    Icon icon;
    Buttons buttons;
};

// Back to the start: nothing fails, display mode accepted, Yes to questions, clock at 0,
// empty queue and logs.
void reset();

// The named step ("registerWindowClass", "changeDisplayMode", "createWindow", "getDeviceContext",
// "choosePixelFormat", "setPixelFormat", "createContext", "makeCurrent", "releaseCurrent",
// "deleteContext", "releaseDeviceContext", "destroyWindow", "setWindowMode") reports failure from
// now on.
void failStep(const std::string& step);
// Whether a step was told to fail (the null audio device asks for "openAudioDevice").
bool failing(const std::string& step);
void answerQuestions(Answer answer);

// A message handed out by peekMessage once at least `turn` earlier peekMessage calls were made
// (turn 0: at once). Messages come out in the order they were scripted.
void scriptMessage(const Message& message, uint32_t turn = 0);
// After this many peekMessage calls with nothing else to hand out, a quit message with exit
// code 99 is posted, so a runaway loop in a test ends instead of hanging.
void setTurnLimit(uint32_t turns);
uint32_t peekCount();

// The desktop a window is opened on (1024 x 768 after reset); a desktop-sized window takes it.
void setDesktopSize(int width, int height);

void setTick(uint32_t ms);
void advanceTick(uint32_t ms);

// Every platform call made, by name, in order ("swapBuffers", "showCursor(0)", "desktopWindow",
// "setWindowMode(framed)", ...); each
// message peekMessage hands out is logged as "message".
const std::vector<std::string>& calls();
const std::vector<ShownBox>& boxes();
int callCount(const std::string& name);

}  // namespace platform::null
