/*
 * Holds an object's components and works out whether it is active in the hierarchy, telling the
 * scene of new components and of changes in that state. SetActive changes the object's own flag,
 * and the refresh then carries the result down the subtree.
 */
#include "platform/GameObject.h"

#include "platform/Behaviour.h"
#include "platform/Scene.h"

namespace fi {

GameObject::GameObject(Scene* scene, std::string objName)
    : name(std::move(objName)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Goes from parent to child because each object reads its parent's settled result: a child
// switched on under an inactive parent stays inactive. The scene is told before the children are
// refreshed, so during that call they still have their old state.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    bool now = activeSelf_ && !template_ && !destroyed_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && scene_) scene_->OnActiveChanged(this);
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

// Sets the flags only; activeInHierarchy keeps its value until the next refresh.
void GameObject::MarkTemplate(bool on) {
    template_ = on;
    for (Transform* c : transform_.children()) c->gameObject()->MarkTemplate(on);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (type.isInstance(*c)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = type.create();
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace fi
