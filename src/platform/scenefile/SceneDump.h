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

/// Every running object in hierarchy order.
nlohmann::ordered_json Objects(const Scene& scene);
/// Every template (paths "@Name…"), in the same form.
nlohmann::ordered_json Templates(const Scene& scene);
/// Every key of the store: {"key": {"type": "int", "value": 3}, …}, sorted by key.
nlohmann::ordered_json Store(const PreferencesStore& store);

/// A float as the double whose shortest text is the float's shortest text (0.1f prints "0.1").
double Number(float value);

}  // namespace SceneDump
}  // namespace fi
