#include "app/web/WebStorageMirror.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace {

// 1 when the key was read into the file, 0 when the page has no copy, -1 when storage is blocked.
EM_JS(int, freight_storage_restore, (const char* key, const char* path), {
    var text;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    if (text === null) return 0;
    var file = UTF8ToString(path);
    FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
    // The store format is bytes: localStorage keeps them one per character, as Latin-1.
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    FS.writeFile(file, bytes);
    return 1;
});

EM_JS(int, freight_storage_write, (const char* key, const char* data, int length), {
    var text = '';
    for (var i = 0; i < length; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(length, i + 8192)));
    try {
        window.localStorage.setItem(UTF8ToString(key), text);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Copies the text under `from` to `to` as it is (any characters); 1 when the browser kept it, 0 when it
// refused (storage full or blocked), -1 when there is nothing under `from`.
EM_JS(int, freight_storage_copy, (const char* from, const char* to), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(from));
        if (text === null) return -1;
        window.localStorage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, freight_make_folder, (const char* path), { FS.mkdirTree(UTF8ToString(path)); });

std::string ReadWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

}  // namespace

namespace fi::web {

void WebStorageMirror::Restore() {
    freight_make_folder("/save");
    int restored = freight_storage_restore(kStorageKey, kStorePath);
    if (restored < 0) Log::Warning("The browser blocks its storage: this game's progress will not be kept");
    struct stat info;
    if (stat(kStorePath, &info) == 0) {
        lastStamp_ = static_cast<int64_t>(info.st_mtime);
        lastSize_ = static_cast<int64_t>(info.st_size);
    }
}

bool WebStorageMirror::CopyIfChanged() {
    struct stat info;
    if (stat(kStorePath, &info) != 0) return true;  // nothing saved yet
    // A save replaces the file, so a new inode, time or size tells it apart; the bytes decide.
    const int64_t stamp = static_cast<int64_t>(info.st_mtime) * 1'000'003 + static_cast<int64_t>(info.st_ino);
    if (stamp == lastStamp_ && static_cast<int64_t>(info.st_size) == lastSize_) return true;
    if (holdingDamagedCopy_) return false;
    bool ok = false;
    std::string bytes = ReadWhole(kStorePath, ok);
    if (!ok) return false;
    lastStamp_ = stamp;
    lastSize_ = static_cast<int64_t>(info.st_size);
    if (!freight_storage_write(kStorageKey, bytes.data(), static_cast<int>(bytes.size()))) {
        Log::Warning(std::string("The browser refused to keep the saved game (localStorage \"") + kStorageKey +
                     "\"): storage is full or blocked");
        return false;
    }
    return true;
}

void WebStorageMirror::KeepMovedAside(const std::string& movedAsidePath) {
    if (movedAsidePath.empty()) return;
    // The page's own text, not the file made from it: the file keeps one byte per character and so
    // loses every character above 255.
    const std::string key = std::string(kStorageKey) + ".damaged";
    const int copied = freight_storage_copy(kStorageKey, key.c_str());
    if (copied == 1) {
        Log::Warning("The damaged saved game was kept in localStorage \"" + key + "\"");
        return;
    }
    if (copied < 0) return;  // the page had no copy: the file came from elsewhere
    holdingDamagedCopy_ = true;
    Log::Error("The damaged saved game could not be copied to localStorage \"" + key +
               "\" (storage is full or blocked); it stays in \"" + kStorageKey +
               "\" and this game's progress will not be kept, so as not to replace it");
}

}  // namespace fi::web
