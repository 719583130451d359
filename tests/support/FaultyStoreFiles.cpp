/*
 * Passes file calls through to the system's own implementation, except those a test has chosen to
 * fail. Each override first asks Faulty, which counts the call and compares that count with the
 * fault set for its kind; on a match the override returns -1 with errno already set, and otherwise
 * the result comes from System(). Each kind has its own counter and at most one fault.
 */
#include "support/FaultyStoreFiles.h"

#include <unistd.h>

#include <cerrno>

namespace fi::testing {

const char* StoreCallName(StoreCall call) {
    switch (call) {
        case StoreCall::Open: return "open";
        case StoreCall::Read: return "read";
        case StoreCall::Write: return "write";
        case StoreCall::Fsync: return "fsync";
        case StoreCall::Close: return "close";
        case StoreCall::Fstat: return "fstat";
        case StoreCall::Lstat: return "lstat";
        case StoreCall::Readlink: return "readlink";
        case StoreCall::Rename: return "rename";
        case StoreCall::RenameNoReplace: return "rename (no replace)";
        case StoreCall::Unlink: return "unlink";
    }
    // Reached only by a value outside the enumerators, as the switch has no default.
    return "?";
}

// Replaces any earlier fault for the same call. The count is not reset, so after three writes the
// next one is number 4.
void FaultyStoreFiles::Fail(StoreCall call, int error, int nth, bool always) { faults_[call] = Fault{error, nth, always}; }

// A call never made has no entry and counts as 0; find is used because operator[] would insert
// one.
int FaultyStoreFiles::Count(StoreCall call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
}

bool FaultyStoreFiles::Faulty(StoreCall call) {
    // Counted before the fault lookup, so calls made with no fault set, and failed ones, count
    // too. With nth 2, write 1 passes, write 2 fails and write 3 passes, or fails as well if
    // always is set.
    const int n = ++counts_[call];
    auto it = faults_.find(call);
    if (it == faults_.end()) return false;
    const Fault& f = it->second;
    if (n == f.nth || (f.always && n > f.nth)) {
        errno = f.error;
        return true;
    }
    return false;
}

int FaultyStoreFiles::Open(const std::string& path, int flags, mode_t mode) {
    return Faulty(StoreCall::Open) ? -1 : System().Open(path, flags, mode);
}
ssize_t FaultyStoreFiles::Read(int fd, void* buffer, size_t size) {
    return Faulty(StoreCall::Read) ? -1 : System().Read(fd, buffer, size);
}
ssize_t FaultyStoreFiles::Write(int fd, const void* bytes, size_t size) {
    return Faulty(StoreCall::Write) ? -1 : System().Write(fd, bytes, size);
}
int FaultyStoreFiles::Fsync(int fd) { return Faulty(StoreCall::Fsync) ? -1 : System().Fsync(fd); }
int FaultyStoreFiles::Close(int fd) {
    // A failing close still lets go of the descriptor, as close(2) does.
    if (Faulty(StoreCall::Close)) {
        // The real close may overwrite errno, so the injected error is saved and put back for the
        // caller.
        const int error = errno;
        System().Close(fd);
        errno = error;
        return -1;
    }
    return System().Close(fd);
}
int FaultyStoreFiles::Fstat(int fd, struct stat* info) { return Faulty(StoreCall::Fstat) ? -1 : System().Fstat(fd, info); }
int FaultyStoreFiles::Lstat(const std::string& path, struct stat* info) {
    return Faulty(StoreCall::Lstat) ? -1 : System().Lstat(path, info);
}
ssize_t FaultyStoreFiles::Readlink(const std::string& path, std::string& target) {
    return Faulty(StoreCall::Readlink) ? -1 : System().Readlink(path, target);
}
int FaultyStoreFiles::Rename(const std::string& from, const std::string& to) {
    return Faulty(StoreCall::Rename) ? -1 : System().Rename(from, to);
}
int FaultyStoreFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    return Faulty(StoreCall::RenameNoReplace) ? -1 : System().RenameNoReplace(from, to);
}
int FaultyStoreFiles::Unlink(const std::string& path) { return Faulty(StoreCall::Unlink) ? -1 : System().Unlink(path); }

}  // namespace fi::testing
