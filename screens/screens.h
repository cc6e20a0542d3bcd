// The game's screens for the shell: the in-game screen (backdrop, follow camera, board, beam, the
// head-up display with its banners, the uncle's dialog) and the menu, credits and help pages, as
// the drawer hooks that the frame logic in game/ calls once per frame. Start-up fills the dialog
// texts (screen_text.h); the viewport's size and the perspective are in camera.h.
#pragma once

#include "game/frame_logic.h"
#include "screens/camera.h"
#include "screens/screen_text.h"

PlayDrawer& playScreen();
ScreenDrawer& otherScreens();

// Sets the host's two drawers to the game's screens; its clock and the cap's wait stay as set.
void installScreens(FrameHost& host);
