#include "platform/scenefile/Reflection.h"

#include "platform/world/Animator.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/world/Render.h"
#include "platform/ui/UI.h"

namespace fi {

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "a boolean";
        case FieldKind::Int: return "a whole number";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a text";
        case FieldKind::Vector2: return "a 2D vector [x, y]";
        case FieldKind::Vector3: return "a 3D vector [x, y, z]";
        case FieldKind::Color: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Object: return "an object path";
        case FieldKind::Transform: return "an object path";
        case FieldKind::Component: return "an object path";
        case FieldKind::Calls: return "a list of calls";
        case FieldKind::Json: return "a JSON value";
    }
    return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}
const RoutineInfo* TypeInfo::FindRoutine(std::string_view n) const {
    for (auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}
int detail::NextTypeIndex() {
    static int next = 0;
    return next++;
}

void TypeRegistry::Add(const TypeInfo* t) { types_[t->name] = t; }
const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

void RegisterEngineTypes() {
    TypeOf<SphereCollider>();
    TypeOf<BoxCollider>();
    TypeOf<PlaneCollider>();
    TypeOf<Camera>();
    TypeOf<Canvas>();
    TypeOf<UIRect>();
    TypeOf<LandscapeLayout>();
    TypeOf<Image>();
    TypeOf<Text>();
    TypeOf<Button>();
    TypeOf<InputSurface>();
    TypeOf<MeshRenderer>();
    TypeOf<LineRenderer>();
    TypeOf<TextMesh>();
    TypeOf<ParticleSystem>();
    TypeOf<Animator>();
}

}  // namespace fi
