#include "screens/camera.h"

#include "game/input_state.h"
#include "render/opengl.h"

int viewWidth = 640;
int viewHeight = 480;

void applyPerspective() {
    gluPerspective(60.0, static_cast<double>(viewWidth) / static_cast<double>(viewHeight), 1.0,
                   5000.0);
}

void setPlayCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective();
    glTranslatef(0.0f, 0.0f, cameraZoom);
    // At rest on the bulldozer this is (-(its world x), its world z, 0).
    glTranslatef(cameraFollowX + 40.0f, -cameraFollowY - 40.0f, 0.0f);
    glRotatef(cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(cameraYaw, 0.0f, 1.0f, 0.0f);
    glRotatef(cameraRoll, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setScreenView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void restCameraOn(int column, int row) {
    cameraFollowX = static_cast<float>(-4 * column);
    cameraFollowY = static_cast<float>(-4 * row);
}
