#pragma once
// Key-framed animation with boolean parameters. The scene file gives the clips:
//
//   "clips": [{"name": "Show", "when": {"Active": true}, "length": 0.5, "loop": false,
//              "tracks": [{"path": "Panel", "property": "localPosition", "keys": [[0, 0,-500,0], [0.5, 0,0,0]]}],
//              "events": [{"time": 0.5, "op": "AnimatorDisabled"}]}]
//
// The animator plays the first clip whose "when" conditions all hold; a clip without "when" is the
// default, played when no conditional clip holds. A change of clip restarts it from 0, and so does
// the animator coming back after a frame without it (its object reactivated, or it was switched on
// again). Events call
// an operation by name on a component of the animator's own object (at time 0: on the clip's first
// step). Track properties: "localPosition", "position", "localEulerAngles",
// "localScale", "active" (one value, 0 or 1) and "orthographicSize" (a camera on the target).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/world/AnimationClip.h"

namespace fi {

class Animator : public TickingComponent {
    FI_TYPE(Animator)
public:
    bool enabled = true;
    std::vector<std::string> boolParameters;  // declared parameter names, all false at first

    // The clips as the scene file gives them; they are read into playable form at the next tick.
    const nlohmann::json& clips() const { return clips_; }
    void SetClips(nlohmann::json clips);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetEnabled(bool on) { enabled = on; }
    // The clip playing now ("" when none) and how far into it.
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }
    void Tick(float dt) override;

    // An empty string when `clips` is well formed, otherwise what is wrong with it.
    static std::string Validate(const nlohmann::json& clips);

private:
    const AnimationClip* ChooseClip() const;
    void ReadClips();
    void Apply(const AnimationClip& clip, float t);
    // Calls the events of `clip` that its time passed going from `before` to `after`.
    void FireCrossedEvents(const AnimationClip& clip, float before, float after, bool firstStep);
    // Finds the targets of `clip`'s tracks by their paths, kept until the clip or the hierarchy changes.
    void ResolveTargets(const AnimationClip& clip);
    bool TargetsStale(const AnimationClip& clip) const;
    nlohmann::json clips_ = nlohmann::json::array();
    std::vector<AnimationClip> playable_;  // clips_ read out; stale while clipsChanged_
    bool clipsChanged_ = true;
    const AnimationClip* targetsClip_ = nullptr;  // whose tracks targets_ holds; null when none
    uint64_t targetsVersion_ = 0;                 // the scene's hierarchy version they were found at
    std::vector<Transform*> targets_;             // one per track of targetsClip_, null when not found
    std::vector<std::string> trueParameters_;
    std::string current_;
    float time_ = 0;
    bool stepped_ = false;  // the current clip has advanced at least once
    bool ended_ = false;    // the current (non-looping) clip reached its end
    int64_t lastTickFrame_ = -2;  // a gap means the animator was off: its clip starts over
    std::vector<std::pair<std::string, std::string>> dueEvents_;  // class and operation, kept for reuse
};

}  // namespace fi
