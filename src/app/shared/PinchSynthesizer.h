#pragma once
// Turns a mouse wheel turn or a trackpad pinch into what a phone player does: two fingers that go
// down around the cursor, move apart (zoom in) or together (zoom out) over a few frames, and lift.
// The game then applies its own pinch rules, bounds and blocks to them.
#include <vector>

#include "platform/ui/Input.h"

namespace fi::desktop {

class PinchSynthesizer {
public:
    static constexpr int kFirstPointerId = 2000;
    static constexpr int kFramesPerGesture = 6;
    static constexpr float kStartSpread = 240.0f;    // pixels between the fingers when they go down
    static constexpr float kSpreadPerNotch = 90.0f;  // pixels of spread change per wheel notch

    // Adds `notches` (positive: zoom in) to the gesture around `centre`, starting one if none runs.
    void Add(float notches, Vector2 centre, int screenWidth, int screenHeight);
    bool active() const { return phase_ != Phase::Idle; }
    // The pointer events of this frame, in order.
    std::vector<PointerInput> Step();

private:
    enum class Phase { Idle, Down, Moving };
    Vector2 FingerAt(int index, float spread) const;

    Phase phase_ = Phase::Idle;
    Vector2 centre_;
    int width_ = 0, height_ = 0;
    float spread_ = kStartSpread;
    float target_ = kStartSpread;
    int framesLeft_ = 0;
};

}  // namespace fi::desktop
