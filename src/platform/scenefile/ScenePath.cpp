#include "platform/scenefile/ScenePath.h"

#include <cctype>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi::ScenePath {

namespace {

GameObject* ObjectOf(GameObject* o) { return o; }
GameObject* ObjectOf(Transform* t) { return t->gameObject(); }

std::string Step(const GameObject* obj) {
    // Counted among the objects beside it at its level (its parent's children, the scene roots or
    // the templates), read in place.
    int same = 0, index = 0;
    auto count = [&](const auto& siblings) {
        for (auto* s : siblings) {
            const GameObject* o = ObjectOf(s);
            if (o->name != obj->name) continue;
            if (o == obj) index = same;
            ++same;
        }
    };
    if (const Transform* p = obj->transform()->parent()) count(p->children());
    else if (obj->isTemplate()) count(obj->scene()->templates());
    else count(obj->scene()->roots());
    return same > 1 ? obj->name + "[" + std::to_string(index) + "]" : obj->name;
}

// Splits "Name[3]" into "Name" and 3; a step without an index gives -1.
void SplitStep(const std::string& step, std::string& name, int& index) {
    name = step;
    index = -1;
    if (step.size() < 3 || step.back() != ']') return;
    size_t open = step.rfind('[');
    if (open == std::string::npos || open == 0) return;
    std::string digits = step.substr(open + 1, step.size() - open - 2);
    if (digits.empty() || digits.size() > 6) return;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return;
    name = step.substr(0, open);
    index = std::stoi(digits);
}

// The candidate a step names among the roots, the templates or an object's children, read in place.
template <class List>
GameObject* Pick(const List& candidates, const std::string& step, std::string& error) {
    std::string name;
    int index;
    SplitStep(step, name, index);
    size_t count = 0;
    GameObject* picked = nullptr;
    for (auto* c : candidates) {
        GameObject* o = ObjectOf(c);
        if (o->name != name) continue;
        if (static_cast<int>(count) == (index < 0 ? 0 : index)) picked = o;
        ++count;
    }
    if (count == 0) {
        error = "no object named \"" + name + "\"";
        return nullptr;
    }
    if (index < 0) {
        if (count > 1) {
            error = std::to_string(count) + " objects are named \"" + name + "\" here; write " + name + "[0] to " +
                    name + "[" + std::to_string(count - 1) + "]";
            return nullptr;
        }
        return picked;
    }
    if (static_cast<size_t>(index) >= count) {
        error = "only " + std::to_string(count) + " object(s) named \"" + name + "\" here, no index " +
                std::to_string(index);
        return nullptr;
    }
    return picked;
}

std::vector<std::string> Steps(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

}  // namespace

std::string Of(const GameObject* obj) {
    if (!obj) return "";
    std::string path = Step(obj);
    const GameObject* top = obj;
    for (const Transform* p = obj->transform()->parent(); p; p = p->parent()) {
        path = Step(p->gameObject()) + "/" + path;
        top = p->gameObject();
    }
    return top->isTemplate() ? "@" + path : path;
}

bool IsRelative(const std::string& path) { return path == "." || path.rfind("./", 0) == 0; }

Lookup Find(const Scene& scene, const std::string& path, GameObject* relativeRoot) {
    Lookup out;
    if (path.empty()) {
        out.error = "an empty path";
        return out;
    }
    GameObject* at = nullptr;
    std::string rest;
    const bool relative = IsRelative(path);
    if (relative) {
        if (!relativeRoot) {
            out.error = "a relative path (\"./…\") is only allowed inside a template or an instance";
            return out;
        }
        if (path == ".") {
            out.object = relativeRoot;
            return out;
        }
        at = relativeRoot;
        rest = path.substr(2);
    } else {
        const bool templ = path[0] == '@';
        rest = path.substr(templ || path[0] == '/' ? 1 : 0);
        std::vector<std::string> steps = Steps(rest);
        at = Pick(templ ? scene.templates() : scene.roots(), steps.front(), out.error);
        if (!at) {
            if (templ) out.error = "no template named \"" + steps.front() + "\"";
            return out;
        }
        size_t slash = rest.find('/');
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        if (slash == std::string::npos) {
            out.object = at;
            return out;
        }
    }
    for (const std::string& step : Steps(rest)) {
        // In a relative path ".." is the parent: a part of a building written once for every kind
        // (its chimneys) reaches the building that holds it.
        if (relative && step == "..") {
            const Transform* up = at->transform()->parent();
            if (!up) {
                out.error = "\"..\" goes above \"" + Of(at) + "\", which has no parent";
                return out;
            }
            at = up->gameObject();
            continue;
        }
        std::string why;
        GameObject* next = Pick(at->transform()->children(), step, why);
        if (!next) {
            out.error = why + " under \"" + Of(at) + "\"";
            return out;
        }
        at = next;
    }
    out.object = at;
    return out;
}

std::string CheckName(const std::string& name) {
    if (name.empty()) return "an object needs a name";
    if (name.find('/') != std::string::npos) return "an object name must not contain \"/\"";
    if (name == "." || name == ".." || name[0] == '@')
        return "an object name must not be \".\" or \"..\" or start with \"@\"";
    std::string base;
    int index;
    SplitStep(name, base, index);
    if (index >= 0) return "an object name must not end in \"[number]\", which paths use for siblings of one name";
    return "";
}

}  // namespace fi::ScenePath
