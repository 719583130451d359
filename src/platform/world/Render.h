#pragma once
// What the renderer draws in the world: simple meshes, lines, 3D text labels and particle effects.
// Data only; front ends draw them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace fi {

// A unit shape scaled by its object's transform: "box", "cylinder", "sphere", "plane", "cone", "hexagon",
// "diamond", or one of the faceted low-poly shapes ("roof", "hexprism", "octprism", "pine", "crown",
// "rock", "water", "octplate").
// A solid shape standing near the ground casts a soft contact shadow unless `castShadows` is off.
class MeshRenderer : public Component {
    FI_TYPE(MeshRenderer)
public:
    std::string shape = "box";
    Color color;
    bool castShadows = true;
    bool enabled = true;
};

// A line lying flat on the map. `style` "" draws a plain band of `color`; "road" draws a road of
// `width`: asphalt between edges of `color`, with a dashed centre line.
class LineRenderer : public Component {
    FI_TYPE(LineRenderer)
public:
    std::vector<Vector3> positions;
    float width = 2;
    Color color{1, 1, 1, 1};
    std::string style;
    bool useWorldSpace = true;
    bool enabled = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // Out-of-range indices are ignored, as the engine this mirrors reports and skips them.
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return (i >= 0 && i < positionCount()) ? positions[static_cast<size_t>(i)] : Vector3{};
    }
};

// A text label in the world that faces the camera.
class TextMesh : public Component {
    FI_TYPE(TextMesh)
public:
    std::string text;
    float characterSize = 1;
    float fontSize = 40;
    Color color{1, 1, 1, 1};
};

// A particle effect. `style` "" is a burst of dots flying out; "smoke" a plume of puffs that rise,
// drift, swell and fade, one starting every `duration` / 8 seconds while it plays.
class ParticleSystem : public TickingComponent {
    FI_TYPE(ParticleSystem)
public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1;
    Color color{1, 0.9f, 0.3f, 1};
    float startSize = 3;
    std::string style;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float playTime() const { return time_; }
    void Tick(float dt) override;
    // Once it has had its first tick (playing on awake or not) and is not playing, it waits for Play().
    bool CanSleep() const override { return true; }
    bool Idle() const override { return autoPlayed_ && !playing_; }

private:
    bool playing_ = false;
    bool autoPlayed_ = false;
    float time_ = 0;
};

}  // namespace fi
