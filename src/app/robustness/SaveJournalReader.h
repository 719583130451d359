#pragma once
// Reads the journal a JournaledFilePreferencesStore keeps: the saves begun and finished, in order.
// A line cut short by a kill (no newline yet) is not counted.
#include <cstdint>
#include <string>
#include <vector>

namespace fi {

struct JournalledSave {
    long long number = 0;
    uint32_t crc = 0;  ///< CRC-32 of the bytes the save writes
    bool done = false;
    bool ok = false;
};

struct SaveJournalRead {
    bool ok = false;
    std::string error;
    std::vector<JournalledSave> saves;  ///< one per "begin", with its "done" when it came
};

SaveJournalRead ReadSaveJournal(const std::string& text);

}  // namespace fi
