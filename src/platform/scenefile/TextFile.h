#pragma once
// Reading a content file (a scene, the settings, a script) whole into memory in one go: a scene of
// a few megabytes is read in large blocks, not a character at a time through a stream.
#include <string>

namespace fi {

struct TextFile {
    enum class Outcome { Read, CannotOpen, CannotRead };
    /// The bytes of the file at `path` in `text`, or why they are not there.
    static Outcome Read(const std::string& path, std::string& text);
    /// The same for a file the player or designer named, `kind` saying what it is ("scene file",
    /// "script file"): "" when `text` holds it, else the message, naming the path ("…: is a folder,
    /// not a scene file", "…: cannot open the scene file: no such file", "…: cannot read the scene file").
    static std::string ReadNamed(const std::string& path, const std::string& kind, std::string& text);
};

}  // namespace fi
