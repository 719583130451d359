#pragma once
// The scene's objects by name, so finding one by name costs what carries that name rather than a
// walk over the whole scene. Objects are renamed only through GameObject::SetName, which moves them
// here; the order among equal names is not kept (Scene::Find settles it by the hierarchy).
#include <string>
#include <unordered_map>
#include <vector>

namespace fi {

class GameObject;

class NameIndex {
public:
    // Under the object's current name.
    void Add(GameObject* obj);
    void Remove(GameObject* obj);
    // Every object (templates' and inactive ones too) that carries `name`; nullptr when none does.
    const std::vector<GameObject*>* Named(const std::string& name) const;

private:
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
};

}  // namespace fi
