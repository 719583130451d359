#pragma once
// Game time from a monotonic clock. While paused it stands still, and after a pause or a long
// stall (a window being dragged, a debugger) it goes on from where it was instead of jumping.
#include <cstdint>

namespace fi::desktop {

class GameClock {
public:
    static constexpr int64_t kMaxStepNanos = 250'000'000;

    // The game time that passed since the last tick, at most kMaxStepNanos; 0 while paused and for
    // the first tick. With fixed frames: exactly the frame length for every tick that is not paused.
    int64_t Tick(int64_t nowNanos);
    // Every tick from now on advances the game by exactly `frameNanos`, however long the machine took
    // to draw the frame (browser tests: the same game time on a fast and on a busy machine). 0 goes
    // back to the wall clock.
    void UseFixedFrames(int64_t frameNanos) { fixedFrameNanos_ = frameNanos > 0 ? frameNanos : 0; }
    bool fixedFrames() const { return fixedFrameNanos_ > 0; }
    void Pause() { paused_ = true; }
    // Time spent paused does not count: the next tick measures from now.
    void Resume(int64_t nowNanos);
    bool paused() const { return paused_; }

private:
    bool started_ = false;
    bool paused_ = false;
    int64_t last_ = 0;
    int64_t fixedFrameNanos_ = 0;
};

// Spaces frames at a steady rate. If a frame runs late it does not race to catch up.
class FramePacer {
public:
    explicit FramePacer(int64_t periodNanos = 1'000'000'000 / 60) : period_(periodNanos) {}
    // How long to wait before the next frame may start.
    int64_t WaitNanos(int64_t nowNanos);
    void FrameStarted(int64_t nowNanos);
    void Reset() { started_ = false; }

private:
    int64_t period_;
    bool started_ = false;
    int64_t next_ = 0;
};

}  // namespace fi::desktop
