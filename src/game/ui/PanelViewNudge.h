#pragma once
// Keeps a building in sight while a screen panel covers the bottom of the map (or its right side on a
// wide screen): moves the camera so the building stands just above (or left of) the panel, and puts
// it back afterwards.
#include "platform/core/Engine.h"

class PanelViewNudge {
public:
    /// Moves `camera` so that `building`'s front (`frontDepth` world units toward the viewer from
    /// its root) shows above `panel` with a margin; nothing when it already does. A panel at the
    /// right side of a wide screen moves the building to its left instead.
    void RaiseAbove(fi::Camera* camera, const fi::Transform* building, const fi::GameObject* panel, float frontDepth);
    /// Returns the camera to where it was before the last raise.
    void Undo();

private:
    // `position` moved `units` the way that carries the building away from the panel.
    fi::Vector3 Moved(fi::Vector3 position, float units) const;

    fi::Camera* camera_ = nullptr;
    bool alongX_ = false;  // beside a side panel: the camera moved toward +x, else toward -z
    float applied_ = 0;    // world units the camera moved
};
