#pragma once
// The part of the scene loader that fills components: checks each field of a "components" block
// against the class's reflected description and sets it. References (paths to objects, click
// bindings) wait until every object exists and are then resolved in one pass.
#include <string>
#include <vector>

#include "platform/scenefile/Reflection.h"
#include "platform/scenefile/SceneLoadContext.h"

namespace fi {

class SceneFieldReader {
public:
    explicit SceneFieldReader(SceneLoadContext& context) : ctx_(context) {}

    /// Applies a "components" block to `obj`: adds each class not there yet, then sets the fields
    /// written. `unitRoot` is what "./" paths start from (nullptr outside templates and instances).
    void ApplyComponents(const SceneJson& block, const std::string& pointer, GameObject* obj, GameObject* unitRoot);

    /// Resolves every reference recorded so far; fails on the first that names nothing or an object
    /// without what the field needs.
    void ResolveReferences();

private:
    struct PendingReference {
        Component* component;
        const FieldInfo* field;
        size_t index;
        std::string path;
        GameObject* unitRoot;
        std::string pointer;
    };
    struct PendingCall {
        Component* component;
        const FieldInfo* field;
        size_t index;
        std::string target;
        std::string argPath;  // for operations that take an object
        GameObject* unitRoot;
        std::string pointer;
    };

    void SetField(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer);
    void SetElement(Component& c, const FieldInfo& f, size_t index, const SceneJson& value, const std::string& pointer);
    void SetCalls(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer);
    void SetJson(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer);
    void ResolveReference(const PendingReference& r);
    void ResolveCall(const PendingCall& call);
    [[noreturn]] void FailField(const std::string& pointer, const Component& c, const FieldInfo& f,
                                const std::string& what) const;

    SceneLoadContext& ctx_;
    GameObject* unitRoot_ = nullptr;  // of the block being applied
    std::vector<PendingReference> references_;
    std::vector<PendingCall> calls_;
};

}  // namespace fi
