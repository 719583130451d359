#pragma once
// Looking through the game's log from a test: did some line say this?
#include <string>

#include "platform/core/Log.h"

namespace fi::testing {

/// True when a kept line of the log holds `part`.
inline bool LogContains(const std::string& part) {
    for (const LogLine& line : Log::Lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace fi::testing
