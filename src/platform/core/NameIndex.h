#pragma once
// The scene's objects by name, so finding one by name costs what carries that name rather than a
// walk over the whole scene. Objects are renamed only through GameObject::SetName, which moves them
// here; the order among equal names is not kept (Scene::Find settles it by the hierarchy).
//
// Each object remembers the list it is in, so taking it out, and listing a copy beside the object it
// was copied from (instancing copies thousands of objects under a few names), needs no look-up of
// the name.
#include <string>
#include <unordered_map>
#include <vector>

namespace fi {

class GameObject;

class NameIndex {
public:
    // Under the object's current name.
    void Add(GameObject* obj);
    // Beside `namesake`, an object of this index with the same name.
    void AddBeside(GameObject* obj, const GameObject* namesake);
    void Remove(GameObject* obj);
    // Every object (templates' and inactive ones too) that carries `name`; nullptr when none does.
    const std::vector<GameObject*>* Named(const std::string& name) const;

private:
    static void Append(std::vector<GameObject*>& list, GameObject* obj);
    // The lists stay where they are when the map grows, so objects may point at theirs.
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
};

}  // namespace fi
