#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace fi {

GameObject::GameObject(Scene* scene, std::string objName)
    : scene_(scene), transform_(this), name_(std::move(objName)) {}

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
    for (auto& c : components_)
        if (type.isInstance(*c)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = type.create();
    c->owner_ = this;
    c->attachedType_ = &c->type();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace fi
