#pragma once
// A file store that also keeps a journal of its saves, for the crash test that kills the game at random
// moments and then checks what the store file holds. Each save appends, and flushes to disk,
//
//   begin <n> <crc>     before the save starts: the CRC-32 of the exact bytes it is about to write
//   done <n> <crc> ok   after it returns (or "failed")
//
// so whatever moment the process dies at, the store file must hold the last begun save or the one before.
// The save itself is the ordinary FilePreferencesStore::Save(), untouched and not slowed.
#include <string>

#include "platform/store/FilePreferencesStore.h"

namespace fi {

class JournaledFilePreferencesStore : public FilePreferencesStore {
public:
    JournaledFilePreferencesStore(std::string path, std::string journalPath, StoreFiles& files = StoreFiles::System());
    ~JournaledFilePreferencesStore() override;
    JournaledFilePreferencesStore(const JournaledFilePreferencesStore&) = delete;
    JournaledFilePreferencesStore& operator=(const JournaledFilePreferencesStore&) = delete;

    bool Save() override;

private:
    void Append(const std::string& line);

    int journalFd_ = -1;
    long long saves_ = 0;
};

}  // namespace fi
