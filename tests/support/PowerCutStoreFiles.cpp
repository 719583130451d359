/*
 * Keeps a one-folder file system in maps: names lead to shared nodes, and descriptors lead to
 * handles with a node and an offset. Calls that change the disk pass through Powered, which counts
 * them and refuses them after the cut, while opens and reads check the cut without counting. The
 * live and the durable name maps point at the same nodes, so flushing a file reaches it under
 * either map, whereas flushing the folder copies the whole live map over the durable one.
 */
#include "support/PowerCutStoreFiles.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace fi::testing {

PowerCutStoreFiles::PowerCutStoreFiles(std::string folder) : folder_(std::move(folder)) {}

std::unique_ptr<PowerCutStoreFiles> PowerCutStoreFiles::AfterPowerCut() const {
    // The new disk has no open handles, a count of 0 and no cut set, and this one stays unchanged.
    auto disk = std::make_unique<PowerCutStoreFiles>(folder_);
    // Files that share a node keep sharing it, so a file linked under two names stays one file.
    std::map<const Node*, std::shared_ptr<Node>> copies;
    for (const auto& [name, node] : durableNames_) {
        std::shared_ptr<Node>& copy = copies[node.get()];
        // Both fields take the flushed bytes, so a file whose name was flushed but whose data
        // never was comes back empty.
        if (!copy) copy = std::make_shared<Node>(Node{node->durableData, node->durableData});
        disk->names_[name] = copy;
        disk->durableNames_[name] = copy;
    }
    return disk;
}

bool PowerCutStoreFiles::Contents(const std::string& path, std::string& bytes) const {
    auto it = names_.find(path);
    if (it == names_.end()) return false;
    bytes = it->second->data;
    return true;
}

bool PowerCutStoreFiles::Powered() {
    // Tested before counting, so a refused call leaves the count alone. After CutPowerAfter(2) on
    // a new disk, a create and a write raise it to 2, and the fsync that follows fails.
    if (recorded_ >= cutAt_) {
        errno = EIO;
        return false;
    }
    ++recorded_;
    return true;
}

// Accepts direct children only: for folder "/s", "/s/a" passes, while "/s/", "/s/a/b" and "/sa" do
// not.
bool PowerCutStoreFiles::InFolder(const std::string& path) const {
    return path.size() > folder_.size() + 1 && path.compare(0, folder_.size(), folder_) == 0 &&
           path[folder_.size()] == '/' && path.find('/', folder_.size() + 1) == std::string::npos;
}

int PowerCutStoreFiles::Open(const std::string& path, int flags, mode_t) {
    // Checked without counting, since opening an existing file without truncating it changes
    // nothing on the disk.
    if (recorded_ >= cutAt_) {
        errno = EIO;
        return -1;
    }
    if (path == folder_) {
        if ((flags & O_ACCMODE) != O_RDONLY) {
            errno = EISDIR;
            return -1;
        }
        // A handle with no node stands for the folder; Fsync and Fstat tell the two kinds apart by
        // that.
        handles_[nextFd_] = Handle{};
        return nextFd_++;
    }
    if (flags & O_DIRECTORY) {
        errno = ENOTDIR;
        return -1;
    }
    if (!InFolder(path)) {
        errno = ENOENT;
        return -1;
    }
    auto it = names_.find(path);
    if (it == names_.end()) {
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        // Creating and truncating are counted separately, so opening a new file for writing with
        // O_CREAT and O_TRUNC records two calls. A cut between them leaves the name in the live
        // map although the open fails.
        if (!Powered()) return -1;
        it = names_.emplace(path, std::make_shared<Node>()).first;
    } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
        errno = EEXIST;
        return -1;
    }
    Handle handle{it->second, 0, (flags & O_ACCMODE) != O_RDONLY};
    if ((flags & O_TRUNC) && handle.writable) {
        if (!Powered()) return -1;
        it->second->data.clear();
    }
    handles_[nextFd_] = handle;
    return nextFd_++;
}

