/*
 * Fills components from a scene file's JSON in two phases. ApplyComponents finds or adds each
 * component and sends its fields through SetField, which checks the JSON against the reflected
 * kind and stores plain values at once. Paths to other objects cannot be looked up yet, so
 * SetElement and SetCalls queue them, together with the unit root of the current block.
 * ResolveReferences must run after the objects exist; it looks up the queued paths and writes the
 * pointers. Problems are reported through the load context with the JSON position, and the code
 * after such a report relies on it not returning.
 */
#include "platform/scenefile/SceneFieldReader.h"

#include <cmath>
#include <limits>

#include "platform/world/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/ScenePath.h"

namespace fi {

namespace {

// Lists just the fields a scene file may set, so that a suggestion for a misspelt name does not
// lead to a run-time field.
std::vector<std::string> NamesOf(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> out;
    for (const FieldInfo& f : fields)
        if (f.serialized) out.push_back(f.name);
    return out;
}

std::string Expected(const FieldInfo& f) {
    return f.array ? std::string("a list, each ") + FieldKindName(f.kind) : FieldKindName(f.kind);
}

// Takes whole numbers that fit 32 bits; 3.0 is refused because JSON holds it as a float. On
// failure `out` keeps its value.
bool ReadInt(const SceneJson& v, int32_t& out) {
    // Unsigned values go first because is_number_integer() is true for them as well, and one above
    // the int64_t range would turn negative in the signed branch. Here 3000000000 is compared with
    // 2147483647 and refused.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
}

bool ReadFloat(const SceneJson& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The range is checked before narrowing, since converting a double beyond the float range is
    // undefined: 1e39 is refused here. Whole numbers pass too, so 2 is a valid float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// The length must match exactly. When a later element fails, the earlier ones are already written
// to `out`, so its content counts only if the result is true.
bool ReadFloats(const SceneJson& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(v[i], out[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour as [r, g, b], [r, g, b, a] (0 to 1) or "#rrggbb" / "#rrggbbaa".
bool ReadColor(const SceneJson& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channel[4] = {1, 1, 1, 1};
        // Each round reads two digits after the '#'. For "#ff8000" the size is 7, so i runs from 0
        // to 2: the pair "80" gives 8 * 16 + 0 = 128, or about 0.502, and alpha keeps its preset
        // 1. With nine characters a fourth round reads alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    // Alpha is preset to 1, so a list of three numbers gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    if (!ReadFloats(v, v.size(), c)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// The casts choose the alternative of FieldValue: a null GameObject*, Transform* and Component*
// are different values to the variant, and the setter is given the one that matches the field's
// kind.
FieldValue NullOf(FieldKind kind) {
    if (kind == FieldKind::Object) return static_cast<GameObject*>(nullptr);
    if (kind == FieldKind::Transform) return static_cast<Transform*>(nullptr);
    return static_cast<Component*>(nullptr);
}

const char* ArgKindText(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::String: return "a text argument";
        case ArgKind::Int: return "a whole-number argument";
        case ArgKind::Float: return "a number argument";
        case ArgKind::Object: return "an object path argument";
    }
    return "?";
}

// The scene's JSON (keys in the file's order) as the plain JSON a field keeps, exactly what reading
// the value's text again would give (keys sorted, a whole number that is not negative unsigned),
// without writing the text and reading it back.
nlohmann::json PlainJson(const SceneJson& v) {
    using Kind = SceneJson::value_t;
    switch (v.type()) {
        case Kind::object: {
            nlohmann::json out = nlohmann::json::object();
            // nlohmann::json keeps its objects in a sorted map, so inserting here drops the file's
            // order. The nested values are converted the same way, one call per level.
            for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = PlainJson(it.value());
            return out;
        }
        case Kind::array: {
            nlohmann::json out = nlohmann::json::array();
            out.get_ref<nlohmann::json::array_t&>().reserve(v.size());
            for (const SceneJson& element : v) out.push_back(PlainJson(element));
            return out;
        }
        case Kind::string: return v.get_ref<const std::string&>();
        case Kind::boolean: return v.get<bool>();
        case Kind::number_integer: {
            const auto i = v.get<int64_t>();
            // The parser stores a number without a minus sign as unsigned, so 5 held as signed
            // becomes unsigned 5, while -5 stays signed.
            if (i >= 0) return static_cast<uint64_t>(i);
            return i;
        }
        case Kind::number_unsigned: return v.get<uint64_t>();
        case Kind::number_float: {
            const double d = v.get<double>();
            if (!std::isfinite(d)) return nullptr;  // JSON text has no such number: it is written null
            return d;
        }
        default: return nullptr;
    }
}

}  // namespace

void SceneFieldReader::FailField(const std::string& pointer, const Component& c, const FieldInfo& f,
                                 const std::string& what) const {
    ctx_.Fail(pointer, c.gameObject(), c.type().name + "." + f.name, what);
}

// Fields not named in the block keep what they had, so a block can be applied over an object that
// already has components. Classes and fields are handled in file order, and those before a failing
// one have already been applied.
void SceneFieldReader::ApplyComponents(const SceneJson& block, const std::string& pointer, GameObject* obj,
                                       GameObject* unitRoot) {
    if (!block.is_object())
        ctx_.Fail(pointer, obj, "components", "expected an object mapping class names to their fields, found " +
                                                  SceneLoadContext::Describe(block));
    // Kept for the queued paths: SetElement and SetCalls copy it into each entry, so a later block
    // with another root does not affect entries already waiting.
    unitRoot_ = unitRoot;
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string& cls = it.key();
        const std::string at = JsonSourceMap::Child(pointer, cls);
        // The key "comment" is skipped before the lookup, here and among the fields below, so a
        // scene file can carry notes of any JSON type. A field of that name could not be set from
        // a file.
        if (cls == "comment") continue;
        const TypeInfo* type = TypeRegistry::Get().Find(cls);
        if (!type) {
            std::vector<std::string> known;
            for (auto& [name, t] : TypeRegistry::Get().All()) known.push_back(name);
            ctx_.Fail(at, obj, "components", "unknown component class \"" + cls + "\"" +
                                                 SceneLoadContext::Suggest(cls, known));
        }
        if (!it.value().is_object())
            ctx_.Fail(at, obj, cls, "expected an object of field values, found " + SceneLoadContext::Describe(it.value()));
        Component* component = nullptr;
        // A component of exactly this class is reused, so naming a class again changes the one
        // present and does not add a second. If there are several, the last one is taken, as the
        // loop does not stop at a match.
        for (auto& c : obj->components())
            if (&c->type() == type) component = c.get();
        if (!component) component = obj->AddComponent(*type);
        for (auto f = it.value().begin(); f != it.value().end(); ++f) {
            const std::string fieldAt = JsonSourceMap::Child(at, f.key());
            if (f.key() == "comment") continue;
            const FieldInfo* field = type->FindField(f.key());
            if (!field)
                ctx_.Fail(fieldAt, obj, cls + "." + f.key(),
                          "no such field in " + cls + SceneLoadContext::Suggest(f.key(), NamesOf(type->fields)));
            if (!field->serialized)
                FailField(fieldAt, *component, *field, "this is state the game keeps at run time; it cannot be set in the scene file");
            SetField(*component, *field, f.value(), fieldAt);
        }
    }
}

// Calls and Json fields leave first because they take the whole JSON value and are written through
// their own accessors, not element by element.
void SceneFieldReader::SetField(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer) {
    if (f.kind == FieldKind::Calls) return SetCalls(c, f, value, pointer);
    if (f.kind == FieldKind::Json) return SetJson(c, f, value, pointer);
    if (!f.array) return SetElement(c, f, 0, value, pointer);
    if (!value.is_array()) FailField(pointer, c, f, "expected " + Expected(f) + ", found " + SceneLoadContext::Describe(value));
    // The list takes the length of the JSON array before its elements are set, because the setter
    // addresses them by index. An empty array leaves an empty list.
    f.resize(c, value.size());
    for (size_t i = 0; i < value.size(); ++i) SetElement(c, f, i, value[i], JsonSourceMap::Child(pointer, i));
}

// Converts one JSON value to the field's kind and stores it; a field that is not a list uses index
// 0. `ok` tells whether the JSON had the right form, while the setter at the end may still refuse
// the value.
void SceneFieldReader::SetElement(Component& c, const FieldInfo& f, size_t index, const SceneJson& v,
                                  const std::string& pointer) {
    FieldValue out;
    bool ok = false;
    switch (f.kind) {
        case FieldKind::Bool:
            ok = v.is_boolean();
            if (ok) out = v.get<bool>();
            break;
        case FieldKind::Int: {
            int32_t i = 0;
            ok = ReadInt(v, i);
            out = i;
            break;
        }
        case FieldKind::Float: {
            float x = 0;
            ok = ReadFloat(v, x);
            out = x;
            break;
        }
        case FieldKind::String:
            ok = v.is_string();
            if (ok) out = v.get<std::string>();
            break;
        case FieldKind::Vector2: {
            float x[2];
            ok = ReadFloats(v, 2, x);
            out = Vector2{x[0], x[1]};
            break;
        }
        case FieldKind::Vector3: {
            float x[3];
            ok = ReadFloats(v, 3, x);
            out = Vector3{x[0], x[1], x[2]};
            break;
        }
        case FieldKind::Color: {
            Color col;
            ok = ReadColor(v, col);
            out = col;
            break;
        }
        case FieldKind::Object:
        case FieldKind::Transform:
        case FieldKind::Component:
            // The field is set to null for now, whether the file gives a path or null. A path is
            // also queued, and ResolveReference replaces the null later.
            out = NullOf(f.kind);
            if (v.is_string()) {
                // The entry keeps the addresses of the component and the field description, so
                // both must stay in place until ResolveReferences has run.
                references_.push_back({&c, &f, index, v.get<std::string>(), unitRoot_, pointer});
                ok = true;
            } else {
                ok = v.is_null();
            }
            break;
        // SetField sends these kinds elsewhere; if one came here, `ok` would still be false and
        // the field would be reported.
        case FieldKind::Calls:
        case FieldKind::Json:
            break;
    }
    if (!ok) {
        std::string what = std::string("expected ") + FieldKindName(f.kind);
        if (f.kind == FieldKind::Component && f.refType) what += " to an object with " + f.refType()->name;
        if (f.kind == FieldKind::Object || f.kind == FieldKind::Transform || f.kind == FieldKind::Component)
            what += " or null";
        FailField(pointer, c, f, what + ", found " + SceneLoadContext::Describe(v));
    }
    if (!f.set(c, index, out)) FailField(pointer, c, f, "the value does not fit this field");
}

void SceneFieldReader::SetCalls(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer) {
    if (!value.is_array())
        FailField(pointer, c, f, "expected a list of calls [{\"target\": PATH, \"class\": CLASS, \"op\": OPERATION}], found " +
                                     SceneLoadContext::Describe(value));
    std::vector<CallBinding>& bindings = *f.calls(c);
    // Replaces the bindings the field had. The vector gets its final size here, so the reference
    // `b` taken in the loop stays valid, and a queued call can find its binding by index.
    bindings.assign(value.size(), CallBinding{});
    for (size_t i = 0; i < value.size(); ++i) {
        const SceneJson& e = value[i];
        const std::string at = JsonSourceMap::Child(pointer, i);
        const std::string where = c.type().name + "." + f.name + "[" + std::to_string(i) + "]";
        if (!e.is_object()) FailField(at, c, f, "each call is an object {\"target\", \"class\", \"op\", \"arg\"}");
        ctx_.CheckKeys(e, at, c.gameObject(), where, {"target", "class", "op", "arg"});
        // Checked before the values are read below, because operator[] on a const JSON object must
        // not be given a missing key. A missing key is reported at the call, one of the wrong type
        // at the key itself.
        for (const char* key : {"target", "class", "op"})
            if (!e.contains(key) || !e[key].is_string())
                ctx_.Fail(e.contains(key) ? JsonSourceMap::Child(at, key) : at, c.gameObject(), where,
                          std::string("expected a text \"") + key + "\"");
        CallBinding& b = bindings[i];
        b.cls = e["class"].get<std::string>();
        b.op = e["op"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(b.cls);
        if (!type) ctx_.Fail(JsonSourceMap::Child(at, "class"), c.gameObject(), where, "unknown class \"" + b.cls + "\"");
        const OpInfo* op = type->FindOp(b.op);
        if (!op) {
            std::vector<std::string> ops;
            for (const OpInfo& o : type->ops) ops.push_back(o.name);
            ctx_.Fail(JsonSourceMap::Child(at, "op"), c.gameObject(), where,
                      b.cls + " has no operation \"" + b.op + "\"" + SceneLoadContext::Suggest(b.op, ops));
        }
        // The kind comes from the operation's description, not from the JSON, so an argument
        // written 3 is stored as a float when the operation takes a float.
        b.arg.kind = op->arg;
        const std::string argAt = JsonSourceMap::Child(at, "arg");
        // An argument written as null counts as not given. `arg` must refer to something even
        // then, so it falls back to the call itself, and the cases below test hasArg before they
        // read it.
        const bool hasArg = e.contains("arg") && !e["arg"].is_null();
        const SceneJson& arg = hasArg ? e["arg"] : e;
        bool ok = true;
        std::string argPath;
        switch (op->arg) {
            case ArgKind::None: ok = !hasArg; break;
            case ArgKind::Int: ok = hasArg && ReadInt(arg, b.arg.i); break;
            case ArgKind::Float: ok = hasArg && ReadFloat(arg, b.arg.f); break;
            case ArgKind::String:
                ok = hasArg && arg.is_string();
                if (ok) b.arg.s = arg.get<std::string>();
                break;
            case ArgKind::Object:
                // The object argument is the one kind that may be left out; argPath then stays
                // empty and ResolveCall looks nothing up for it.
                ok = !hasArg || arg.is_string();
                if (hasArg && ok) argPath = arg.get<std::string>();
                break;
        }
        if (!ok)
            ctx_.Fail(hasArg ? argAt : at, c.gameObject(), where,
                      b.cls + "." + b.op + " takes " + ArgKindText(op->arg) +
                          (hasArg ? ", found " + SceneLoadContext::Describe(arg) : ", and none is given"));
        // Class, operation and argument type are settled by now. What waits is whether the target
        // exists and carries the class, and which object the argument names.
        calls_.push_back({&c, &f, i, e["target"].get<std::string>(), argPath, unitRoot_, at});
    }
}

void SceneFieldReader::SetJson(Component& c, const FieldInfo& f, const SceneJson& value, const std::string& pointer) {
    // Checked as a local copy first, so clips that Animator::Validate objects to never reach the
    // field. An empty text from Validate means there is no problem.
    nlohmann::json plain = PlainJson(value);
    if (&c.type() == &TypeOf<Animator>() && f.name == "clips") {
        std::string problem = Animator::Validate(plain);
        if (!problem.empty()) FailField(pointer, c, f, problem);
    }
    *f.json(c) = std::move(plain);
}

// Plain references go first, then calls. Both queues are emptied at the end, so another round
// handles just what was queued since and keeps no pointers from this one.
void SceneFieldReader::ResolveReferences() {
    for (const PendingReference& r : references_) ResolveReference(r);
    for (const PendingCall& call : calls_) ResolveCall(call);
    references_.clear();
    calls_.clear();
}

void SceneFieldReader::ResolveReference(const PendingReference& r) {
    ScenePath::Lookup found = ScenePath::Find(ctx_.scene(), r.path, r.unitRoot);
    if (!found.object)
        FailField(r.pointer, *r.component, *r.field,
                  "dangling reference \"" + r.path + "\": " + found.error + ctx_.BlueprintHint(r.path));
    FieldValue v;
    if (r.field->kind == FieldKind::Object) {
        v = found.object;
    } else if (r.field->kind == FieldKind::Transform) {
        // An object's own transform is used, so unlike the component case below there is nothing
        // further to look for.
        v = found.object->transform();
    } else {
        // The field's description names the class it needs, and the component is looked up on the
        // object found. Without such a class `target` stays null and the reference is reported,
        // with the plain word "component" in the message.
        const TypeInfo* need = r.field->refType ? r.field->refType() : nullptr;
        Component* target = need ? found.object->GetComponent(*need) : nullptr;
        if (!target)
            FailField(r.pointer, *r.component, *r.field,
                      "\"" + r.path + "\" has no " + (need ? need->name : std::string("component")) + ", which this field needs");
        v = target;
    }
    if (!r.field->set(*r.component, r.index, v))
        FailField(r.pointer, *r.component, *r.field, "\"" + r.path + "\" does not fit this field");
}

void SceneFieldReader::ResolveCall(const PendingCall& call) {
    // The binding is reached through the field and the index and not through a stored pointer,
    // since assigning the field's list again may move its elements.
    CallBinding& b = (*call.field->calls(*call.component))[call.index];
    const std::string where = call.component->type().name + "." + call.field->name + "[" + std::to_string(call.index) + "]";
    ScenePath::Lookup found = ScenePath::Find(ctx_.scene(), call.target, call.unitRoot);
    if (!found.object)
        ctx_.Fail(JsonSourceMap::Child(call.pointer, "target"), call.component->gameObject(), where,
                  "dangling reference \"" + call.target + "\": " + found.error);
    // Compares class names exactly, so a component of a derived class does not count as its base
    // class here.
    bool carries = false;
    for (auto& c : found.object->components())
        if (c->type().name == b.cls) carries = true;
    if (!carries)
        ctx_.Fail(JsonSourceMap::Child(call.pointer, "target"), call.component->gameObject(), where,
                  "\"" + call.target + "\" has no " + b.cls + " to call " + b.op + " on");
    // The binding stores the object and not the component; the class name kept beside it tells
    // which component the operation belongs to.
    b.target = found.object;
    if (!call.argPath.empty()) {
        ScenePath::Lookup arg = ScenePath::Find(ctx_.scene(), call.argPath, call.unitRoot);
        if (!arg.object)
            ctx_.Fail(JsonSourceMap::Child(call.pointer, "arg"), call.component->gameObject(), where,
                      "dangling reference \"" + call.argPath + "\": " + arg.error);
        b.arg.o = arg.object;
    }
}

}  // namespace fi
