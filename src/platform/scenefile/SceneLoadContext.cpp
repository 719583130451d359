/*
 * Turns faults found while a scene file loads into one-line messages and ends the load with them.
 * Fail is the common exit: it looks a JSON pointer up in the source map, which must be built
 * before a line number can appear, and throws SceneLoadError. CheckKeys stops at the first key
 * that does not belong and hands Fail a text with the nearest allowed key from Suggest.
 */
#include "platform/scenefile/SceneLoadContext.h"

#include <algorithm>

#include "platform/scenefile/ScenePath.h"

namespace fi {

// Searches from the newest note back, so an object noted twice gives its later place; one never
// noted gives an empty pointer.
std::string SceneLoadContext::PointerOf(const GameObject* obj) const {
    auto it = std::find_if(objectPointers_.rbegin(), objectPointers_.rend(), [obj](const auto& p) { return p.first == obj; });
    return it == objectPointers_.rend() ? "" : it->second;
}

void SceneLoadContext::Fail(const std::string& pointer, const GameObject* obj, const std::string& where,
                            const std::string& what) const {
    std::string msg = fileName_;
    int line = sourceMap_.LineOf(pointer);
    if (line > 0) msg += ":" + std::to_string(line);
    msg += ": ";
    if (obj) msg += "object \"" + ScenePath::Of(obj) + "\"" + (where.empty() ? "" : ", ");
    msg += where;
    if (obj || !where.empty()) msg += ": ";
    msg += what;
    // Control bytes (a NUL in a name, a line break) are shown, not passed to the terminal.
    std::string shown;
    shown.reserve(msg.size());
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass unchanged; a line feed becomes \x0a.
    for (unsigned char c : msg) {
        if (c >= 0x20 && c != 0x7f) {
            shown += static_cast<char>(c);
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        shown += "\\x";
        shown += kHex[c >> 4];
        shown += kHex[c & 15];
    }
    throw SceneLoadError(shown);
}

std::string SceneLoadContext::Describe(const SceneJson& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    std::string text = value.dump();
    if (text.size() > 40) {
        text.resize(37);
        text += "...";
    }
    return text;
}

namespace {
// Counts the fewest insertions, deletions and replacements that turn a into b, keeping one row:
// row[j] is the distance from the part of a read so far to the first j characters of b. A swap
// costs two, so "nmae" to "name" is 2.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string SceneLoadContext::Suggest(const std::string& name, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    // Farther than this is no longer a typo.
    size_t bestDistance = name.size() >= 6 ? 4 : 3;
    for (const std::string& c : candidates) {
        size_t d = EditDistance(name, c);
        // The bound is exclusive: names under 6 characters allow up to 2 edits, longer ones 3, and
        // a tie keeps the earlier candidate.
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

void SceneLoadContext::CheckKeys(const SceneJson& object, const std::string& pointer, const GameObject* obj,
                                 const std::string& where, const std::vector<std::string>& allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == "comment" || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (const std::string& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
        Fail(JsonSourceMap::Child(pointer, key), obj, where,
             "unknown key \"" + key + "\"" + Suggest(key, allowed) + "; expected one of " + list);
    }
}

std::string SceneLoadContext::BlueprintHint(const std::string& path) const {
    if (path.empty() || path[0] != '@') return "";
    const size_t slash = path.find('/');
    // "@Car/Wheel" has its slash at 4, so 3 characters from index 1 give "Car".
    const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (const std::string& name : blueprints_)
        if (name == first)
            return " (\"" + name + "\" is a blueprint, which the running scene does not keep; a template made from it "
                   "can be referred to)";
    return "";
}

}  // namespace fi
