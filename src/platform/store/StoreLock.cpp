/*
 * Holds a store by an exclusive flock() on its lock file, kept through one open descriptor. fd_ is
 * set only once the lock is granted, so a failed Take() leaves the object holding nothing.
 */
#include "platform/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fi {

StoreLock::~StoreLock() { Release(); }

bool StoreLock::Take(const std::string& storePath, std::string& error) {
    // A lock held from before goes first: flock() would refuse a second descriptor of the same
    // file even within this process.
    Release();
    const std::string lockPath = LockPathFor(storePath);
    // Without O_CLOEXEC a program started by exec would inherit the descriptor and keep the lock
    // alive.
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + lockPath + " of the saved game: " + std::strerror(errno);
        return false;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // close() may change errno, so the reason is kept first.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) {
            error = "another game is already running on the saved game " + storePath +
                    "; close it first (two games on one store would overwrite each other's progress)";
        } else {
            error = "cannot lock the saved game " + storePath + " (" + lockPath + "): " + std::strerror(why);
        }
        return false;
    }
    fd_ = fd;
    return true;
}

void StoreLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // closing the only descriptor of the lock file lets the lock go
    fd_ = -1;
}

}  // namespace fi
