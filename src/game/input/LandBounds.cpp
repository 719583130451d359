/*
 * Stretches the camera's pan limits over one piece of land as its behaviour starts, and again
 * whenever Widen is called.
 */
#include "game/input/LandBounds.h"

#include <algorithm>

#include "game/input/PlayerController.h"
#include "platform/core/Log.h"

FI_DEFINE_TYPE(LandBounds)

void LandBounds::Reflect(fi::TypeBuilder<LandBounds>& t) {
    t.field("PC", &LandBounds::PC)
        .field("X_Min", &LandBounds::X_Min)
        .field("X_Max", &LandBounds::X_Max)
        .field("Z_Min", &LandBounds::Z_Min)
        .field("Z_Max", &LandBounds::Z_Max)
        .op("Widen", &LandBounds::Widen);
}

void LandBounds::Start() { Widen(); }

void LandBounds::Widen() {
    if (!PC) {
        fi::Log::Warning("LandBounds on '" + gameObject()->name + "': no player input to widen the camera's bounds of");
        return;
    }
    // Each side moves outwards or stays: against an X maximum of 100, a land asking for 150 gives
    // 150 and one asking for 80 leaves 100.
    PC->X_Ogranichenie_Min = std::min(PC->X_Ogranichenie_Min, X_Min);
    PC->X_Ogranichenie_Max = std::max(PC->X_Ogranichenie_Max, X_Max);
    PC->Z_Ogranichenie_Min = std::min(PC->Z_Ogranichenie_Min, Z_Min);
    PC->Z_Ogranichenie_Max = std::max(PC->Z_Ogranichenie_Max, Z_Max);
}
