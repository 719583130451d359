/*
 * Passes the store's file calls on to the operating system, leaving return values and errno as the
 * system sets them. Two calls do more: reading a link refuses a target that may have been cut
 * short, and the rename that must not replace anything has a fallback for systems without the
 * flag. The one object handed out keeps no state between calls.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fi {

namespace {

class SystemStoreFiles final : public StoreFiles {
public:
    int Open(const std::string& path, int flags, mode_t mode) override { return open(path.c_str(), flags, mode); }
    ssize_t Read(int fd, void* buffer, size_t size) override { return read(fd, buffer, size); }
    ssize_t Write(int fd, const void* bytes, size_t size) override { return write(fd, bytes, size); }
    int Fsync(int fd) override { return fsync(fd); }
    int Close(int fd) override { return close(fd); }
    int Fstat(int fd, struct stat* info) override { return fstat(fd, info); }
    int Lstat(const std::string& path, struct stat* info) override { return lstat(path.c_str(), info); }

    ssize_t Readlink(const std::string& path, std::string& target) override {
        char buffer[4096];
        ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n < 0) return n;
        // readlink() neither ends the text with a zero nor reports a cut target, so a full buffer
        // counts as too long: 4095 bytes is the longest target accepted.
        if (static_cast<size_t>(n) == sizeof buffer) {
            errno = ENAMETOOLONG;
            return -1;
        }
        target.assign(buffer, static_cast<size_t>(n));
        return n;
    }

    int Rename(const std::string& from, const std::string& to) override { return std::rename(from.c_str(), to.c_str()); }

    int RenameNoReplace(const std::string& from, const std::string& to) override {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        // EINVAL and ENOSYS say that the file system or kernel lacks the flag, so the check below
        // takes over. Other errors, EEXIST among them, go to the caller.
        if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
        struct stat info;
        // Only ENOENT lets the rename go on; any other lstat() failure counts as an occupied name.
        if (lstat(to.c_str(), &info) == 0 || errno != ENOENT) {
            errno = EEXIST;
            return -1;
        }
        return std::rename(from.c_str(), to.c_str());
    }

    int Unlink(const std::string& path) override { return unlink(path.c_str()); }
};

}  // namespace

StoreFiles& StoreFiles::System() {
    static SystemStoreFiles files;
    return files;
}

}  // namespace fi
