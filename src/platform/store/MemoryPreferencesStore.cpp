#include "platform/store/MemoryPreferencesStore.h"

namespace fi {

PreferenceType TypeOf(const PreferenceValue& value) {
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

MemoryPreferencesStore::MemoryPreferencesStore(std::map<std::string, PreferenceValue> values)
    : values_(std::move(values)) {}

bool MemoryPreferencesStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

namespace {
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

void MemoryPreferencesStore::SetInt(const std::string& key, int32_t value) { values_[key] = value; }
void MemoryPreferencesStore::SetFloat(const std::string& key, float value) { values_[key] = value; }
void MemoryPreferencesStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemoryPreferencesStore::DeleteKey(const std::string& key) { values_.erase(key); }
void MemoryPreferencesStore::DeleteAll() { values_.clear(); }

std::vector<PreferenceEntry> MemoryPreferencesStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back(PreferenceEntry{key, value});
    return entries;
}

}  // namespace fi
