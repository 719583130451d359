#include "platform/scenefile/JsonSourceMap.h"

#include <set>

#include <nlohmann/json.hpp>

namespace fi {

// A recursive walk over text that is known to be valid JSON: only positions and keys matter here.
struct JsonSourceMap::Scanner {
    const std::string& text;
    std::unordered_map<std::string, int>& lines;
    std::string error;
    size_t pos = 0;
    int line = 1;
    int depth = 0;
    static constexpr int kDeepest = 512;  // no content nests this deep; beyond it the walk would risk the stack

    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    void Advance() {
        if (text[pos] == '\n') ++line;
        ++pos;
    }
    void SkipSpace() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            Advance();
    }
    // Reads a string token and returns its decoded contents.
    std::string ReadString() {
        size_t start = pos;
        bool escaped = false;
        Advance();  // opening quote
        while (pos < text.size() && text[pos] != '"') {
            if (text[pos] == '\\') {
                escaped = true;
                Advance();
            }
            if (pos < text.size()) Advance();
        }
        if (pos < text.size()) Advance();  // closing quote
        std::string raw = text.substr(start, pos - start);
        if (!escaped) return raw.substr(1, raw.size() - 2);
        try {
            return nlohmann::json::parse(raw).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            return raw;
        }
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
            ReadString();
            return true;
        }
        while (pos < text.size() && std::string(",]} \t\r\n").find(text[pos]) == std::string::npos) Advance();
        return true;
    }
    bool Object(const std::string& pointer) {
        Advance();  // {
        std::set<std::string> seen;
        SkipSpace();
        if (Peek() == '}') {
            Advance();
            return true;
        }
        while (pos < text.size()) {
            SkipSpace();
            int keyLine = line;
            std::string key = ReadString();
            if (!seen.insert(key).second) {
                error = std::to_string(keyLine) + ": duplicate key \"" + key + "\"";
                return false;
            }
            std::string child = JsonSourceMap::Child(pointer, key);
            lines[child] = keyLine;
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
            std::string child = JsonSourceMap::Child(pointer, index);
            lines[child] = line;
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
    lines_.clear();
    Scanner s{text, lines_, {}};
    s.SkipSpace();
    lines_[""] = s.line;
    if (!s.Value("")) {
        error = s.error;
        return false;
    }
    return true;
}

int JsonSourceMap::LineOf(const std::string& pointer) const {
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
