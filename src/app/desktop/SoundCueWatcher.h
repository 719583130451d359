#pragma once
// Notices the game's sound moments from what the scene shows, for as long as the game code does not
// announce them itself through SoundCues: a tap when a lone touch ends where it began (for touches
// the desktop did not feed itself, such as a script's), a new route when the route endpoints'
// partner counts rise,
// a sale when the money rises by more than a step of income, a purchase when the money falls.
// Routes restored at start-up are not new: the first observation only takes the baseline.
#include <array>
#include <map>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/world/SoundCue.h"

namespace fi {
class Scene;
}

namespace fi::desktop {

// The figures of the scene the watcher follows.
struct SceneFigures {
    bool hasRoutes = false;
    int routeLinks = 0;  // sum of every route endpoint's partner count
    bool hasMoney = false;
    float money = 0;
    float income = 0;
};

// Reads them through the reflected fields, by the game's own names, without depending on its classes.
SceneFigures ReadSceneFigures(const Scene& scene);

class SoundCueWatcher {
public:
    // The cues worth a sound since the last observation.
    std::vector<SoundCue> Observe(const SceneFigures& now);
    // The touch list after a frame; true when a tap ended since the last one.
    bool ObserveTouches(const std::vector<Touch>& touches, float dragThreshold);
    // The game announced this cue itself: from now on it is left to the game.
    void AnnouncedByGame(SoundCue cue) { byGame_[static_cast<size_t>(cue)] = true; }
    bool LeftToGame(SoundCue cue) const { return byGame_[static_cast<size_t>(cue)]; }

private:
    struct TouchTrack {
        Vector2 start;
        float furthest = 0;
        bool withOthers = false;  // part of a pinch or another many-finger gesture
    };
    std::map<int, TouchTrack> touches_;
    bool started_ = false;
    SceneFigures last_;
    std::array<bool, kSoundCueCount> byGame_{};
};

}  // namespace fi::desktop
