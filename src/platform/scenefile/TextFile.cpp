#include "platform/scenefile/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

namespace {

// Why a file would not open, in the words of the other messages; the system's own words otherwise.
std::string WhyNotOpened(int error) {
    switch (error) {
        case ENOENT: return "no such file";
        case ENOTDIR: return "a part of the path is a file, not a folder";
        case EACCES: return "permission denied";
        default: return std::strerror(error);
    }
}

}  // namespace

std::string TextFile::ReadNamed(const std::string& path, const std::string& kind, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        text.clear();
        return path + ": is a folder, not a " + kind;
    }
    errno = 0;
    const Outcome outcome = Read(path, text);
    const int openError = errno;
    switch (outcome) {
        case Outcome::CannotOpen: return path + ": cannot open the " + kind + ": " + WhyNotOpened(openError);
        case Outcome::CannotRead: return path + ": cannot read the " + kind;
        case Outcome::Read: break;
    }
    return "";
}

}  // namespace fi
