#pragma once
// An orthographic camera looking along its object's +z.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fi {

class Camera : public Component {
    FI_TYPE(Camera)
public:
    float orthographicSize = 5;  // half the visible height, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000;
    Color backgroundColor{0.35f, 0.62f, 0.85f, 1};

    // A ray from the near plane through a screen point (pixels, origin bottom left), along the view.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ScreenPointToRay(Vector2 p) const { return ScreenPointToRay(Vector3{p.x, p.y, 0}); }
    // Screen pixels of a world point; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float aspect() const;
    static Camera* main();
};

}  // namespace fi
