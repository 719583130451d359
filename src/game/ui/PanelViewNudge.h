#pragma once
// Keeps a building in sight while a screen panel covers the bottom of the map: moves the camera
// back along the map so the building stands just above the panel, and puts it back afterwards.
#include "platform/core/Engine.h"

class PanelViewNudge {
public:
    /// Moves `camera` so that `building`'s front (`frontDepth` world units toward the viewer from
    /// its root) shows above `panel` with a margin; nothing when it already does.
    void RaiseAbove(fi::Camera* camera, const fi::Transform* building, const fi::GameObject* panel, float frontDepth);
    /// Returns the camera to where it was before the last raise.
    void Undo();
    float applied() const { return applied_; }

private:
    fi::Camera* camera_ = nullptr;
    float applied_ = 0;  // world units the camera moved along z
};
