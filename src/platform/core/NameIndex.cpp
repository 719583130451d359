#include "platform/core/NameIndex.h"

#include "platform/core/GameObject.h"

namespace fi {

void NameIndex::Add(GameObject* obj) {
    std::vector<GameObject*>& list = byName_[obj->name];
    obj->nameSlot_ = list.size();
    list.push_back(obj);
}

void NameIndex::Remove(GameObject* obj) {
    auto it = byName_.find(obj->name);
    if (it == byName_.end()) return;
    std::vector<GameObject*>& list = it->second;
    const size_t slot = obj->nameSlot_;
    if (slot >= list.size() || list[slot] != obj) return;  // not listed under this name
    // The last one takes its place, so removing costs the same however many share the name.
    list[slot] = list.back();
    list[slot]->nameSlot_ = slot;
    list.pop_back();
    if (list.empty()) byName_.erase(it);
}

const std::vector<GameObject*>* NameIndex::Named(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace fi
