#pragma once
// The system's file calls, with chosen calls made to fail with a chosen error: an I/O error on the one
// read of a start-up, a full disk on the write of a save. Kept beside the store tests as the way to put
// a fault into any single call a store makes.
#include <map>
#include <string>

#include "platform/store/StoreFiles.h"

namespace fi::testing {

enum class StoreCall { Open, Read, Write, Fsync, Close, Fstat, Lstat, Readlink, Rename, RenameNoReplace, Unlink };

const char* StoreCallName(StoreCall call);

class FaultyStoreFiles : public StoreFiles {
public:
    /// Call number `nth` (from 1) of `call` fails with `error`, and so does every later one if `always`.
    void Fail(StoreCall call, int error, int nth = 1, bool always = false);
    /// How many times `call` was made.
    int Count(StoreCall call) const;

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t size) override;
    ssize_t Write(int fd, const void* bytes, size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Fstat(int fd, struct stat* info) override;
    int Lstat(const std::string& path, struct stat* info) override;
    ssize_t Readlink(const std::string& path, std::string& target) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;

private:
    struct Fault {
        int error = 0;
        int nth = 0;
        bool always = false;
    };
    /// Counts the call; true (with errno set) when it is to fail.
    bool Faulty(StoreCall call);

    std::map<StoreCall, Fault> faults_;
    std::map<StoreCall, int> counts_;
};

}  // namespace fi::testing
