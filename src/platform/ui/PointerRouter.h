#pragma once
// Routes the frame's pointer events: each press goes to the topmost UI element under it (a button
// is clicked on release over it), otherwise to the active object carrying an InputSurface, whose
// behaviours get pointer-down, one drag per frame per moving pointer, and pointer-up.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Input.h"

namespace fi {

class GameObject;
class Scene;
struct PointerEventData;

class PointerRouter {
public:
    explicit PointerRouter(Scene& scene) : scene_(scene) {}
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // The input phase of a frame: the queued raw events update the touch list and are delivered.
    void RunInput();
    // After the frame: ended touches leave the list.
    void EndInputFrame();
    // Presses on destroyed objects keep going, delivered to nobody.
    void ForgetDestroyed();

private:
    struct PointerCapture {
        int id;
        GameObject* ui;       // the UI element pressed, or nullptr
        GameObject* surface;  // the input surface pressed, or nullptr
        Vector2 pressPosition;
        Vector2 lastPosition;
        Vector2 lastEventPosition;  // where the previous event of this pointer was delivered
        bool dragging;
        bool moved;           // moved during this frame
    };

    void DispatchPointer(PointerCapture& cap, PointerPhase phase, Vector2 pos);
    void SendToSurface(GameObject* surface, PointerPhase phase, const PointerEventData& ev);
    GameObject* FindSurface() const;

    Scene& scene_;
    Input input_;
    std::vector<PointerCapture> captures_;
};

}  // namespace fi
