#include "platform/scenefile/JsonTextBounds.h"

namespace fi {

std::string JsonTextBounds::Check(std::string_view text, const std::string& fileName, const char* kind) {
    if (text.size() > kMostBytes) {
        return fileName + ": the " + kind + " is " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(kMostBytes) + " one may have";
    }
    // Brackets outside strings; a broken text is left to the parser, which says where it breaks.
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > kMostNesting) {
                return fileName + ":" + std::to_string(line) + ": nested more than " + std::to_string(kMostNesting) +
                       " levels deep";
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return "";
}

}  // namespace fi
