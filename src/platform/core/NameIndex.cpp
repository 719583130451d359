#include "platform/core/NameIndex.h"

#include "platform/core/GameObject.h"

namespace fi {

void NameIndex::Append(std::vector<GameObject*>& list, GameObject* obj) {
    obj->nameList_ = &list;
    obj->nameSlot_ = static_cast<uint32_t>(list.size());
    list.push_back(obj);
}

void NameIndex::Add(GameObject* obj) { Append(byName_[obj->name], obj); }

void NameIndex::AddBeside(GameObject* obj, const GameObject* namesake) {
    if (namesake->nameList_ && namesake->name == obj->name) Append(*namesake->nameList_, obj);
    else Add(obj);
}

void NameIndex::Remove(GameObject* obj) {
    std::vector<GameObject*>* list = obj->nameList_;
    if (!list) return;  // not listed
    obj->nameList_ = nullptr;
    // The last one takes its place, so removing costs the same however many share the name.
    const size_t slot = obj->nameSlot_;
    (*list)[slot] = list->back();
    (*list)[slot]->nameSlot_ = static_cast<uint32_t>(slot);
    list->pop_back();
    if (list->empty()) byName_.erase(obj->name);  // still the name it was listed under
}

const std::vector<GameObject*>* NameIndex::Named(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace fi
