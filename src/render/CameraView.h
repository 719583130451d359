#pragma once
// The view and projection of the scene's orthographic camera for a target of a given pixel size.
// It is the exact inverse of Camera::ScreenPointToRay: a world point on the ray through pixel (x, y)
// lands on pixel (x, y), so a tap hits what the player sees there.
#include "platform/core/Math.h"
#include "render/Mat4.h"

namespace fi {
class Camera;
}

namespace fi::render {

struct CameraView {
    Vector3 position;
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
    float halfHeight = 5;  // orthographicSize
    float aspect = 1;
    float nearClip = 0.3f;
    float farClip = 2000;
    int width = 1;
    int height = 1;
    Mat4 viewProjection;

    static CameraView FromCamera(const Camera& camera, int width, int height);
    // A view with no camera: one world unit per pixel row of a 10-unit-tall view at the origin.
    static CameraView Fallback(int width, int height);

    // Pixels (origin bottom left) of a world point, and its distance in front of the camera in z.
    Vector3 WorldToPixels(Vector3 world) const;

private:
    void Build();
};

}  // namespace fi::render
