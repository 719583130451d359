#include "platform/store/FilePreferencesStore.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/PreferencesFileFormat.h"

namespace fi {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

void FolderOf(const std::string& path, std::string& folder) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) folder.assign(".");
    else if (slash == 0) folder.assign("/");
    else folder.assign(path, 0, slash);
}

std::string FolderOf(const std::string& path) {
    std::string folder;
    FolderOf(path, folder);
    return folder;
}

bool WriteAll(StoreFiles& files, int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = files.Write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(StoreFiles& files, const std::string& folder) {
    int fd = files.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = files.Fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    const int syncError = errno;
    files.Close(fd);
    errno = syncError;
    return ok;
}

/// Creates `temporaryPath` afresh: the descriptor, or -1 with `error` set. `taken` tells whether the
/// name was already there (EEXIST, EISDIR), so another attempt may follow.
int CreateTemporaryFile(StoreFiles& files, const std::string& temporaryPath, int& error, bool& taken) {
    int fd = files.Open(temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    error = errno;
    taken = error == EEXIST || error == EISDIR;
    return -1;
}

/// Opens a fresh temporary file beside `path`. A leftover one from an interrupted save is removed
/// (it never became the store); a name taken by something that cannot be removed is skipped. The
/// file is created first and the name looked at only when it is taken: a save that finds no leftover,
/// as nearly all do, makes no extra call (under node a look-up of a missing file raises an error
/// object, which costs more than the rest of the save's file calls).
int OpenTemporaryFile(StoreFiles& files, const std::string& path, std::string& temporaryPath, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath.assign(path).append(".saving");
        if (attempt > 0) temporaryPath.append("-").append(std::to_string(attempt));
        bool taken = false;
        int fd = CreateTemporaryFile(files, temporaryPath, error, taken);
        if (fd >= 0) return fd;
        if (!taken) return -1;
        struct stat info;
        if (files.Lstat(temporaryPath, &info) == 0) {
            if (S_ISDIR(info.st_mode) || files.Unlink(temporaryPath) != 0) continue;
        }
        fd = CreateTemporaryFile(files, temporaryPath, error, taken);
        if (fd >= 0) return fd;
        if (!taken) return -1;
    }
    error = EEXIST;
    return -1;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::string path, StoreFiles& files) : path_(std::move(path)), files_(files) {
    Load();
}

FilePreferencesStore::ReadResult FilePreferencesStore::ReadFile(const std::string& path, StoreFiles& files) {
    ReadResult result;
    // Not blocking: a pipe put where the store should be is reported, not waited on for ever.
    int fd = files.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.ok = result.missing = true;
            return result;
        }
        if (errno == EISDIR) {
            result.damaged = true;
            result.error = "it is a folder, not a file";
        } else {
            result.error = "cannot open it: " + ErrnoText(errno);
        }
        return result;
    }
    struct stat info;
    if (files.Fstat(fd, &info) != 0) {
        result.error = "cannot inspect it: " + ErrnoText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        result.damaged = true;
        result.error = "it is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "it is not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        result.damaged = true;
        result.error = "it is " + std::to_string(info.st_size) + " bytes, more than a preferences file can be";
    }
    std::string bytes;
    if (result.error.empty()) {
        char buffer[65536];
        while (true) {
            ssize_t n = files.Read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = "cannot read it: " + ErrnoText(errno);
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            if (bytes.size() > kMaxFileBytes) {
                result.damaged = true;
                result.error = "it is larger than a preferences file can be";
                break;
            }
        }
    }
    files.Close(fd);
    if (!result.error.empty()) return result;

    PreferencesFileFormat::ParseResult parsed = PreferencesFileFormat::Parse(bytes);
    if (!parsed.ok) {
        result.damaged = true;
        result.error = parsed.error;
        return result;
    }
    result.ok = true;
    result.values = std::move(parsed.values);
    return result;
}

