/*
 * Turns monotonic time stamps passed in by the caller into game time steps and frame waits.
 * WaitNanos only reads the beat; FrameStarted moves it on, so it belongs once to each frame.
 */
#include "app/shared/GameClock.h"

#include <algorithm>

namespace fi::desktop {

int64_t GameClock::Tick(int64_t nowNanos) {
    if (paused_) return 0;
    if (fixedFrameNanos_ > 0) {
        started_ = true;
        last_ = nowNanos;
        return fixedFrameNanos_;
    }
    if (!started_) {
        started_ = true;
        last_ = nowNanos;
        return 0;
    }
    // A stamp earlier than the last gives 0, and a 2 s stall gives 250 ms; the rest is dropped, as
    // last_ moves to now.
    int64_t delta = std::clamp<int64_t>(nowNanos - last_, 0, kMaxStepNanos);
    last_ = nowNanos;
    return delta;
}

void GameClock::Resume(int64_t nowNanos) {
    paused_ = false;
    started_ = true;
    last_ = nowNanos;
}

int64_t FramePacer::WaitNanos(int64_t nowNanos) {
    if (!started_) return 0;
    return std::max<int64_t>(0, next_ - nowNanos);
}

void FramePacer::FrameStarted(int64_t nowNanos) {
    if (!started_ || nowNanos - next_ > period_) {
        // First frame, or more than a frame late: take the beat from now.
        started_ = true;
        next_ = nowNanos + period_;
        return;
    }
    // Counting from the planned time keeps small delays from adding up: after a frame 3 ms late
    // the next is still due on the old beat.
    next_ += period_;
}

}  // namespace fi::desktop
