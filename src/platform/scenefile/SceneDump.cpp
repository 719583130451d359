/*
 * Turns a scene's running objects, its templates or a preferences store into ordered JSON. Objects
 * and Templates first record what is alive in LiveObjects, then build one entry per object: Object
 * gathers the components, Component goes through the reflected fields, and Value converts a single
 * field value. The record of live objects is handed down all the way, because a field may hold a
 * pointer that can be compared but not read. Store stands apart and needs no scene.
 */
#include "platform/scenefile/SceneDump.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/store/PreferencesStore.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/ui/UI.h"
#include "platform/world/Render.h"

namespace fi::SceneDump {

using Json = nlohmann::ordered_json;

// Prints the float in the fewest digits that read back to the same float, then reads those digits
// as a double. Widened directly, 0.1f would print as 0.10000000149011612; by way of the text "0.1"
// it becomes the double 0.1.
double Number(float value) {
    // NaN and the infinities skip the trip through text; nlohmann::json writes them as null when
    // the dump is printed.
    if (!std::isfinite(value)) return static_cast<double>(value);
    if (value == 0) return 0.0;  // -0 and 0 are the same state
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double out = 0;
    std::from_chars(buf, end, out);
    return out;
}

namespace {

// Game code may hold a pointer to an object destroyed since; such a pointer is dumped as a marker
// and never followed.
struct LiveObjects {
    std::unordered_set<const GameObject*> objects;
    std::unordered_set<const Component*> components;
    std::unordered_set<const Transform*> transforms;

    // Holds only for the moment it is built: an object created or destroyed afterwards makes it
    // stale, so each dump builds its own. Lookups compare addresses and never read through the
    // pointer asked about.
    explicit LiveObjects(const Scene& scene) {
        auto add = [this](GameObject* o) {
            objects.insert(o);
            transforms.insert(o->transform());
            for (auto& c : o->components()) components.insert(c.get());
        };
        scene.ForEachObject(add);
        // Templates are included because a field may point at one or at a child of one, which
        // would otherwise be dumped as destroyed. The walk is a std::function so that it can call
        // itself.
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            add(o);
            for (Transform* c : o->transform()->children()) walk(c->gameObject());
        };
        for (GameObject* t : scene.templates()) walk(t);
    }
};

const char* kDestroyed = "(destroyed)";

Json Vec(Vector3 v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }

// An unset reference gives JSON null and a destroyed object the marker, so the two can be told
// apart. Both checks must come before the path is built from the object.
Json ObjectRef(const GameObject* o, const LiveObjects& live) {
    if (!o) return nullptr;
    if (!live.objects.count(o)) return kDestroyed;
    return ScenePath::Of(o);
}

Json Value(const FieldValue& v, const LiveObjects& live) {
    struct Visitor {
        const LiveObjects& live;
        Json operator()(bool b) const { return b; }
        Json operator()(int32_t i) const { return i; }
        Json operator()(float f) const { return Number(f); }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(Vector2 p) const { return Json::array({Number(p.x), Number(p.y)}); }
        Json operator()(Vector3 p) const { return Vec(p); }
        Json operator()(Color c) const { return Json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)}); }
        Json operator()(GameObject* o) const { return ObjectRef(o, live); }
        Json operator()(Transform* t) const {
            if (!t) return nullptr;
            if (!live.transforms.count(t)) return kDestroyed;
            return ScenePath::Of(t->gameObject());
        }
        // Only the path of the owning object is written, so the text does not tell which of its
        // components is meant.
        Json operator()(Component* c) const {
            if (!c) return nullptr;
            if (!live.components.count(c)) return kDestroyed;
            return ScenePath::Of(c->gameObject());
        }
    };
    return std::visit(Visitor{live}, v);
}

Json Calls(const std::vector<CallBinding>& calls, const LiveObjects& live) {
    Json out = Json::array();
    for (const CallBinding& b : calls) {
        Json call;
        call["target"] = ObjectRef(b.target, live);
        call["class"] = b.cls;
        call["op"] = b.op;
        switch (b.arg.kind) {
            case ArgKind::None: break;
            case ArgKind::Int: call["arg"] = b.arg.i; break;
            case ArgKind::Float: call["arg"] = Number(b.arg.f); break;
            case ArgKind::String: call["arg"] = b.arg.s; break;
            case ArgKind::Object: call["arg"] = ObjectRef(b.arg.o, live); break;
        }
        out.push_back(std::move(call));
    }
    return out;
}

