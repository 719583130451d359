#pragma once
// Each component class describes its fields, operations and named routines once; the scene loader,
// button and animation-event bindings, delayed calls and state dumps all read that one description.
//
//   class CityController : public fi::Behaviour {
//       FI_TYPE(CityController)
//       int Lvl = 1;  ...
//       static void Reflect(fi::TypeBuilder<CityController>& t) {
//           t.field("Lvl", &CityController::Lvl).op("BuyCityVoid", &CityController::BuyCityVoid)
//            .routine("SomeIE", &CityController::SomeIE).state("privateCounter", &CityController::counter_);
//       }
//   };
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace fi {

class Component;
class GameObject;
class Transform;
class Routine;
struct TypeInfo;

enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Color, Object, Transform, Component, Calls, Json };
const char* FieldKindName(FieldKind k);

enum class ArgKind { None, String, Int, Float, Object };

// The argument of an operation called by name (a button click, an animation event, a delayed call).
struct OpArg {
    ArgKind kind = ArgKind::None;
    std::string s;
    int32_t i = 0;
    float f = 0;
    GameObject* o = nullptr;
};

// A button click or similar binding: call `op` of class `cls` on `target` with `arg`.
struct CallBinding {
    GameObject* target = nullptr;
    std::string cls;
    std::string op;
    OpArg arg;
};

using FieldValue =
    std::variant<bool, int32_t, float, std::string, Vector2, Vector3, Color, GameObject*, Transform*, Component*>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool array = false;
    bool serialized = true;            // false: runtime state, dumped but never loaded from a scene
    // For Component references: the class the target must carry (looked up lazily, classes refer to each other).
    const TypeInfo* (*refType)() = nullptr;
    std::function<size_t(const Component&)> size;
    std::function<void(Component&, size_t)> resize;
    std::function<FieldValue(const Component&, size_t)> get;
    // Returns false when the value does not fit (a component of the wrong class).
    std::function<bool(Component&, size_t, const FieldValue&)> set;
    // Calls and Json fields are reached directly.
    std::function<std::vector<CallBinding>*(Component&)> calls;
    std::function<nlohmann::json*(Component&)> json;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct TypeInfo {
    std::string name;
    // The class's place in the order the classes were described (from 0): lets a search by class
    // keep its answers for each class in an array.
    int index = -1;
    bool isBehaviour = false;
    bool isTicking = false;  // advances with the frame (animators, particle effects)
    // False when no field can point at another object (no object, transform, component reference
    // nor click binding): a destruction has nothing to clear in such a component.
    bool hasReferences = false;
    int executionOrder = 0;
    // False when the class keeps the engine's empty FixedUpdate / Update: the scene then leaves it
    // out of that pass (thousands of carrier slots have no Update).
    bool hasFixedUpdate = true;
    bool hasUpdate = true;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;  // dynamic check: is this component of this class
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<RoutineInfo> routines;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    const RoutineInfo* FindRoutine(std::string_view n) const;
};

// All registered component classes, by name.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(const TypeInfo* t);
    const TypeInfo* Find(const std::string& name) const;
    const std::map<std::string, const TypeInfo*>& All() const { return types_; }

private:
    std::map<std::string, const TypeInfo*> types_;
};

namespace detail {
template <class F>
struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vector2> { static constexpr FieldKind kind = FieldKind::Vector2; };
template <> struct FieldTraits<Vector3> { static constexpr FieldKind kind = FieldKind::Vector3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<GameObject*> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldTraits<Transform*> { static constexpr FieldKind kind = FieldKind::Transform; };

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>)
        return FieldKind::Component;
    else
        return FieldTraits<F>::kind;
}

template <class F>
FieldValue ToValue(const F& v) {
    if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>)
        return FieldValue{static_cast<Component*>(v)};
    else
        return FieldValue{v};
}

template <class F>
bool FromValue(F& out, const FieldValue& v) {
    if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>) {
        auto* const* c = std::get_if<Component*>(&v);
        if (!c) return false;
        if (*c == nullptr) { out = nullptr; return true; }
        auto* typed = dynamic_cast<F>(*c);
        if (!typed) return false;
        out = typed;
        return true;
    } else {
        auto* p = std::get_if<F>(&v);
        if (!p) return false;
        out = *p;
        return true;
    }
}

