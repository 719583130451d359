#pragma once
// Small behaviours for scene-file, dump and runner tests: one field of every kind the scene file
// can set, operations of every argument kind, and a probe that writes the preferences store.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace fi::testing {

class SceneProbe : public Behaviour {
    FI_TYPE(SceneProbe)
public:
    bool Flag = false;
    int32_t Count = 0;
    float Speed = 0;
    std::string Label;
    Vector2 Size;
    Vector3 Offset;
    Color Tint;
    GameObject* Target = nullptr;
    Transform* Anchor = nullptr;
    SceneProbe* Partner = nullptr;
    Camera* View = nullptr;
    std::vector<int32_t> Levels;
    std::vector<GameObject*> Markers;

    void Poke() { ++pokes_; }
    void SetCount(int32_t n) { Count = n; }
    void SetSpeed(float s) { Speed = s; }
    void Say(const std::string& s) { Label = s; }
    void Pick(GameObject* o) { Target = o; }

private:
    int32_t pokes_ = 0;
};

// Counts its frames into the preferences store key "Frames" (written every frame, never saved by
// itself) and records each pause or resume under "Pauses".
class StoreProbe : public Behaviour {
    FI_TYPE(StoreProbe)
public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
};

// On an object with an InputSurface: records every pointer event it gets and what a ray from the
// main camera through the event's position hits.
class PointerProbe : public Behaviour {
    FI_TYPE(PointerProbe)
public:
    struct Event {
        char phase;  // 'd'own, 'm'ove (drag), 'u'p
        int pointer;
        Vector2 position;
        std::string hit;  // name of the object hit, or ""
    };
    std::vector<Event> events;
    void OnPointerDown(const PointerEventData& e) override { Record('d', e); }
    void OnDrag(const PointerEventData& e) override { Record('m', e); }
    void OnPointerUp(const PointerEventData& e) override { Record('u', e); }

private:
    void Record(char phase, const PointerEventData& e);
};

/// Registers the engine's classes and these probes.
void RegisterProbeTypes();

}  // namespace fi::testing
