/*
 * Plays zoom amounts back as a two-finger gesture spread over frames. Add sets the target spread
 * and the frames left; Step, meant to run once a frame, gives the Down, Move and Up events and
 * returns to Idle. An amount added while a gesture runs changes its target and restarts the
 * countdown, but keeps the centre and screen size it began with.
 */
#include "app/shared/PinchSynthesizer.h"

#include <algorithm>

namespace fi::desktop {

void PinchSynthesizer::Add(float notches, Vector2 centre, int screenWidth, int screenHeight) {
    if (notches == 0) return;
    if (phase_ == Phase::Idle) {
        centre_ = centre;
        width_ = screenWidth;
        height_ = screenHeight;
        spread_ = target_ = kStartSpread;
        phase_ = Phase::Down;
    }
    // Fingers never close up entirely nor leave a wide screen.
    target_ = std::clamp(target_ + notches * kSpreadPerNotch, 40.0f, kStartSpread + 8 * kSpreadPerNotch);
    framesLeft_ = kFramesPerGesture;
}

Vector2 PinchSynthesizer::FingerAt(int index, float spread) const {
    float dx = (index == 0 ? -0.5f : 0.5f) * spread;
    // The inner max keeps the upper bound at 0 or more for a screen of size 0, as std::clamp needs
    // its bounds in order.
    auto clampTo = [](float v, int size) { return std::clamp(v, 0.0f, static_cast<float>(std::max(size - 1, 0))); };
    return {clampTo(centre_.x + dx, width_), clampTo(centre_.y, height_)};
}

std::vector<PointerInput> PinchSynthesizer::Step() {
    std::vector<PointerInput> out;
    switch (phase_) {
        case Phase::Idle:
            break;
        case Phase::Down:
            for (int i = 0; i < 2; ++i) out.push_back({kFirstPointerId + i, PointerPhase::Down, FingerAt(i, spread_)});
            phase_ = Phase::Moving;
            break;
        case Phase::Moving:
            if (framesLeft_ > 0) {
                // Dividing what is left by the frames left lands on the target with the last move,
                // even if it changed midway: 240 to 330 takes six steps of 15.
                spread_ += (target_ - spread_) / static_cast<float>(framesLeft_);
                --framesLeft_;
                for (int i = 0; i < 2; ++i) out.push_back({kFirstPointerId + i, PointerPhase::Move, FingerAt(i, spread_)});
            } else {
                for (int i = 0; i < 2; ++i) out.push_back({kFirstPointerId + i, PointerPhase::Up, FingerAt(i, spread_)});
                phase_ = Phase::Idle;
            }
            break;
    }
    return out;
}

}  // namespace fi::desktop
