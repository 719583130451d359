#pragma once
// Base of everything attached to a scene object: engine components (colliders, texts, buttons …)
// and the game's behaviours.
#include <new>

#include "platform/core/ObjectPool.h"
#include "platform/scenefile/Reflection.h"

namespace fi {

class GameObject;
class Transform;
class Scene;

class Component {
public:
    static constexpr bool kIsBehaviour = false;
    static constexpr bool kIsTicking = false;
    static constexpr int kExecutionOrder = 0;
    template <class T>
    static void ReflectBase(TypeBuilder<T>&) {}

    virtual ~Component() = default;
    virtual const TypeInfo& type() const = 0;

    // Components live in the scene's object pool, next to the objects made with them.
    static void* operator new(std::size_t bytes) { return ObjectPool::Allocate(bytes); }
    static void operator delete(void* room, std::size_t bytes) noexcept { ObjectPool::Release(room, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); }
    static void operator delete(void* room, std::size_t, std::align_val_t a) noexcept { ::operator delete(room, a); }

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    Scene* scene() const;
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    Component(const Component&) = default;

private:
    friend class GameObject;
    friend class Scene;
    // Hangs the component on `owner` and keeps its class for searches by class.
    void AttachTo(GameObject* owner) {
        owner_ = owner;
        attachedType_ = &type();
    }
    GameObject* owner_ = nullptr;
    // type(), kept when the component is attached: a search by class reads it instead of making a
    // virtual call per component (an indirect call, which WebAssembly makes dear).
    const TypeInfo* attachedType_ = nullptr;
};

}  // namespace fi
