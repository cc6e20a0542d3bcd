/*
 * Builds the projection for the board and for the plain screens. Both go through one perspective
 * helper that multiplies whichever matrix is current, so its callers select and reset the
 * projection first.
 */
#include "screens/camera.h"

#include "game/play_session.h"
#include "render/opengl.h"

void applyPerspective(const ViewSize& view) {
    gluPerspective(60.0, static_cast<double>(view.width) / static_cast<double>(view.height), 1.0,
                   5000.0);
}

void setPlayCamera(const PlaySession& session, const ViewSize& view) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective(view);
    glTranslatef(0.0f, 0.0f, session.cameraZoom);
    // At rest on the bulldozer this is (-(its world x), its world z, 0).
    glTranslatef(session.cameraFollowX + 40.0f, -session.cameraFollowY - 40.0f, 0.0f);
    // OpenGL applies the last call to a vertex first: roll, yaw, pitch, then the follow shift and
    // zoom. The shift therefore runs along the eye's axes, not the board's.
    glRotatef(session.cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(session.cameraYaw, 0.0f, 1.0f, 0.0f);
    glRotatef(session.cameraRoll, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setScreenView(const ViewSize& view) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective(view);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Column 12 gives -48, which setPlayCamera turns into -48 + 40 = -8, the negative of that square's
// world x, 4 * 12 - 40 = 8.
void restCameraOn(PlaySession& session, int column, int row) {
    session.cameraFollowX = static_cast<float>(-4 * column);
    session.cameraFollowY = static_cast<float>(-4 * row);
}
