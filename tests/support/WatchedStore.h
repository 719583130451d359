#pragma once
// An in-memory store that also counts saves and lists every key written, in order.
#include <string>
#include <vector>

#include "platform/store/MemoryPreferencesStore.h"

namespace fi::testing {

class WatchedStore : public MemoryPreferencesStore {
public:
    int saves = 0;
    std::vector<std::string> writes;
    bool listWrites = true;  // off where a test counts the game's own heap allocations

    bool Save() override {
        ++saves;
        return true;
    }
    void SetInt(const std::string& key, int32_t value) override {
        if (listWrites) writes.push_back(key);
        MemoryPreferencesStore::SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        if (listWrites) writes.push_back(key);
        MemoryPreferencesStore::SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        if (listWrites) writes.push_back(key);
        MemoryPreferencesStore::SetString(key, value);
    }
};

}  // namespace fi::testing
