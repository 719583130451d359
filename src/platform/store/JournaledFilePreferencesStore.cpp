/*
 * Brackets the file store's save between two journal lines that share a save number and a checksum
 * of the encoded values. The journal stays open for the object's lifetime. Trouble with it is
 * logged and does not alter the result of Save().
 */
#include "platform/store/JournaledFilePreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/store/Crc32.h"
#include "platform/core/Log.h"
#include "platform/store/PreferencesFileFormat.h"

namespace fi {

JournaledFilePreferencesStore::JournaledFilePreferencesStore(std::string path, std::string journalPath, StoreFiles& files)
    : FilePreferencesStore(std::move(path), files) {
    // Appending keeps the lines of earlier runs; saves_ starts from 0 in each object, so numbers
    // can repeat from 1 within one journal.
    journalFd_ = open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (journalFd_ < 0) Log::Error("Save journal " + journalPath + " cannot be opened: " + std::strerror(errno));
}

JournaledFilePreferencesStore::~JournaledFilePreferencesStore() {
    if (journalFd_ >= 0) close(journalFd_);
}

// One write per line, flushed before the caller goes on: a line in the journal is a fact on disk.
void JournaledFilePreferencesStore::Append(const std::string& line) {
    if (journalFd_ < 0) return;
    if (write(journalFd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || fsync(journalFd_) != 0)
        Log::Error(std::string("Save journal cannot be written: ") + std::strerror(errno));
}

bool JournaledFilePreferencesStore::Save() {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(PreferencesFileFormat::Encode(Values()))));
    const std::string n = std::to_string(++saves_);
    // Has to come before the store file can change, or a crash could leave contents that no
    // journal line accounts for.
    Append("begin " + n + " " + crc + "\n");
    const bool ok = FilePreferencesStore::Save();
    Append("done " + n + " " + crc + (ok ? " ok\n" : " failed\n"));
    return ok;
}

}  // namespace fi
