#pragma once
// The state of a scene as JSON, for tests and the headless runner: every object with its path,
// flags, world placement and the reflected fields and state of each component. Keys keep a fixed
// order and floats print in their shortest exact form, so equal states give byte-identical text.
#include <nlohmann/json.hpp>

namespace fi {

class GameObject;
class PreferencesStore;
class Scene;

namespace SceneDump {

/// How much of each object a dump holds.
enum class Detail {
    /// Every object with its placement and the fields of each component.
    Full,
    /// The same, except that an object made of looks alone (no component but MeshRenderers, or none)
    /// is given by its path, name, tag and flags only: a quick read for someone following the game's
    /// state while it plays, as the browser tests do. A late game's map holds thousands of such pieces.
    Brief,
};

/// Every running object in hierarchy order.
nlohmann::ordered_json Objects(const Scene& scene, Detail detail = Detail::Full);
/// Every template (paths "@Name…"), in the same form.
nlohmann::ordered_json Templates(const Scene& scene);
/// Every key of the store: {"key": {"type": "int", "value": 3}, …}, sorted by key.
nlohmann::ordered_json Store(const PreferencesStore& store);

/// A float as the double whose shortest text is the float's shortest text (0.1f prints "0.1").
double Number(float value);

}  // namespace SceneDump
}  // namespace fi
