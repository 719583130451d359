#include "platform/store/FilePreferencesStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/PreferencesFileFormat.h"

namespace fi {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

/// Renames without replacing anything already at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    close(fd);
    return ok;
}

/// Opens a fresh temporary file beside `path`. A leftover one from an interrupted save is removed first
/// (it never became the store); a name taken by something that cannot be removed is skipped.
int OpenTemporaryFile(const std::string& path, std::string& temporaryPath, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = path + ".saving" + (attempt == 0 ? "" : "-" + std::to_string(attempt));
        struct stat info;
        if (lstat(temporaryPath.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode) || unlink(temporaryPath.c_str()) != 0) continue;
        }
        int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST && error != EISDIR) return -1;
    }
    error = EEXIST;
    return -1;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::string path) : path_(std::move(path)) { Load(); }

FilePreferencesStore::ReadResult FilePreferencesStore::ReadFile(const std::string& path) {
    ReadResult result;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.ok = result.missing = true;
            return result;
        }
        result.error = "cannot open it: " + ErrnoText(errno);
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        result.error = "cannot inspect it: " + ErrnoText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        result.error = "it is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "it is not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        result.error = "it is " + std::to_string(info.st_size) + " bytes, more than a preferences file can be";
    }
    std::string bytes;
    if (result.error.empty()) {
        char buffer[65536];
        while (true) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = "cannot read it: " + ErrnoText(errno);
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            if (bytes.size() > kMaxFileBytes) {
                result.error = "it is larger than a preferences file can be";
                break;
            }
        }
    }
    close(fd);
    if (!result.error.empty()) return result;

    PreferencesFileFormat::ParseResult parsed = PreferencesFileFormat::Parse(bytes);
    if (!parsed.ok) {
        result.error = parsed.error;
        return result;
    }
    result.ok = true;
    result.values = std::move(parsed.values);
    return result;
}

void FilePreferencesStore::Load() {
    ReadResult read = ReadFile(path_);
    if (read.ok) {
        if (read.missing) Log::Info("Preferences file " + path_ + " does not exist yet; starting with empty preferences");
        ReplaceValues(std::move(read.values));
        return;
    }
    if (MoveUnreadableFileAside(read.error)) {
        Log::Error("Preferences file " + path_ + " could not be read (" + read.error + "); moved it to " +
                   movedAsidePath_ + " and started with empty preferences");
    }
}

bool FilePreferencesStore::MoveUnreadableFileAside(const std::string& reason) {
    int error = EEXIST;
    for (int n = 1; n < 10000 && error == EEXIST; ++n) {
        std::string target = path_ + ".corrupt-" + std::to_string(n);
        error = RenameNoReplace(path_, target);
        if (error == 0) {
            movedAsidePath_ = target;
            unreadableFileInTheWay_ = false;
            return true;
        }
    }
    unreadableFileInTheWay_ = true;
    Log::Error("Preferences file " + path_ + " could not be read (" + reason + ") and could not be moved aside (" +
               ErrnoText(error) + "); started with empty preferences and will not save over it");
    return false;
}

bool FilePreferencesStore::Save() {
    if (unreadableFileInTheWay_) {
        ReadResult again = ReadFile(path_);
        if (!again.ok && !MoveUnreadableFileAside(again.error)) {
            Log::Error("Preferences not saved: the unreadable file " + path_ + " is still in the way");
            return false;
        }
        if (!again.ok) {
            Log::Error("Preferences file " + path_ + " could not be read (" + again.error + "); moved it to " +
                       movedAsidePath_ + " before saving");
        }
        unreadableFileInTheWay_ = false;
    }

    const std::string bytes = PreferencesFileFormat::Encode(Values());
    std::string temporaryPath;
    int error = 0;
    int fd = OpenTemporaryFile(path_, temporaryPath, error);
    if (fd < 0) {
        Log::Error("Preferences not saved: cannot create " + temporaryPath + ": " + ErrnoText(error));
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, bytes)) {
        failure = "cannot write " + temporaryPath + ": " + ErrnoText(errno);
    } else if (fsync(fd) != 0) {
        failure = "cannot flush " + temporaryPath + " to disk: " + ErrnoText(errno);
    }
    if (close(fd) != 0 && failure.empty()) failure = "cannot close " + temporaryPath + ": " + ErrnoText(errno);
    if (failure.empty() && std::rename(temporaryPath.c_str(), path_.c_str()) != 0) {
        failure = "cannot rename " + temporaryPath + " to " + path_ + ": " + ErrnoText(errno);
    }
    if (!failure.empty()) {
        unlink(temporaryPath.c_str());
        Log::Error("Preferences not saved: " + failure);
        return false;
    }
    if (!SyncFolder(FolderOf(path_))) {
        // The new contents are in place; only their durability across a power cut is uncertain.
        Log::Warning("Preferences saved to " + path_ + ", but its folder could not be flushed to disk: " +
                     ErrnoText(errno));
    }
    return true;
}

}  // namespace fi
