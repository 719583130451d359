/*
 * Keeps typed values in a sorted map and counts the changes made to them. A read gives the stored
 * value only when its type matches. A write that alters something updates the map first, then
 * raises the revision, then calls a hook through which a derived store can follow. Removals call
 * the other hook, since they end the life of entries whose addresses the first one handed out.
 */
#include "platform/store/MemoryPreferencesStore.h"

#include <bit>

namespace fi {

PreferenceType TypeOf(const PreferenceValue& value) {
    // The cases follow the order of the alternatives in PreferenceValue, so reordering them there
    // means changing this too.
    switch (value.index()) {
        case 0: return PreferenceType::Int;
        case 1: return PreferenceType::Float;
        default: return PreferenceType::String;
    }
}

const char* PreferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int: return "int";
        case PreferenceType::Float: return "float";
        case PreferenceType::String: return "string";
    }
    return "?";
}

// Starting values do not count as unsaved: both revisions stay 0.
MemoryPreferencesStore::MemoryPreferencesStore(std::map<std::string, PreferenceValue> values)
    : values_(std::move(values)) {}

bool MemoryPreferencesStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

namespace {
// Null both for a missing key and for a value of another type, so GetInt() on a stored float gives
// the default, with no conversion.
template <typename T>
const T* Find(const std::map<std::string, PreferenceValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int32_t MemoryPreferencesStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(values_, key);
    return value ? *value : defaultValue;
}

float MemoryPreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(values_, key);
    return value ? *value : defaultValue;
}

std::string MemoryPreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(values_, key);
    return value ? *value : defaultValue;
}

// Writing the value a key already holds (the same bits for a float) is no change, so the store does not
// count as unsaved for it.
void MemoryPreferencesStore::Set(const std::string& key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == value.index()) {
        const float* a = std::get_if<float>(&it->second);
        // Comparing bits makes -0.0 written over 0.0 a change, though == calls them equal, and
        // makes rewriting a NaN with the same bits none.
        const bool same = a ? std::bit_cast<uint32_t>(*a) == std::bit_cast<uint32_t>(std::get<float>(value))
                            : it->second == value;
        if (same) return;
    }
    // Assigning in place, even when the type changes, keeps the entry at the address that earlier
    // OnEntrySet() calls gave out.
    if (it != values_.end()) it->second = std::move(value);
    else it = values_.emplace(key, std::move(value)).first;
    ++revision_;
    OnEntrySet(*it);
}

void MemoryPreferencesStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void MemoryPreferencesStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void MemoryPreferencesStore::SetString(const std::string& key, const std::string& value) {
    // A text rewritten in place keeps its memory, so a key rewritten every minute allocates nothing.
    auto it = values_.find(key);
    if (auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second)) {
        if (*text == value) return;
        text->assign(value);
        ++revision_;
        OnEntrySet(*it);
        return;
    }
    Set(key, value);
}

void MemoryPreferencesStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    ++revision_;
    // The erased entry's address is no longer valid, so a derived store that kept it has to let it
    // go.
    OnEntriesReplaced();
}
void MemoryPreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    ++revision_;
    OnEntriesReplaced();
}

std::vector<PreferenceEntry> MemoryPreferencesStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back(PreferenceEntry{key, value});
    return entries;
}

}  // namespace fi
