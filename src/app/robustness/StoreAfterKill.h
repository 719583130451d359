#pragma once
// What the crash test demands of the store after each kill: the file reads back whole, is exactly what
// its values encode to, still holds the finished game's keys, and is the last save begun or, when that
// one had not finished, the one before (or the store the run started from).
#include <cstdint>
#include <string>

#include "SaveJournalReader.h"

namespace fi {

struct StoreVerdict {
    bool lost = false;
    std::string why;
    uint32_t crc = 0;  ///< CRC-32 of the file as found
};

/// `folder` holds the store (a ".corrupt-" file there means the game gave up on it); `startCrc` is the
/// store the run started from; `keys` the padding keys it must still hold besides "Obuch" and consent.
StoreVerdict JudgeStoreAfterKill(const std::string& storePath, const std::string& folder, const SaveJournalRead& journal,
                                 uint32_t startCrc, int keys);

}  // namespace fi
