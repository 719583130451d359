#pragma once
// A disk in memory that keeps apart what a store made durable from what it only wrote, and can lose power.
//
// Every call that changes the disk (creating a file, a write, an fsync, a rename, a removal) is recorded
// in order. A file's data becomes durable when the file is flushed (fsync of the file); the names in a
// folder (new files, renames, removals) become durable when the folder is flushed. CutPowerAfter(n)
// lets the first n recorded calls happen and then fails every later call with EIO, as a machine would
// that lost power there; AfterPowerCut() is the disk as it comes back: the durable names only, each with
// the data last flushed to it. Everything written but not flushed, and every rename whose folder was
// not flushed, is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StoreFiles.h"

namespace fi::testing {

class PowerCutStoreFiles : public StoreFiles {
public:
    /// A disk with the one folder `folder`, empty.
    explicit PowerCutStoreFiles(std::string folder);

    /// Makes the disk lose power once `calls` more changing calls have happened.
    void CutPowerAfter(int64_t calls) { cutAt_ = recorded_ + calls; }
    /// How many changing calls were made (and recorded) so far.
    int64_t Recorded() const { return recorded_; }
    /// What the disk holds when power comes back; the record of calls starts again from there.
    std::unique_ptr<PowerCutStoreFiles> AfterPowerCut() const;
    /// The current (not necessarily durable) bytes of a file; false if there is no such name.
    bool Contents(const std::string& path, std::string& bytes) const;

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
    struct Node {
        std::string data;         ///< what reads see now
        std::string durableData;  ///< what the disk holds after a power cut
    };
    struct Handle {
        std::shared_ptr<Node> node;  ///< null for the folder
        size_t offset = 0;
        bool writable = false;
    };

    /// Counts a changing call; false (errno EIO) once the power is out.
    bool Powered();
    bool InFolder(const std::string& path) const;

    std::string folder_;
    std::map<std::string, std::shared_ptr<Node>> names_;         ///< the folder as reads see it
    std::map<std::string, std::shared_ptr<Node>> durableNames_;  ///< the folder as last flushed
    std::map<int, Handle> handles_;
    int nextFd_ = 3;
    int64_t recorded_ = 0;
    int64_t cutAt_ = INT64_MAX;
};

}  // namespace fi::testing
