// The game's screens for the shell: the in-game screen (backdrop, follow camera, board, beam, the
// head-up display with its banners, the uncle's dialog) and the menu, credits and help pages, as
// the drawer hooks that the frame logic in game/ calls once per frame with the world and session
// it draws. Each is made on the view whose size its perspective follows. Start-up fills the dialog
// texts (screen_text.h); the perspective and the cameras are in camera.h.
#pragma once

#include "game/frame_host.h"
#include "screens/camera.h"
#include "screens/screen_text.h"

class PlayScreen final : public PlayDrawer {
  public:
    explicit PlayScreen(const ViewSize& view) : view_(view) {}
    void clearFrame() override;
    void drawBackdrop() override;
    void setCamera(const PlaySession& session) override;
    void drawFloor() override;
    void drawWorld(const World& world) override;
    void drawBeam(const World& world) override;
    void drawOverlay(const World& world) override;
    void flush() override;

  private:
    // Draws the backdrop asked for this frame, if it is not drawn yet.
    void drawDueBackdrop();

    const ViewSize& view_;
    bool backdropDue_ = false;
};

class PageScreens final : public ScreenDrawer {
  public:
    explicit PageScreens(const ViewSize& view) : view_(view) {}
    void drawMenuScreen(const World& world, const PlaySession& session) override;
    void drawCreditsScreen() override;
    void drawHelpScreen(const World& world) override;

  private:
    const ViewSize& view_;
};
