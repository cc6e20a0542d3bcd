// Handing memory back to the system once the game has settled on a screen: the free pages the
// heap keeps after loading, and the resident pages of library code that ran only while the game
// started and the renderer built the screen's shaders (on Mesa's software renderer most of it is
// the shader compiler's). A page needed again is read back from its file on its next use. The
// shell asks for it a moment after each change of screen (shell/memory_trim.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

struct MappedRange {
    uintptr_t start = 0;
    uintptr_t end = 0;  // one past the last byte
};

// From a listing in the form of Linux's /proc/PID/smaps: the mappings whose resident pages are all
// pages of their file, which the system can drop and read back — private, named by a path outside
// /dev, and with no page of their own written (Anonymous: 0 kB). With `unusedOnly`, only those of
// them with no page used since the last trim (Referenced: 0 kB).
std::vector<MappedRange> fileOnlyMappings(std::FILE* smaps, bool unusedOnly = false);

// Gives the heap's free pages back and drops the resident pages of the process's file-only
// mappings; with `unusedOnly`, of those no page of which was used since the last trim (the
// shader compiler after it built one more shader in play), leaving alone the code every frame
// runs. Does nothing where the system offers no such request.
void trimProcessMemory(bool unusedOnly = false);

// While the game starts, every block above 128 KiB (a file's bytes, a picture, the renderer's
// textures and buffers) comes from the system and goes straight back to it when freed, so what
// start-up frees leaves no holes in the heap behind what it keeps. Called first thing.
void startUpHeap();
// Once a screen has settled, blocks up to 32 MiB come from the heap again and the heap keeps its
// free top, so the blocks the renderer frees and makes again every frame are used again instead
// of asked of the system each time.
void settledHeap();

}  // namespace platform
