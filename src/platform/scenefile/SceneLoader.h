#pragma once
// Reads a scene file into a Scene: objects, templates, blueprints (templates the file alone
// instances), instances of either, rows and grids of markers, component fields, references by path
// and the settings block. Everything is checked
// against the reflected classes; the first problem stops the load with one message naming the file,
// the line, the object path and the field, and what was expected. content/README.md describes the
// format.
#include <string>

#include <nlohmann/json.hpp>

namespace fi {

class Scene;

struct SceneLoadResult {
    bool ok = false;
    /// "FILE:LINE: object "PATH", Class.field: what is wrong" when !ok.
    std::string error;
    /// The file's "settings" block as written (an empty object when it has none); the scene's own
    /// timing settings in it are applied already.
    nlohmann::json settings = nlohmann::json::object();
};

/// Loads scene text into `scene`, which should be fresh; `fileName` is only used in messages.
/// Classes are looked up in the TypeRegistry, so register them first. On failure the scene holds a
/// partial load and should be thrown away.
SceneLoadResult LoadSceneFromString(Scene& scene, const std::string& text, const std::string& fileName);

/// Reads the file and loads it as above.
SceneLoadResult LoadSceneFile(Scene& scene, const std::string& path);

}  // namespace fi
