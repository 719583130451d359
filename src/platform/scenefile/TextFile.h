#pragma once
// Reading a content file (a scene, the settings, a script) whole into memory in one go: a scene of
// a few megabytes is read in large blocks, not a character at a time through a stream.
#include <string>

namespace fi {

struct TextFile {
    enum class Outcome { Read, CannotOpen, CannotRead };
    /// The bytes of the file at `path` in `text`, or why they are not there.
    static Outcome Read(const std::string& path, std::string& text);
};

}  // namespace fi