ssize_t PowerCutStoreFiles::Read(int fd, void* buffer, size_t size) {
    auto it = handles_.find(fd);
    if (it == handles_.end() || !it->second.node) {
        errno = EBADF;
        return -1;
    }
    if (recorded_ >= cutAt_) {
        errno = EIO;
        return -1;
    }
    Handle& h = it->second;
    const std::string& data = h.node->data;
    // An offset can lie past the end once another handle truncates the file; testing that first
    // keeps the unsigned subtraction from wrapping. With 10 bytes, offset 8 and size 4, this gives
    // 2, and the next read gives 0 for end of file.
    const size_t n = h.offset >= data.size() ? 0 : std::min(size, data.size() - h.offset);
    std::memcpy(buffer, data.data() + h.offset, n);
    h.offset += n;
    return static_cast<ssize_t>(n);
}

ssize_t PowerCutStoreFiles::Write(int fd, const void* bytes, size_t size) {
    auto it = handles_.find(fd);
    if (it == handles_.end() || !it->second.node || !it->second.writable) {
        errno = EBADF;
        return -1;
    }
    if (!Powered()) return -1;
    Handle& h = it->second;
    std::string& data = h.node->data;
    // Grows the data first so that replace swaps exactly size bytes: 3 bytes at offset 4 of a
    // 6-byte file make it 7 long. A gap before the offset is filled with zeros.
    if (data.size() < h.offset + size) data.resize(h.offset + size);
    data.replace(h.offset, size, static_cast<const char*>(bytes), size);
    h.offset += size;
    return static_cast<ssize_t>(size);
}

int PowerCutStoreFiles::Fsync(int fd) {
    auto it = handles_.find(fd);
    if (it == handles_.end()) {
        errno = EBADF;
        return -1;
    }
    if (!Powered()) return -1;
    if (it->second.node) {
        it->second.node->durableData = it->second.node->data;
    } else {
        // Makes every create, rename and removal so far durable at once, but no file's data.
        durableNames_ = names_;
    }
    return 0;
}

// Neither recorded nor stopped by a cut, so descriptors can still be released afterwards.
int PowerCutStoreFiles::Close(int fd) {
    if (handles_.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

int PowerCutStoreFiles::Fstat(int fd, struct stat* info) {
    auto it = handles_.find(fd);
    if (it == handles_.end()) {
        errno = EBADF;
        return -1;
    }
    std::memset(info, 0, sizeof *info);
    if (it->second.node) {
        info->st_mode = S_IFREG | 0644;
        info->st_size = static_cast<off_t>(it->second.node->data.size());
    } else {
        info->st_mode = S_IFDIR | 0755;
    }
    return 0;
}

int PowerCutStoreFiles::Lstat(const std::string& path, struct stat* info) {
    std::memset(info, 0, sizeof *info);
    if (path == folder_) {
        info->st_mode = S_IFDIR | 0755;
        return 0;
    }
    auto it = names_.find(path);
    if (it == names_.end()) {
        errno = ENOENT;
        return -1;
    }
    info->st_mode = S_IFREG | 0644;
    info->st_size = static_cast<off_t>(it->second->data.size());
    return 0;
}

ssize_t PowerCutStoreFiles::Readlink(const std::string& path, std::string&) {
    // There are no symbolic links here, so an existing name gives EINVAL, as readlink(2) does for
    // other files.
    errno = names_.count(path) || path == folder_ ? EINVAL : ENOENT;
    return -1;
}

int PowerCutStoreFiles::Rename(const std::string& from, const std::string& to) {
    auto it = names_.find(from);
    if (it == names_.end() || !InFolder(to)) {
        errno = ENOENT;
        return -1;
    }
    if (!Powered()) return -1;
    // Holds the node before the erase invalidates the iterator. An existing target is replaced,
    // yet its old node lives on while a durable name or an open handle refers to it.
    std::shared_ptr<Node> node = it->second;
    names_.erase(it);
    names_[to] = node;
    return 0;
}

int PowerCutStoreFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    // Tested before Rename, so a refused call is not recorded.
    if (names_.count(to)) {
        errno = EEXIST;
        return -1;
    }
    return Rename(from, to);
}

int PowerCutStoreFiles::Unlink(const std::string& path) {
    auto it = names_.find(path);
    if (it == names_.end()) {
        errno = ENOENT;
        return -1;
    }
    if (!Powered()) return -1;
    // Drops only the live name: open handles go on using the node, and the durable name stays
    // until the folder is flushed.
    names_.erase(it);
    return 0;
}

}  // namespace fi::testing
