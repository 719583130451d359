#pragma once
// A piece of land that is bought whole: the first time it is shown (bought now, or restored at start)
// the camera's pan bounds grow to take it in. Bounds only ever grow, so the order in which lands are
// bought or restored does not matter.
#include "platform/core/Engine.h"

class PlayerController;

class LandBounds : public fi::Behaviour {
    FI_TYPE(LandBounds)
public:
    PlayerController* PC = nullptr;
    // The camera positions this land needs the pan to reach, as the pan bounds themselves are given.
    float X_Min = 0;
    float X_Max = 0;
    float Z_Min = 0;
    float Z_Max = 0;

    void Start() override;
    /// Widens the pan bounds of `PC` to hold this land's bounds; never narrows them.
    void Widen();
};
