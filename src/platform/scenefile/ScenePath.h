#pragma once
// Object paths, as the scene file, the headless runner's scripts and state dumps write them:
// the names from the root down joined by "/", with "[i]" after a name that several siblings share
// (i counts among the siblings of that name, from 0). Templates are written "@Name/child/…".
//   "Map/Factory_1/Head"   "Map/Marker[2]"   "@Ship_Red"
// Relative paths start with "./" (or are ".") and are taken from a given root object; in them ".."
// steps up to the parent ("./../Base").
#include <string>
#include <string_view>

namespace fi {

class GameObject;
class Scene;

namespace ScenePath {

/// The path of `obj` ("@Name…" for a template and what is under it).
std::string Of(const GameObject* obj);

struct Lookup {
    GameObject* object = nullptr;
    std::string error;  ///< why nothing was found: the missing or ambiguous step
};

/// Finds the object a path names. Relative paths need `relativeRoot`; a name shared by several
/// siblings must carry its index. A path that is found costs no heap allocation.
Lookup Find(const Scene& scene, std::string_view path, GameObject* relativeRoot = nullptr);

bool IsRelative(std::string_view path);

/// Why `name` cannot be an object name ("" when it can): names must not hold "/" or end in "[digits]",
/// or their paths would be ambiguous.
std::string CheckName(const std::string& name);

}  // namespace ScenePath
}  // namespace fi
