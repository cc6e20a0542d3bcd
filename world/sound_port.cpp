#include "world/sound_port.h"

namespace {
SoundPort* activePort = nullptr;
}

void setSoundPort(SoundPort* port) {
    activePort = port;
}
SoundPort* soundPort() {
    return activePort;
}

namespace sfx {
int playSound(int id, int loop) {
    return activePort ? activePort->playSound(id, loop) : 0;
}
int keepLooping(int id) {
    return activePort ? activePort->keepLooping(id) : 0;
}
int stopSound(int id) {
    return activePort ? activePort->stopSound(id) : 0;
}
int soundStatus(int id) {
    return activePort ? activePort->soundStatus(id) : -1;
}
}  // namespace sfx
