#pragma once

#include <map>

#include "platform/store/PreferencesStore.h"

namespace fi {

/// A store that lives in memory only; Save() keeps nothing. Also the base of stores with a medium.
class MemoryPreferencesStore : public PreferencesStore {
public:
    MemoryPreferencesStore() = default;
    explicit MemoryPreferencesStore(std::map<std::string, PreferenceValue> values);

    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;

    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    bool Save() override {
        MarkSaved();
        return true;
    }
    bool HasUnsavedChanges() const override { return revision_ != savedRevision_; }

    std::vector<PreferenceEntry> Entries() const override;

protected:
    using ValueMap = std::map<std::string, PreferenceValue>;
    using Entry = ValueMap::value_type;

    const ValueMap& Values() const { return values_; }
    void ReplaceValues(ValueMap values) {
        values_ = std::move(values);
        ++revision_;
        OnEntriesReplaced();
    }
    /// After `entry` was added or took a new value. It stays at this address until its key is removed.
    virtual void OnEntrySet(const Entry& entry) { (void)entry; }
    /// After keys were removed, or every value replaced.
    virtual void OnEntriesReplaced() {}
    /// What is in memory now is what the medium holds.
    void MarkSaved() { savedRevision_ = revision_; }

private:
    void Set(const std::string& key, PreferenceValue value);

    std::map<std::string, PreferenceValue> values_;
    /// Counts changes; equal to savedRevision_ while nothing changed since the last save.
    uint64_t revision_ = 0;
    uint64_t savedRevision_ = 0;
};

}  // namespace fi
