#include "platform/process_memory.h"

namespace platform {

// Windows trims a process's working set itself when memory runs short; the game asks nothing.
void trimProcessMemory(bool) {}

// The Windows heap returns large blocks to the system by itself.
void startUpHeap() {}
void settledHeap() {}

}  // namespace platform
