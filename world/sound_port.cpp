#include "world/sound_port.h"

#include "world/world.h"

void setSoundPort(SoundPort* port) {
    theWorld.grid.sounds = port;
}
SoundPort* soundPort() {
    return theWorld.grid.sounds;
}

namespace sfx {
int playSound(SoundPort* port, int id, int loop) {
    return port ? port->playSound(id, loop) : 0;
}
int keepLooping(SoundPort* port, int id) {
    return port ? port->keepLooping(id) : 0;
}
int stopSound(SoundPort* port, int id) {
    return port ? port->stopSound(id) : 0;
}
int soundStatus(SoundPort* port, int id) {
    return port ? port->soundStatus(id) : -1;
}

int playSound(int id, int loop) {
    return playSound(soundPort(), id, loop);
}
int keepLooping(int id) {
    return keepLooping(soundPort(), id);
}
int stopSound(int id) {
    return stopSound(soundPort(), id);
}
int soundStatus(int id) {
    return soundStatus(soundPort(), id);
}
}  // namespace sfx
