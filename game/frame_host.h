// What the program around the frame logic provides: the clock, the frame cap's wait and the
// drawers. Each drawer hook is handed the state it draws and only draws: the frame has done the
// logic that precedes it (the camera values are eased before setCamera, the beam is traced and its
// pulse advanced before drawBeam). The game's drawers are in screens/; the simulator and the
// solver draw nothing.
#pragma once

#include <cstdint>

struct PlaySession;
struct World;

// Drawing of one in-game frame, called in this order.
struct PlayDrawer {
    virtual ~PlayDrawer() = default;
    virtual void clearFrame() {}                   // clear colour and depth; polygons filled
    virtual void drawBackdrop() {}                 // the full-screen backdrop quad
    virtual void setCamera(const PlaySession&) {}  // perspective, zoom, follow, the turns
    virtual void drawFloor() {}                    // texture 0, white, the floor model
    virtual void drawWorld(const World&) {}        // every occupied square
    virtual void drawBeam(const World&) {}         // only when a beam was traced this frame
    virtual void drawOverlay(const World&) {}      // the head-up display and banners, or the
                                                   // uncle's dialog
    virtual void flush() {}                        // flush the rendering commands
};

// Drawing of the other screens. The controller advances their clocks first (spinAngle on every
// screen; frameTick and the carousel step on the menu), so these only draw.
struct ScreenDrawer {
    virtual ~ScreenDrawer() = default;
    virtual void drawMenuScreen(const World&, const PlaySession&) {}
    virtual void drawCreditsScreen() {}
    virtual void drawHelpScreen(const World&) {}  // the page follows the world's screen
};

struct FrameHost {
    // The millisecond tick count (the game: platform::tickCount; the simulator: its virtual
    // clock). Without one the clock reads 0 and the frame cap is skipped.
    uint32_t (*tickCount)() = nullptr;
    // Called by the frame cap with the milliseconds still missing; it may sleep or advance a
    // virtual clock. nullptr: the cap busy-waits on tickCount.
    void (*waitMs)(uint32_t ms) = nullptr;
    PlayDrawer* play = nullptr;       // nullptr: the in-game frame draws nothing
    ScreenDrawer* screens = nullptr;  // nullptr: the other screens draw nothing
};
