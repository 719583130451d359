#pragma once

#include <map>
#include <string>

#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesFileImage.h"
#include "platform/store/StoreFiles.h"

namespace fi {

/// A store kept in one file. It is read once when constructed; Save() replaces the file atomically (a new
/// file beside it, flushed to disk, renamed over the old one), so a crash at any moment leaves either the
/// old or the new contents.
///
/// A file that was read whole and is damaged is moved aside, never deleted, and the game starts from an
/// empty store. A file that could not be read (an I/O error, no permission, too many open files) is left
/// where it is: ReadError() says why, and the store never saves over it. A store file that is a symbolic
/// link is saved through the link: its target is replaced, the link stays.
class FilePreferencesStore : public MemoryPreferencesStore {
public:
    explicit FilePreferencesStore(std::string path, StoreFiles& files = StoreFiles::System());

    bool Save() override;

    const std::string& Path() const { return path_; }
    /// Where an unreadable file was moved at construction; empty if nothing was moved.
    const std::string& MovedAsidePath() const { return movedAsidePath_; }
    /// Why the file could not be read at construction; empty when it was read (or moved aside).
    const std::string& ReadError() const { return readError_; }

    struct ReadResult {
        bool ok = false;
        bool missing = false;  ///< no file there: ok, and an empty store
        bool damaged = false;  ///< when !ok: the file was read and is not a store (may be moved aside)
        std::string error;     ///< what is wrong, when !ok
        std::map<std::string, PreferenceValue> values;
    };
    /// Reads and checks a store file without changing anything on disk or in the log.
    static ReadResult ReadFile(const std::string& path, StoreFiles& files = StoreFiles::System());

    /// Largest file accepted; anything bigger is treated as damaged, and a save that would be bigger is
    /// refused, so the game never writes a store it could not read back.
    static constexpr size_t kMaxFileBytes = 64u << 20;

protected:
    void OnEntrySet(const Entry& entry) override { image_.Changed(entry); }
    void OnEntriesReplaced() override { image_.AllChanged(); }

private:
    void Load();
    bool MoveUnreadableFileAside(const std::string& reason);
    /// The file a save replaces: the store path, or the final target when it is a symbolic link.
    bool FileToReplace(std::string& target, std::string& error) const;

    std::string path_;
    StoreFiles& files_;
    std::string movedAsidePath_;
    std::string readError_;
    /// Set while an unreadable file could not be moved aside, so a save does not overwrite it.
    bool unreadableFileInTheWay_ = false;
    /// The file's text, kept from save to save so that a save encodes only what changed.
    PreferencesFileImage image_;
    struct SaveBuffers {
        std::string target, temporaryPath, folder;
    } saveBuffers_;
};

}  // namespace fi
