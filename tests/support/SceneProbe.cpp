/*
 * Ties the probe behaviours to the engine's type registration and fills in what they record.
 * SceneProbe publishes its members and operations by name through Reflect; the other two publish
 * nothing and leave their traces in the preferences store or in a list of events.
 * RegisterProbeTypes brings in the engine's types and then the three probes.
 */
#include "support/SceneProbe.h"

#include "platform/store/PreferencesStore.h"

namespace fi::testing {

FI_DEFINE_TYPE(SceneProbe)
void SceneProbe::Reflect(TypeBuilder<SceneProbe>& t) {
    t.field("Flag", &SceneProbe::Flag)
        .field("Count", &SceneProbe::Count)
        .field("Speed", &SceneProbe::Speed)
        .field("Label", &SceneProbe::Label)
        .field("Size", &SceneProbe::Size)
        .field("Offset", &SceneProbe::Offset)
        .field("Tint", &SceneProbe::Tint)
        .field("Target", &SceneProbe::Target)
        .field("Anchor", &SceneProbe::Anchor)
        .field("Partner", &SceneProbe::Partner)
        .field("View", &SceneProbe::View)
        .field("Levels", &SceneProbe::Levels)
        .field("Markers", &SceneProbe::Markers)
        .state("pokes", &SceneProbe::pokes_)
        .op("Poke", &SceneProbe::Poke)
        .op("SetCount", &SceneProbe::SetCount)
        .op("SetSpeed", &SceneProbe::SetSpeed)
        .op("Say", &SceneProbe::Say)
        .op("Pick", &SceneProbe::Pick);
}

FI_DEFINE_TYPE(StoreProbe)
void StoreProbe::Reflect(TypeBuilder<StoreProbe>&) {}

void StoreProbe::Update() { PlayerPrefs().SetInt("Frames", PlayerPrefs().GetInt("Frames") + 1); }

void StoreProbe::OnApplicationPause(bool paused) {
    // Pausing and then resuming adds 2 to "Pauses" and leaves "LastPause" at 0.
    PlayerPrefs().SetInt("Pauses", PlayerPrefs().GetInt("Pauses") + 1);
    PlayerPrefs().SetInt("LastPause", paused ? 1 : 0);
}

FI_DEFINE_TYPE(PointerProbe)
void PointerProbe::Reflect(TypeBuilder<PointerProbe>&) {}

void PointerProbe::Record(char phase, const PointerEventData& e) {
    std::string hit;
    RaycastHit h;
    // With no main camera or no object under the ray, hit stays empty and the event is still
    // recorded.
    if (Camera* cam = Camera::main(); cam && Physics::Raycast(cam->ScreenPointToRay(e.position), h))
        hit = h.gameObject()->name;
    events.push_back({phase, e.pointerId, e.position, hit});
}

void RegisterProbeTypes() {
    RegisterEngineTypes();
    TypeOf<SceneProbe>();
    TypeOf<StoreProbe>();
    TypeOf<PointerProbe>();
}

}  // namespace fi::testing
