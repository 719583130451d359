#pragma once
// A player's finger for the bots: taps, drags and UI clicks, one gesture at a time, played as the
// pointer events a touch screen sends (down, one move a frame, up). Positions come from where the
// target shows through the main camera or on the screen UI, as a player would aim.
#include <string>

#include "platform/core/Math.h"

namespace fi {

class GameHost;
class GameObject;

class PlayerHands {
public:
    /// Queues a gesture; false (with `error`) when the target cannot be seen or a gesture is under way.
    bool Tap(GameHost& host, GameObject* target, std::string& error);
    bool Click(GameHost& host, GameObject* uiElement, std::string& error);
    bool Drag(GameHost& host, GameObject* from, GameObject* to, float seconds, std::string& error);
    /// A finger pressed at one screen point that slides to another and lifts (a pan, when it starts on
    /// open ground).
    bool Swipe(GameHost& host, Vector2 from, Vector2 to, float seconds, std::string& error);

    /// Plays this frame's pointer event of the gesture under way; call once before every frame.
    void OnFrame(GameHost& host);
    bool busy() const { return frames_ >= 0; }

private:
    bool Start(Vector2 from, Vector2 to, int moveFrames);
    Vector2 from_, to_;
    int moveFrames_ = 0;
    int done_ = -1;
    int frames_ = -1;  // -1 when idle
};

}  // namespace fi
