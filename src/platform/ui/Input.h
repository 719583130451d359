#pragma once
// Pointer input as the game sees it: the touch list of this frame, the primary pointer position and
// the screen size. Front ends and the headless runner feed raw pointer events in; the scene turns
// them into pointer-down / drag / pointer-up events for the UI and the map's input surface
// (PointerRouter).
#include <vector>

#include "platform/core/Math.h"

namespace fi {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

class Input {
public:
    // Raw events; they take effect in the input phase of the next frame.
    void PointerDown(int id, Vector2 pos) { queue_.push_back({id, PointerPhase::Down, pos}); }
    void PointerMove(int id, Vector2 pos) { queue_.push_back({id, PointerPhase::Move, pos}); }
    void PointerUp(int id, Vector2 pos) { queue_.push_back({id, PointerPhase::Up, pos}); }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order they went down; ended touches stay listed for the frame they ended in.
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The oldest pointer still listed, or the last position a pointer had.
    Vector2 mousePosition() const { return touches_.empty() ? lastPrimary_ : touches_.front().position; }
    bool IsDown(int id) const;

    int screenWidth = 1080;
    int screenHeight = 2340;
    // Pixels a notch, rounded corners or a home bar take from each edge of the screen; the screen
    // UI keeps what is anchored to an edge inside what they leave (UI::SafeArea).
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    Insets safeInsets;
    // Movement in pixels a pressed pointer makes before it counts as a drag.
    float dragThreshold = 10.0f;

private:
    friend class PointerRouter;
    Touch* Find(int id);
    std::vector<PointerInput> queue_;
    std::vector<PointerInput> processing_;
    std::vector<Touch> touches_;
    Vector2 lastPrimary_;
};

}  // namespace fi
