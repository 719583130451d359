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
    bool ok = false;
    std::string bytes = ReadWhole(movedAsidePath, ok);
    if (!ok) return;
    const std::string key = std::string(kStorageKey) + ".damaged";
    freight_storage_write(key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    Log::Warning("The damaged saved game was kept in localStorage \"" + key + "\"");
}

}  // namespace fi::web