template <class F>
const TypeInfo* RefTypeOf();
}  // namespace detail

template <class T>
const TypeInfo& TypeOf();

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A public field, set by the scene file and dumped.
    template <class C, class F>
    TypeBuilder& field(const char* name, F C::*member) { return add(name, member, true); }
    // Runtime state: dumped for tests and the headless runner, never loaded.
    template <class C, class F>
    TypeBuilder& state(const char* name, F C::*member) { return add(name, member, false); }
    // Runtime state kept outside the component (a system's packed array), read and written through
    // the component's accessors.
    template <class C, class F>
    TypeBuilder& state(const char* name, F (C::*getter)() const, void (C::*setter)(F)) {
        static_assert(std::is_base_of_v<C, T>, "accessors of another class");
        FieldInfo f = base(name, detail::KindOf<F>(), false, false);
        f.size = [](const Component&) { return size_t{1}; };
        f.resize = [](Component&, size_t) {};
        f.get = [getter](const Component& c, size_t) { return detail::ToValue<F>((static_cast<const T&>(c).*getter)()); };
        f.set = [setter](Component& c, size_t, const FieldValue& v) {
            F value{};
            if (!detail::FromValue<F>(value, v)) return false;
            (static_cast<T&>(c).*setter)(value);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& calls(const char* name, std::vector<CallBinding> C::*member) {
        FieldInfo f = base(name, FieldKind::Calls, true, true);
        f.calls = [member](Component& c) { return &(static_cast<T&>(c).*member); };
        f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class C>
    TypeBuilder& json(const char* name, nlohmann::json C::*member) {
        FieldInfo f = base(name, FieldKind::Json, false, true);
        f.json = [member](Component& c) { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A JSON field reached through a function, for a class that keeps a form of it made ready for use
    // and has to know when it may change.
    TypeBuilder& json(const char* name, nlohmann::json* (*reach)(T&)) {
        FieldInfo f = base(name, FieldKind::Json, false, true);
        f.json = [reach](Component& c) { return reach(static_cast<T&>(c)); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& op(const char* name, void (C::*m)()) {
        return addOp(name, ArgKind::None, [m](Component& c, const OpArg&) { (static_cast<T&>(c).*m)(); });
    }
    template <class C>
    TypeBuilder& op(const char* name, void (C::*m)(int32_t)) {
        return addOp(name, ArgKind::Int, [m](Component& c, const OpArg& a) { (static_cast<T&>(c).*m)(a.i); });
    }
    template <class C>
    TypeBuilder& op(const char* name, void (C::*m)(float)) {
        return addOp(name, ArgKind::Float, [m](Component& c, const OpArg& a) { (static_cast<T&>(c).*m)(a.f); });
    }
    template <class C>
    TypeBuilder& op(const char* name, void (C::*m)(const std::string&)) {
        return addOp(name, ArgKind::String, [m](Component& c, const OpArg& a) { (static_cast<T&>(c).*m)(a.s); });
    }
    template <class C>
    TypeBuilder& op(const char* name, void (C::*m)(GameObject*)) {
        return addOp(name, ArgKind::Object, [m](Component& c, const OpArg& a) { (static_cast<T&>(c).*m)(a.o); });
    }
    template <class C>
    TypeBuilder& routine(const char* name, Routine (C::*m)()) {
        info_.routines.push_back({name, [m](Component& c) { return (static_cast<T&>(c).*m)(); }});
        return *this;
    }

private:
    FieldInfo base(const char* name, FieldKind kind, bool array, bool serialized) {
        FieldInfo f;
        f.name = name;
        f.kind = kind;
        f.array = array;
        f.serialized = serialized;
        return f;
    }

    template <class C, class F>
    TypeBuilder& add(const char* name, F C::*member, bool serialized) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        constexpr bool isVec = requires { typename F::value_type; } && !std::is_same_v<F, std::string>;
        if constexpr (isVec) {
            using E = typename F::value_type;
            FieldInfo f = base(name, detail::KindOf<E>(), true, serialized);
            if constexpr (detail::KindOf<E>() == FieldKind::Component) f.refType = &detail::RefTypeOf<E>;
            f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
            f.resize = [member](Component& c, size_t n) { (static_cast<T&>(c).*member).resize(n); };
            f.get = [member](const Component& c, size_t i) {
                return detail::ToValue<E>((static_cast<const T&>(c).*member)[i]);
            };
            f.set = [member](Component& c, size_t i, const FieldValue& v) {
                E tmp{};
                if (!detail::FromValue<E>(tmp, v)) return false;
                (static_cast<T&>(c).*member)[i] = tmp;
                return true;
            };
            info_.fields.push_back(std::move(f));
        } else {
            FieldInfo f = base(name, detail::KindOf<F>(), false, serialized);
            if constexpr (detail::KindOf<F>() == FieldKind::Component) f.refType = &detail::RefTypeOf<F>;
            f.size = [](const Component&) { return size_t{1}; };
            f.resize = [](Component&, size_t) {};
            f.get = [member](const Component& c, size_t) { return detail::ToValue<F>(static_cast<const T&>(c).*member); };
            f.set = [member](Component& c, size_t, const FieldValue& v) {
                return detail::FromValue<F>(static_cast<T&>(c).*member, v);
            };
            info_.fields.push_back(std::move(f));
        }
        return *this;
    }

    TypeBuilder& addOp(const char* name, ArgKind k, std::function<void(Component&, const OpArg&)> fn) {
        info_.ops.push_back({name, k, std::move(fn)});
        return *this;
    }

    TypeInfo& info_;
};

class Behaviour;

namespace detail {
// The name found is the engine's own empty step: no class between T and Behaviour declares one. A
// step declared out of reach (private) does not match, so it counts as declared.
template <class T>
concept KeepsEngineFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
template <class T>
concept KeepsEngineUpdate = std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
}  // namespace detail

namespace detail {
int NextTypeIndex();
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = T::kTypeName;
        t->index = detail::NextTypeIndex();
        t->create = [] { return std::unique_ptr<Component>(new T()); };
        t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        t->isBehaviour = T::kIsBehaviour;
        t->executionOrder = T::kExecutionOrder;
        if constexpr (T::kIsBehaviour) {
            t->hasFixedUpdate = !detail::KeepsEngineFixedUpdate<T>;
            t->hasUpdate = !detail::KeepsEngineUpdate<T>;
        }
        t->isTicking = T::kIsTicking;
        TypeBuilder<T> b(*t);
        T::ReflectBase(b);
        T::Reflect(b);
        for (const FieldInfo& f : t->fields)
            if (f.kind == FieldKind::Object || f.kind == FieldKind::Transform || f.kind == FieldKind::Component ||
                f.kind == FieldKind::Calls)
                t->hasReferences = true;
        TypeRegistry::Get().Add(t);
        return t;
    }();
    return *info;
}

namespace detail {
template <class F>
const TypeInfo* RefTypeOf() {
    // The referenced class may be declared only; its description is looked up when first needed.
    using C = std::remove_pointer_t<F>;
    return &TypeOf<C>();
}
}  // namespace detail

// Declares the class's name, its type() accessor and its Reflect(). Put it first in the class body,
// and FI_DEFINE_TYPE(Class) in the class's .cpp, next to the definition of Reflect().
#define FI_TYPE(Class)                                                 \
public:                                                                \
    static constexpr const char* kTypeName = #Class;                   \
    const ::fi::TypeInfo& type() const override;                       \
    static void Reflect(::fi::TypeBuilder<Class>& t);                  \
                                                                       \
private:

#define FI_DEFINE_TYPE(Class) \
    const ::fi::TypeInfo& Class::type() const { return ::fi::TypeOf<Class>(); }

// Registers every engine component class (the game registers its own in RegisterGameTypes()).
void RegisterEngineTypes();

}  // namespace fi
