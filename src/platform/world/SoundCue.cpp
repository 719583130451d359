/*
 * Hands an announced cue to the single listener shared by the whole program, or drops it when none
 * is set.
 */
#include "platform/world/SoundCue.h"

#include <utility>

namespace fi {

namespace {
SoundCues::Listener& CurrentListener() {
    static SoundCues::Listener listener;
    return listener;
}
}  // namespace

void SoundCues::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

void SoundCues::Play(SoundCue cue) {
    if (auto& l = CurrentListener()) l(cue);
}

}  // namespace fi
