#pragma once
// Where each value of a JSON text sits, so that content errors can name the line they come from.
// The JSON library parses without keeping positions; a second, light pass over the same text refuses
// duplicate keys, which the library would silently collapse into one. The line of every object member
// and array element under its JSON pointer ("/objects/2/components/FactorySC/Money") is worked out only
// when a line is first asked for: a file that loads without a message never pays for the index.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace fi {

class JsonSourceMap {
public:
    /// Checks `text`, which must already have parsed as JSON and must outlive this map. False (with
    /// `error` set to "LINE: duplicate key ...") when an object repeats a key, or when values nest over
    /// 512 deep.
    bool Build(const std::string& text, std::string& error);

    /// The line (from 1) of the value at `pointer`, or of its nearest indexed ancestor; 0 if unknown.
    int LineOf(const std::string& pointer) const;

    /// A pointer one level below `parent`: a member key (escaped as JSON pointers require) or an index.
    static std::string Child(const std::string& parent, const std::string& key);
    static std::string Child(const std::string& parent, size_t index);

    /// Line and column (both from 1) of a byte offset into `text`.
    static void LineColumn(const std::string& text, size_t byteOffset, int& line, int& column);

private:
    struct Scanner;
    const std::string* text_ = nullptr;
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, int> lines_;
};

}  // namespace fi
