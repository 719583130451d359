#pragma once
// Marks a part of the map or the screen that shows one kind of goods by its colour. Its meshes and
// images in that kind's colour follow the palette the player chose: the usual one, or the strong one
// of the colour-blind setting.
#include <string>

#include "platform/core/Engine.h"

class GoodsMark : public fi::Behaviour {
    FI_TYPE(GoodsMark)
public:
    std::string Kind;  // "Red", "Green", "Blue", "Yellow" or "Biruza"

    void Start() override;
    /// Recolours the marked parts for the palette: strong when `colorBlind`.
    void Paint(bool colorBlind);
    /// Repaints every mark in the scene, active or not.
    static void PaintAll(fi::Scene& scene, bool colorBlind);
    /// The setting as the store holds it.
    static bool ColorBlindChosen();
};
