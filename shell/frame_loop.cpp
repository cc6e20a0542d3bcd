#include "shell/frame_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/input_text.h"
#include "platform/platform.h"
#include "platform/process_memory.h"
#include "shell/frame_pacing.h"
#include "shell/game_app.h"
#include "shell/game_window.h"
#include "shell/key_recording.h"
#include "shell/memory_trim.h"
#include "shell/run_stats.h"
#include "shell/scene.h"
#include "shell/screenshot.h"
#include "shell/startup.h"
#include "shell/window_proc.h"

namespace {

bool isKeyMessage(uint32_t message) {
    return message == platform::MSG_KEYDOWN || message == platform::MSG_KEYUP ||
           message == platform::MSG_SYSKEYDOWN || message == platform::MSG_SYSKEYUP;
}

// A demo's key events reach the window procedure as the keyboard's would, before their frame.
class DemoKeys {
  public:
    DemoKeys(GameApp& app, std::vector<KeyEvent> events) : app_(app), events_(std::move(events)) {
        std::stable_sort(events_.begin(), events_.end(),
                         [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    }
    void feed(long frame) {
        for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
            const KeyEvent& e = events_[next_];
            windowProc(app_, platform::Message{e.down ? platform::MSG_KEYDOWN : platform::MSG_KEYUP,
                                               e.code, 0});
        }
    }

  private:
    GameApp& app_;
    std::vector<KeyEvent> events_;
    size_t next_ = 0;
};

// False when a picture of this frame could not be written (the run then ends with exit code 1).
bool takeScreenshots(const GameOptions& options, const WindowView& drawable, long frame) {
    bool all = true;
    for (const Screenshot& shot : options.screenshots) {
        if (shot.frame != frame) continue;
        // The whole drawable, bars and all, as the player sees it.
        errno = 0;
        if (!saveScreenshot(shot.path.c_str(), drawable.width, drawable.height)) {
            std::fprintf(stderr, "glimmerhaus: cannot write screenshot '%s': %s\n",
                         platform::quotedInput(shot.path, platform::QUOTED_PATH_LIMIT).c_str(),
                         errno != 0 ? std::strerror(errno) : "write failed");
            all = false;
        }
    }
    return all;
}

}  // namespace

int runGame(const GameOptions& options, KeyRecording* recording) {
    // The game's one owner of its state; on the heap, since the world's beam pool is large.
    const std::unique_ptr<GameApp> app = std::make_unique<GameApp>();
    return runGame(*app, options, recording);
}

int runGame(GameApp& app, const GameOptions& options, KeyRecording* recording) {
    if (!startGame(app, options)) return 0;

    const bool demo = !options.demoPath.empty();
    DemoKeys demoKeys(app, options.demo);
    ScreenPacer pacer;
    MemoryTrimSchedule trim;
    RunStats stats(options.stats);
    long frame = 0;
    int exitCode = 0;
    bool shotsWritten = true;
    platform::Message message;
    for (;;) {
        if (platform::peekMessage(message)) {
            if (message.message == platform::MSG_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            if (demo && isKeyMessage(message.message)) continue;  // the demo is the keyboard
            windowProc(app, message);
            continue;  // a turn that handled a message draws no frame
        }
        const bool drawing = app.window.active == 1;
        // Play holds its own pace (the frame cap); every other turn is held to 60 per second, or
        // 30 while the main menu's carousel rests.
        const bool resting = app.world.state.screen == SCREEN_MENU &&
                             app.world.state.menuAngle == app.world.state.menuAngleTarget;
        pacer.startTurn(
            !drawing || app.world.state.screen != SCREEN_PLAY,
            resting ? ScreenPacer::RESTING_FRAMES_PER_SECOND : ScreenPacer::FRAMES_PER_SECOND);
        if (drawing) {
            ++frame;
            if (demo) demoKeys.feed(frame);
            if (recording != nullptr) recording->frame(frame, app.session.keys);
            stats.beginFrame(app.world.state.screen == SCREEN_PLAY);
            drawFrame(app);
        }
        if (app.world.state.quitRequested) break;  // the last frame is never shown
        if (drawing && !takeScreenshots(options, app.window.drawable, frame)) shotsWritten = false;
        platform::swapBuffers();  // also while minimised and nothing was drawn
        if (drawing && stats.enabled()) {
            // A software renderer may still be filling the picture's pixels after the swap
            // returns: the measured work waits for the picture to be finished.
            finishDrawing();
            stats.endFrame();
        }
        const MemoryTrim due = drawing ? trim.frameDrawn(app.world.state) : MemoryTrim::None;
        if (due != MemoryTrim::None) {
            platform::trimProcessMemory(due == MemoryTrim::Unused);
            platform::settledHeap();
        }
        if (options.frames > 0 && frame >= options.frames) break;
    }
    const std::string picture = options.stats ? describePicture(app.window) : std::string();
    shutDownGame(app);
    if (options.stats &&
        (!stats.print(stdout) || std::fprintf(stdout, "%s\n", picture.c_str()) < 0 ||
         std::fflush(stdout) != 0)) {
        std::fprintf(stderr, "glimmerhaus: cannot write the figures: %s\n", std::strerror(errno));
        return 1;
    }
    // A screenshot not written or a recording cut short is a run that did not do what it was
    // asked.
    const bool recorded = recording == nullptr || !recording->stopped();
    return shotsWritten && recorded ? exitCode : 1;
}
