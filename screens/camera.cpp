#include "screens/camera.h"

#include "game/play_session.h"
#include "render/opengl.h"

namespace {

double aspectOf(const ViewSize& view) {
    return static_cast<double>(view.width) / static_cast<double>(view.height);
}

}  // namespace

void applyPerspective(const ViewSize& view) {
    gluPerspective(VIEW_FIELD_DEGREES, aspectOf(view), VIEW_NEAR, VIEW_FAR);
}

PlayCameraSteps playCameraSteps(const PlaySession& session) {
    PlayCameraSteps steps;
    steps.zoom = session.cameraZoom;
    // At rest on the bulldozer this is (-(its world x), its world z).
    steps.shiftX = session.cameraFollowX + 40.0f;
    steps.shiftY = -session.cameraFollowY - 40.0f;
    steps.pitch = session.cameraPitch;
    steps.yaw = session.cameraYaw;
    steps.roll = session.cameraRoll;
    return steps;
}

void setPlayCamera(const PlaySession& session, const ViewSize& view) {
    const PlayCameraSteps steps = playCameraSteps(session);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective(view);
    glTranslatef(0.0f, 0.0f, steps.zoom);
    glTranslatef(steps.shiftX, steps.shiftY, 0.0f);
    glRotatef(steps.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(steps.yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(steps.roll, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Matrix playCameraMatrix(const PlaySession& session, const ViewSize& view) {
    const PlayCameraSteps steps = playCameraSteps(session);
    Matrix m = Matrix::identity();
    m.perspective(VIEW_FIELD_DEGREES, aspectOf(view), VIEW_NEAR, VIEW_FAR);
    m.translate(0.0, 0.0, steps.zoom);
    m.translate(steps.shiftX, steps.shiftY, 0.0);
    m.rotate(steps.pitch, 1.0, 0.0, 0.0);
    m.rotate(steps.yaw, 0.0, 1.0, 0.0);
    m.rotate(steps.roll, 0.0, 0.0, 1.0);
    return m;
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
