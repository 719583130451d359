/*
 * Maps each sound cue to a fixed text name held in static storage, so callers must not free it.
 */
#include "platform/services/SoundService.h"

namespace fi {

const char* SoundCueName(SoundCue cue) {
    switch (cue) {
        case SoundCue::Tap: return "Tap";
        case SoundCue::NewRoute: return "NewRoute";
        case SoundCue::Sale: return "Sale";
        case SoundCue::Purchase: return "Purchase";
        case SoundCue::LevelUp: return "LevelUp";
        case SoundCue::Upgrade: return "Upgrade";
        case SoundCue::TutorialStep: return "TutorialStep";
    }
    // Reached only by a value outside the enumerators, such as 7.
    return "?";
}

}  // namespace fi
