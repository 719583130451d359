#pragma once
// The saved game in the browser: the store is a file of the ordinary store format in the program's
// memory file system, copied from the page's localStorage before the game starts and back to it
// after every save. localStorage writes at once, so a save made while the page is being closed
// still lands.
#include <cstdint>
#include <string>

namespace fi::web {

class WebStorageMirror {
public:
    static constexpr const char* kStorePath = "/save/freight-isles.prefs";
    static constexpr const char* kStorageKey = "freight-isles.store";

    /// Writes the stored copy (if any) into the memory file system at kStorePath.
    void Restore();
    /// Copies the store file to localStorage if it changed since the last copy. False (with a
    /// warning in the log) when the browser refused it, for instance with storage full or blocked.
    bool CopyIfChanged();
    /// A damaged copy that the store moved aside is kept under its own key rather than lost: the page's
    /// text itself is copied, character for character. When the browser has no room for the copy, the
    /// damaged text stays under the main key and no save is copied over it.
    void KeepMovedAside(const std::string& movedAsidePath);

private:
    int64_t lastStamp_ = -1;
    int64_t lastSize_ = -1;
    /// The main key holds the only copy of a damaged save: saves stay in memory only.
    bool holdingDamagedCopy_ = false;
};

}  // namespace fi::web