void FilePreferencesStore::Load() {
    ReadResult read = ReadFile(path_, files_);
    if (read.ok) {
        if (read.missing) Log::Info("Preferences file " + path_ + " does not exist yet; starting with empty preferences");
        ReplaceValues(std::move(read.values));
        MarkSaved();
        return;
    }
    if (!read.damaged) {
        // Nothing says the file is damaged: it may be whole and only out of reach for now (a file left
        // owned by another user, a disk error, too many open files). It stays as it is.
        readError_ = "Preferences file " + path_ + " cannot be read (" + read.error +
                     "); it is left as it is and nothing will be saved over it";
        Log::Error(readError_);
        return;
    }
    if (MoveUnreadableFileAside(read.error)) {
        Log::Error("Preferences file " + path_ + " could not be read (" + read.error + "); moved it to " +
                   movedAsidePath_ + " and started with empty preferences");
    }
}

bool FilePreferencesStore::FileToReplace(std::string& target, std::string& error) const {
    target.assign(path_);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (files_.Lstat(target, &info) != 0) {
            if (errno == ENOENT) return true;  // a new file (or a link to one not made yet)
            error = "cannot inspect " + target + ": " + ErrnoText(errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        std::string link;
        if (files_.Readlink(target, link) < 0) {
            error = "cannot read the link " + target + ": " + ErrnoText(errno);
            return false;
        }
        target = !link.empty() && link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    error = path_ + " is a chain of more than 40 links";
    return false;
}

bool FilePreferencesStore::MoveUnreadableFileAside(const std::string& reason) {
    std::string damaged, whyNot;
    if (!FileToReplace(damaged, whyNot)) damaged = path_;
    int error = EEXIST;
    for (int n = 1; n < 10000 && error == EEXIST; ++n) {
        std::string target = damaged + ".corrupt-" + std::to_string(n);
        error = files_.RenameNoReplace(damaged, target) == 0 ? 0 : errno;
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
    if (!readError_.empty()) {
        Log::Error("Preferences not saved: " + path_ + " could not be read when the game started, and saving would "
                   "replace it");
        return false;
    }
    if (unreadableFileInTheWay_) {
        ReadResult again = ReadFile(path_, files_);
        if (!again.ok && (!again.damaged || !MoveUnreadableFileAside(again.error))) {
            Log::Error("Preferences not saved: the unreadable file " + path_ + " is still in the way");
            return false;
        }
        if (!again.ok) {
            Log::Error("Preferences file " + path_ + " could not be read (" + again.error + "); moved it to " +
                       movedAsidePath_ + " before saving");
        }
        unreadableFileInTheWay_ = false;
    }

    // The buffers of a save are kept from one save to the next, so autosaves allocate nothing.
    const std::string& bytes = image_.Bytes(Values());
    std::string& target = saveBuffers_.target;
    std::string& temporaryPath = saveBuffers_.temporaryPath;
    if (bytes.size() > kMaxFileBytes) {
        Log::Error("Preferences not saved: they would take " + std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(kMaxFileBytes) + " a preferences file can be read back with; " + path_ +
                   " keeps the last save");
        return false;
    }
    std::string failure;
    if (!FileToReplace(target, failure)) {
        Log::Error("Preferences not saved: " + failure);
        return false;
    }
    int error = 0;
    int fd = OpenTemporaryFile(files_, target, temporaryPath, error);
    if (fd < 0) {
        Log::Error("Preferences not saved: cannot create " + temporaryPath + ": " + ErrnoText(error));
        return false;
    }
    if (!WriteAll(files_, fd, bytes)) {
        failure = "cannot write " + temporaryPath + ": " + ErrnoText(errno);
    } else if (files_.Fsync(fd) != 0) {
        failure = "cannot flush " + temporaryPath + " to disk: " + ErrnoText(errno);
    }
    if (files_.Close(fd) != 0 && failure.empty()) failure = "cannot close " + temporaryPath + ": " + ErrnoText(errno);
    if (failure.empty() && files_.Rename(temporaryPath, target) != 0) {
        failure = "cannot rename " + temporaryPath + " to " + target + ": " + ErrnoText(errno);
    }
    if (!failure.empty()) {
        files_.Unlink(temporaryPath);
        Log::Error("Preferences not saved: " + failure);
        return false;
    }
    MarkSaved();
    FolderOf(target, saveBuffers_.folder);
    if (!SyncFolder(files_, saveBuffers_.folder)) {
        // The new contents are in place; only their durability across a power cut is uncertain.
        Log::Warning("Preferences saved to " + target + ", but its folder could not be flushed to disk: " +
                     ErrnoText(errno));
    }
    return true;
}

}  // namespace fi
