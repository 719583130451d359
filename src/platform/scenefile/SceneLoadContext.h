#pragma once
// What the parts of the scene loader share while one file loads: the file name and line index for
// messages, the scene being filled, and where each object was written.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scenefile/JsonSourceMap.h"

namespace fi {

class GameObject;
class Scene;

/// The loader reads the file with its key order kept: components are added in the order written.
using SceneJson = nlohmann::ordered_json;

/// Thrown inside the loader only; LoadSceneFromString turns it into a failed result.
/// The message is kept whole as a string: a name with a NUL byte in it must not cut it short.
struct SceneLoadError : std::runtime_error {
    explicit SceneLoadError(std::string text) : std::runtime_error(text), message(std::move(text)) {}
    std::string message;
};

class SceneLoadContext {
public:
    SceneLoadContext(Scene& scene, std::string fileName) : scene_(scene), fileName_(std::move(fileName)) {}

    Scene& scene() { return scene_; }
    JsonSourceMap& sourceMap() { return sourceMap_; }
    const std::string& fileName() const { return fileName_; }

    /// Blueprints are not kept in the scene; their names let a reference to one say so.
    void NoteBlueprint(const std::string& name) { blueprints_.push_back(name); }
    /// For a dangling "@Name…" reference: why it names nothing when Name is a blueprint, or "".
    std::string BlueprintHint(const std::string& path) const;

    /// Remembers where `obj` was written, for messages about it that come later; noted again (an
    /// instance built from its blueprint), the later place counts.
    void NoteObject(const GameObject* obj, const std::string& pointer) { objectPointers_.emplace_back(obj, pointer); }
    std::string PointerOf(const GameObject* obj) const;

    /// Stops the load: "FILE:LINE: object "PATH", WHERE: WHAT". `obj` and `where` may be empty.
    [[noreturn]] void Fail(const std::string& pointer, const GameObject* obj, const std::string& where,
                           const std::string& what) const;

    /// A short quotation of a JSON value for messages: "abc", 1.5, a list, an object.
    static std::string Describe(const SceneJson& value);
    /// " (did you mean "X"?)" for the candidate nearest to `name`, or "".
    static std::string Suggest(const std::string& name, const std::vector<std::string>& candidates);
    /// Fails on any key of `object` outside `allowed` ("comment" is always allowed).
    void CheckKeys(const SceneJson& object, const std::string& pointer, const GameObject* obj, const std::string& where,
                   const std::vector<std::string>& allowed) const;

private:
    Scene& scene_;
    std::string fileName_;
    JsonSourceMap sourceMap_;
    // In the order noted. Looked up only for a message, so a list, which costs a load far less than
    // an index of every object would.
    std::vector<std::pair<const GameObject*, std::string>> objectPointers_;
    std::vector<std::string> blueprints_;
};

}  // namespace fi
