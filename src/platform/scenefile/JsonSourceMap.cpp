#include "platform/scenefile/JsonSourceMap.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace fi {

// A recursive walk over text that is known to be valid JSON: only positions and keys matter here.
// With `lines` it records the line of every member and element; without, it only checks the keys.
struct JsonSourceMap::Scanner {
    Scanner(const std::string& scanned, std::unordered_map<std::string, int>* recorded) : text(scanned), lines(recorded) {}

    const std::string& text;
    std::unordered_map<std::string, int>* lines;
    std::string error;
    size_t pos = 0;
    int line = 1;
    int depth = 0;
    static constexpr int kDeepest = 512;  // no content nests this deep; beyond it the walk would risk the stack
    // An object's keys so far, one list per nesting depth so the lists are reused from object to object
    // (a deque, so a deeper object's list does not move the lists of the objects it is inside).
    std::deque<std::vector<std::string>> keysAtDepth;
    static constexpr size_t kKeysSearchedInPlace = 16;  // beyond this many keys an object's are hashed

    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    void Advance() {
        if (text[pos] == '\n') ++line;
        ++pos;
    }
    void SkipSpace() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            Advance();
    }
    // Reads a string token into `out`, decoded.
    void ReadString(std::string& out) {
        size_t start = pos;
        bool escaped = false;
        ++pos;  // opening quote
        while (pos < text.size() && text[pos] != '"') {
            if (text[pos] == '\\') {
                escaped = true;
                ++pos;
            }
            if (pos < text.size()) Advance();
        }
        if (pos < text.size()) ++pos;  // closing quote
        if (!escaped) {
            out.assign(text, start + 1, pos - start - 2);
            return;
        }
        std::string raw = text.substr(start, pos - start);
        try {
            out = nlohmann::json::parse(raw).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            out = raw;
        }
    }
    // Skips a string token; strings hold no line breaks (JSON escapes them).
    void SkipString() {
        ++pos;  // opening quote
        while (pos < text.size() && text[pos] != '"') pos += text[pos] == '\\' ? 2 : 1;
        if (pos < text.size()) ++pos;
    }
    bool Value(const std::string& pointer) {
        SkipSpace();
        char c = Peek();
        if (c == '{' || c == '[') {
            if (++depth > kDeepest) {
                error = std::to_string(line) + ": nested more than " + std::to_string(kDeepest) + " levels deep";
                return false;
            }
            bool ok = c == '{' ? Object(pointer) : Array(pointer);
            --depth;
            return ok;
        }
        if (c == '"') {
            SkipString();
            return true;
        }
        while (pos < text.size() && std::string_view(",]} \t\r\n").find(text[pos]) == std::string_view::npos) Advance();
        return true;
    }
    // False when `key` was already a key of the object whose keys so far are `keys`; adds it otherwise.
    static bool AddKey(std::vector<std::string>& keys, std::unordered_set<std::string>& hashed, std::string&& key) {
        if (!hashed.empty()) return hashed.insert(std::move(key)).second;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
        keys.push_back(std::move(key));
        if (keys.size() > kKeysSearchedInPlace) hashed.insert(keys.begin(), keys.end());
        return true;
    }
    bool Object(const std::string& pointer) {
        Advance();  // {
        if (keysAtDepth.size() <= static_cast<size_t>(depth)) keysAtDepth.resize(depth + 1);
        std::vector<std::string>& keys = keysAtDepth[depth];
        keys.clear();
        std::unordered_set<std::string> hashed;
        std::string key;
        SkipSpace();
        if (Peek() == '}') {
            Advance();
            return true;
        }
        while (pos < text.size()) {
            SkipSpace();
            int keyLine = line;
            ReadString(key);
            std::string child = lines ? JsonSourceMap::Child(pointer, key) : std::string();
            if (!AddKey(keys, hashed, std::string(key))) {
                error = std::to_string(keyLine) + ": duplicate key \"" + key + "\"";
                return false;
            }
            if (lines) (*lines)[child] = keyLine;
            SkipSpace();
            Advance();  // :
            if (!Value(child)) return false;
            SkipSpace();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            Advance();  // }
            return true;
        }
        return true;
    }
    bool Array(const std::string& pointer) {
        Advance();  // [
        SkipSpace();
        if (Peek() == ']') {
            Advance();
            return true;
        }
        for (size_t index = 0; pos < text.size(); ++index) {
            SkipSpace();
            std::string child = lines ? JsonSourceMap::Child(pointer, index) : std::string();
            if (lines) (*lines)[child] = line;
            if (!Value(child)) return false;
            SkipSpace();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            Advance();  // ]
            return true;
        }
        return true;
    }
};

bool JsonSourceMap::Build(const std::string& text, std::string& error) {
    text_ = &text;
    indexed_ = false;
    lines_.clear();
    Scanner s(text, nullptr);
    s.SkipSpace();
    if (!s.Value("")) {
        error = s.error;
        return false;
    }
    return true;
}

int JsonSourceMap::LineOf(const std::string& pointer) const {
    if (!indexed_ && text_) {
        // The text checked out whole in Build(), so this walk runs to its end.
        Scanner s(*text_, &lines_);
        s.SkipSpace();
        lines_[""] = s.line;
        s.Value("");
        indexed_ = true;
    }
    std::string p = pointer;
    while (true) {
        auto it = lines_.find(p);
        if (it != lines_.end()) return it->second;
        if (p.empty()) return 0;
        p = p.substr(0, p.rfind('/'));
    }
}

std::string JsonSourceMap::Child(const std::string& parent, const std::string& key) {
    std::string out = parent + "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonSourceMap::Child(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

void JsonSourceMap::LineColumn(const std::string& text, size_t byteOffset, int& line, int& column) {
    line = 1;
    column = 1;
    size_t end = byteOffset < text.size() ? byteOffset : text.size();
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace fi
