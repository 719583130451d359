#include "platform/scenefile/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fi {

TextFile::Outcome TextFile::Read(const std::string& path, std::string& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    text.clear();
    if (!file) return Outcome::CannotOpen;
    // The size, when the file has one, lets the text be allocated once; a pipe or a device is read to
    // its end all the same.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(file.get());
        if (size > 0) text.reserve(static_cast<size_t>(size));
        std::rewind(file.get());
    }
    char block[1 << 16];
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, file.get());
        text.append(block, n);
        if (n < sizeof block) break;
    }
    return std::ferror(file.get()) ? Outcome::CannotRead : Outcome::Read;
}

std::string TextFile::ReadNamed(const std::string& path, const std::string& kind, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        text.clear();
        return path + ": is a folder, not a " + kind;
    }
    switch (Read(path, text)) {
        case Outcome::CannotOpen: return path + ": cannot open the " + kind;
        case Outcome::CannotRead: return path + ": cannot read the " + kind;
        case Outcome::Read: break;
    }
    return "";
}

}  // namespace fi
