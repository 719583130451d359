#pragma once
// The file calls a store file makes, one virtual per system call, so that tests can put faults into a
// save or a start-up read (an I/O error on one read, a full disk on one write) and can play a machine
// that loses power at any moment. Every call returns what the system call returns and sets errno as it
// does; the system's own calls are StoreFiles::System().
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace fi {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t Write(int fd, const void* bytes, size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Fstat(int fd, struct stat* info) = 0;
    virtual int Lstat(const std::string& path, struct stat* info) = 0;
    /// The target of a symbolic link; -1 with errno EINVAL when `path` is not one.
    virtual ssize_t Readlink(const std::string& path, std::string& target) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    /// Renames only when nothing is at `to`; -1 with errno EEXIST otherwise.
    virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;

    /// The running system's calls.
    static StoreFiles& System();
};

}  // namespace fi
