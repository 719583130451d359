#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace fi {

enum class PreferenceType { Int, Float, String };

/// A stored value: a 32-bit integer, a 32-bit float or a text (any bytes).
using PreferenceValue = std::variant<int32_t, float, std::string>;

PreferenceType TypeOf(const PreferenceValue& value);
const char* PreferenceTypeName(PreferenceType type);

/// One key with its value, as listed for dumps.
struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    PreferenceType Type() const { return TypeOf(value); }
};

/// The game's persistent key-value store. A key holds one value of one type; reading it as another type
/// gives the default, as if it were missing.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;

    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    /// Writes the store to its medium; false (with a logged reason) when that failed.
    virtual bool Save() = 0;

    /// True when a value changed since the store was read or last saved.
    virtual bool HasUnsavedChanges() const = 0;

    /// Asks whoever runs the frames to save once the current frame is over (after a purchase, so that
    /// everything the purchase writes lands in one save).
    void RequestSave() { saveRequested_ = true; }
    /// Whether a save was asked for since the last call.
    bool TakeSaveRequest() {
        const bool requested = saveRequested_;
        saveRequested_ = false;
        return requested;
    }

    /// Every key with its value, sorted by key.
    virtual std::vector<PreferenceEntry> Entries() const = 0;

private:
    bool saveRequested_ = false;
};

}  // namespace fi
