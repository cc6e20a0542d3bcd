/*
 * Passes sound requests to the given port and returns its answer, testing for null here so the
 * rules can call unconditionally.
 */
#include "world/sound_port.h"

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
}  // namespace sfx
