#pragma once

#include <map>
#include <string>

#include "platform/store/MemoryPreferencesStore.h"

namespace fi {

/// A store kept in one file. It is read once when constructed; Save() replaces the file atomically (a new
/// file beside it, flushed to disk, renamed over the old one), so a crash at any moment leaves either the
/// old or the new contents. A file that cannot be read is moved aside, never deleted, and the game starts
/// from an empty store.
class FilePreferencesStore : public MemoryPreferencesStore {
public:
    explicit FilePreferencesStore(std::string path);

    bool Save() override;

    const std::string& Path() const { return path_; }
    /// Where an unreadable file was moved at construction; empty if nothing was moved.
    const std::string& MovedAsidePath() const { return movedAsidePath_; }

    struct ReadResult {
        bool ok = false;
        bool missing = false;  ///< no file there: ok, and an empty store
        std::string error;     ///< what is wrong, when !ok
        std::map<std::string, PreferenceValue> values;
    };
    /// Reads and checks a store file without changing anything on disk or in the log.
    static ReadResult ReadFile(const std::string& path);

    /// Largest file accepted; anything bigger is treated as damaged.
    static constexpr size_t kMaxFileBytes = 64u << 20;

private:
    void Load();
    bool MoveUnreadableFileAside(const std::string& reason);

    std::string path_;
    std::string movedAsidePath_;
    /// Set while an unreadable file could not be moved aside, so a save does not overwrite it.
    bool unreadableFileInTheWay_ = false;
};

}  // namespace fi
