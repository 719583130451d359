#include "platform/core/GameObject.h"

#include <cstddef>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace fi {

GameObject::GameObject(Scene* scene, std::string objName)
    : scene_(scene), transform_(this), name_(std::move(objName)) {
    // Switching an object reads its flags, scene, components, parent and children from its first
    // cache line, which the object pool starts on a line: a field added in front of them must not push
    // them out. (offsetof on a class with members of mixed access works on every compiler we build with.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t kLine = 64;
    static_assert(sizeof(GameObject) >= kLine,
                  "the object pool starts only objects of a line or more on a line");
    constexpr std::size_t transformAt = offsetof(GameObject, transform_);
    static_assert(offsetof(GameObject, activeSelf_) < kLine &&
                  offsetof(GameObject, activeInHierarchy_) < kLine &&
                  offsetof(GameObject, activeChanged_) < kLine && offsetof(GameObject, template_) < kLine &&
                  offsetof(GameObject, destroyed_) < kLine);
    static_assert(offsetof(GameObject, scene_) + sizeof(scene_) <= kLine);
    static_assert(offsetof(GameObject, components_) + sizeof(components_) <= kLine);
    static_assert(transformAt + offsetof(Transform, parent_) + sizeof(Transform*) <= kLine);
    // Going through the children reads the list's start and end, the first two of its three pointers.
    static_assert(transformAt + offsetof(Transform, children_) + 2 * sizeof(Transform**) <= kLine,
                  "the children list's start and end must lie on the object's first cache line");
#pragma GCC diagnostic pop
}

void GameObject::SetName(std::string newName) {
    if (newName == name_) return;
    // A new name changes what a path through the hierarchy finds.
    if (scene_) scene_->HierarchyChanged();
    if (scene_) scene_->names_.Remove(this);
    name_ = std::move(newName);
    if (scene_) scene_->names_.Add(this);
}

// The components go first, while the transform they may still reach is there.
GameObject::~GameObject() { components_.clear(); }

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Settles the flags of the whole subtree first and only then tells the scene, so a behaviour woken
// or disabled here already sees its children in their new state.
void GameObject::RefreshActiveInHierarchy() {
    if (UpdateActiveFlags()) NotifyActiveChanged();
}

bool GameObject::UpdateActiveFlags() {
    const Transform* p = transform_.parent();
    bool now = activeSelf_ && !template_ && !destroyed_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    bool any = now != activeInHierarchy_;
    if (any) activeChanged_ = true;
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children()) any |= c->gameObject()->UpdateActiveFlags();
    return any;
}

void GameObject::NotifyActiveChanged() {
    if (activeChanged_) {
        activeChanged_ = false;
        if (scene_) scene_->OnActiveChanged(this);  // reads the current state, so a nested switch is harmless
    }
    // By index: a behaviour woken here may add or move children.
    const auto& kids = transform_.children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->NotifyActiveChanged();
}

void GameObject::MarkTemplate(bool on) {
    if (scene_) scene_->HierarchyChanged();
    SetTemplateFlags(on);
    RefreshActiveInHierarchy();
}

void GameObject::SetTemplateFlags(bool on) {
    template_ = on;
    for (Transform* c : transform_.children()) c->gameObject()->SetTemplateFlags(on);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // A component of exactly that class needs no asking.
    for (auto& c : components_)
        if (c->attachedType_ == &type || type.isInstance(*c)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = type.create();
    c->AttachTo(this);
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace fi
