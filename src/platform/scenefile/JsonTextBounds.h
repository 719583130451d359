#pragma once
// How big and how deep a JSON file of the game (a scene, a runner script) may be before it is read: a
// file far larger than any map, or nested deeper than any map needs, is refused with a message naming the
// file and line instead of being read until memory or the stack runs out.
#include <cstddef>
#include <string>
#include <string_view>

namespace fi {

class JsonTextBounds {
public:
    static constexpr size_t kMostBytes = 64u << 20;
    static constexpr int kMostNesting = 512;

    /// "" when `text` is within the bounds; else "FILE[:LINE]: what is wrong". `kind` names the file's
    /// kind in the message ("scene file", "script").
    static std::string Check(std::string_view text, const std::string& fileName, const char* kind);
};

}  // namespace fi
