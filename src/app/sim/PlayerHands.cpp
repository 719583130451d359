/*
 * Turns one request into pointer events spread over frames. Tap, Click, Drag and Swipe work out
 * screen points and pass them to Start; OnFrame then sends one event a frame until the finger
 * lifts. The points are fixed at the start, so a gesture doesn't follow a target that moves.
 */
#include "PlayerHands.h"

#include <algorithm>
#include <cmath>

#include "platform/host/GameHost.h"
#include "platform/ui/Input.h"
#include "platform/host/SimTouchPoints.h"

namespace fi {

bool PlayerHands::Start(Vector2 from, Vector2 to, int moveFrames) {
    from_ = from;
    to_ = to;
    moveFrames_ = moveFrames;
    done_ = -1;
    // One frame for the press and one for the lift around the moves: 30 moves take 32 frames, a
    // tap takes 2. busy() reads only the sign.
    frames_ = moveFrames + 2;
    return true;
}

bool PlayerHands::Tap(GameHost& host, GameObject* target, std::string& error) {
    if (busy()) return (error = "a gesture is under way", false);
    Vector2 p;
    if (!target || !SimTouchPoints::WorldTouch(host.scene(), target, p, error)) return false;
    return Start(p, p, 0);
}

bool PlayerHands::Click(GameHost& host, GameObject* uiElement, std::string& error) {
    if (busy()) return (error = "a gesture is under way", false);
    Vector2 p;
    if (!uiElement || !SimTouchPoints::UIPress(host.scene(), uiElement, p, error)) return false;
    return Start(p, p, 0);
}

bool PlayerHands::Drag(GameHost& host, GameObject* from, GameObject* to, float seconds, std::string& error) {
    if (busy()) return (error = "a gesture is under way", false);
    Vector2 a, b;
    if (!from || !to || !SimTouchPoints::WorldTouch(host.scene(), from, a, error) ||
        !SimTouchPoints::WorldTouch(host.scene(), to, b, error))
        return false;
    // Half a second at 60 frames a second gives 30 moves; even zero seconds gives one, so the
    // finger reaches its end point before lifting.
    return Start(a, b, std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(host.fps())))));
}

bool PlayerHands::Swipe(GameHost& host, Vector2 from, Vector2 to, float seconds, std::string& error) {
    if (busy()) return (error = "a gesture is under way", false);
    return Start(from, to, std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(host.fps())))));
}

void PlayerHands::OnFrame(GameHost& host) {
    if (!busy()) return;
    Input& input = host.scene().input();
    ++done_;
    if (done_ == 0) {
        input.PointerDown(0, from_);
    } else if (done_ <= moveFrames_) {
        const float t = static_cast<float>(done_) / static_cast<float>(moveFrames_);
        input.PointerMove(0, from_ + (to_ - from_) * t);
    } else {
        input.PointerUp(0, to_);
        frames_ = -1;
        done_ = -1;
    }
}

}  // namespace fi