// Goes through all reflected fields, including those not marked serialized, so run-time state is
// dumped too. The function hides the class of the same name, hence fi::Component for the type.
Json Component(const fi::Component& c, const LiveObjects& live) {
    Json out = Json::object();
    auto& mutableC = const_cast<fi::Component&>(c);  // the Calls and Json accessors are not const
    for (const FieldInfo& f : c.type().fields) {
        if (f.kind == FieldKind::Calls) {
            out[f.name] = Calls(*f.calls(mutableC), live);
        } else if (f.kind == FieldKind::Json) {
            // The field holds a json with sorted keys and the dump is an ordered_json; going
            // through text converts one to the other and keeps the sorted order.
            out[f.name] = Json::parse(f.json(mutableC)->dump());
        } else if (f.array) {
            Json list = Json::array();
            for (size_t i = 0, n = f.size(c); i < n; ++i) list.push_back(Value(f.get(c, i), live));
            out[f.name] = std::move(list);
        } else {
            out[f.name] = Value(f.get(c, 0), live);
        }
    }
    // What the layout made of the fields on this run's screen, so readers need not redo it.
    if (const auto* rect = dynamic_cast<const UIRect*>(&c)) {
        const ScreenRect r = rect->ScreenRectangle();
        out["screenRect"] = Json::array({Number(r.x), Number(r.y), Number(r.w), Number(r.h)});
    }
    return out;
}

// An object with no components at all counts as well, since the loop then finds nothing against
// it.
bool OnlyLooks(const GameObject* o) {
    for (auto& c : o->components())
        if (!dynamic_cast<const MeshRenderer*>(c.get())) return false;
    return true;
}

Json Object(const GameObject* o, const LiveObjects& live, Detail detail = Detail::Full) {
    Json out;
    out["path"] = ScenePath::Of(o);
    out["name"] = o->name;
    out["tag"] = o->tag;
    out["active"] = o->activeSelf();
    out["activeInHierarchy"] = o->activeInHierarchy();
    if (detail == Detail::Brief && OnlyLooks(o)) return out;
    out["position"] = Vec(o->transform()->position());
    out["euler"] = Vec(o->transform()->eulerAngles());
    Json components = Json::object();
    for (auto& c : o->components()) {
        std::string key = c->type().name;
        // Keeps a second component of the same class from overwriting the first: three of class X
        // are keyed "X", "X[1]" and "X[2]", in component order.
        for (int n = 1; components.contains(key); ++n) key = c->type().name + "[" + std::to_string(n) + "]";
        components[key] = Component(*c, live);
    }
    out["components"] = std::move(components);
    return out;
}

}  // namespace

Json Objects(const Scene& scene, Detail detail) {
    LiveObjects live(scene);
    Json out = Json::array();
    scene.ForEachObject([&](GameObject* o) { out.push_back(Object(o, live, detail)); });
    return out;
}

Json Templates(const Scene& scene) {
    LiveObjects live(scene);
    Json out = Json::array();
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        // A parent is written before its children, and always in full, as Object's default detail
        // applies.
        out.push_back(Object(o, live));
        for (Transform* c : o->transform()->children()) walk(c->gameObject());
    };
    for (GameObject* t : scene.templates()) walk(t);
    return out;
}

Json Store(const PreferencesStore& store) {
    Json out = Json::object();
    // The entries come sorted and each key once, so they are appended: out[key] would look through every
    // key before it for each one, and a store of many keys would take the square of its size.
    auto& members = out.get_ref<Json::object_t&>();
    const std::vector<PreferenceEntry> entries = store.Entries();
    members.reserve(entries.size());
    for (const PreferenceEntry& e : entries) {
        Json entry;
        entry["type"] = PreferenceTypeName(e.Type());
        if (auto* i = std::get_if<int32_t>(&e.value)) entry["value"] = *i;
        else if (auto* f = std::get_if<float>(&e.value)) entry["value"] = Number(*f);
        else entry["value"] = std::get<std::string>(e.value);
        // Appending makes no check for an equal key, so this relies on Entries() giving each key
        // once.
        members.emplace_back(e.key, std::move(entry));
    }
    return out;
}

}  // namespace fi::SceneDump
