#pragma once
// A scene object: name, tag, active flag, transform and attached components. Owned by its scene;
// everybody else holds plain pointers. Destroy() removes it at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Transform.h"

namespace fi {

class Scene;

class GameObject {
    // What checking, switching and searching an object reads comes first, on the object's first
    // cache line: behind the transform it lay lines away, and a carrier at a stop checking its stock
    // markers or switching its cargo model waited for each of them.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool activeChanged_ = false;  // set between settling the flags and telling the scene
    bool template_ = false;
    bool destroyed_ = false;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    // Right behind them, so that the flags, the components, the parent and the children share the
    // object's first cache line (the object pool starts objects of this size on a line).
    Transform transform_;

public:
    // Read as a field; renamed only through SetName, which keeps the scene's index of names right.
    const std::string& name = name_;
    std::string tag = "Untagged";

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();
    // Objects live in the scene's object pool, in the order they were made.
    static void* operator new(std::size_t bytes) { return ObjectPool::Allocate(bytes); }
    static void operator delete(void* room, std::size_t bytes) noexcept { ObjectPool::Release(room, bytes); }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }
    void SetName(std::string newName);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active; never true for a template or a destroyed object.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // A template is kept out of the running scene until it is instanced.
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (IsA<T>(*c)) return Cast<T>(c.get());
        return nullptr;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // On this object or the first descendant that has one, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* c = GetComponent<T>()) return c;
        for (Transform* ch : transform_.children())
            if (T* c = ch->gameObject()->GetComponentInChildren<T>()) return c;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class NameIndex;
    // Whether an attached component is a T, worked out once per component class and remembered by the
    // class's index, so a search by class costs a look-up per component rather than a dynamic_cast,
    // nor a virtual call: the class was kept when the component was attached.
    template <class T>
    static bool IsA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return true;  // every component is one; no cast to ask
        } else {
            static constexpr int kRemembered = 256;
            enum : unsigned char { kUnknown, kYes, kNo };
            static unsigned char answers[kRemembered];
            const int index = c.attachedType_->index;
            if (index < 0 || index >= kRemembered) return dynamic_cast<const T*>(&c) != nullptr;  // asked each time
            unsigned char& answer = answers[index];
            if (answer == kUnknown) answer = dynamic_cast<const T*>(&c) != nullptr ? kYes : kNo;
            return answer == kYes;
        }
    }
    template <class T>
    static T* Cast(Component* c) {
        if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    explicit GameObject(Scene* scene, std::string objName);
    void RefreshActiveInHierarchy();
    bool UpdateActiveFlags();    // true when any flag in the subtree changed
    void NotifyActiveChanged();  // tells the scene about every object whose flag changed
    void MarkTemplate(bool on);
    void SetTemplateFlags(bool on);

    std::string name_;
    std::vector<GameObject*>* nameList_ = nullptr;  // the objects of its name in the scene's index
    uint32_t nameSlot_ = 0;                         // its place among them
    uint32_t objectSlot_ = 0;                       // place in the scene's list of objects
    static constexpr uint32_t kNotARoot = UINT32_MAX;
    uint32_t rootSlot_ = kNotARoot;  // place in the scene's list of roots (counting the empty places)
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace fi
