#include "platform/scenefile/ScenePath.h"

#include <cctype>
#include <string_view>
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
void SplitStep(std::string_view step, std::string_view& name, int& index) {
    name = step;
    index = -1;
    if (step.size() < 3 || step.back() != ']') return;
    size_t open = step.rfind('[');
    if (open == std::string_view::npos || open == 0) return;
    std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    if (digits.empty() || digits.size() > 6) return;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return;
        value = value * 10 + (c - '0');
    }
    name = step.substr(0, open);
    index = value;
}

// The candidate a step names among the roots, the templates or an object's children, read in place;
// the step is a view of the path, so a path looked up every frame allocates nothing.
template <class List>
GameObject* Pick(const List& candidates, std::string_view step, std::string& error) {
    std::string_view name;
    int index;
    SplitStep(step, name, index);
    size_t count = 0;
    GameObject* chosen = nullptr;
    for (auto* c : candidates) {
        GameObject* obj = ObjectOf(c);
        if (obj->name != name) continue;
        if (count == (index < 0 ? 0 : static_cast<size_t>(index))) chosen = obj;
        ++count;
    }
    if (count > 0 && (index < 0 ? count == 1 : static_cast<size_t>(index) < count)) return chosen;
    const std::string named(name);  // only a message needs the name as a string
    if (count == 0) {
        error = "no object named \"" + named + "\"";
    } else if (index < 0) {
        error = std::to_string(count) + " objects are named \"" + named + "\" here; write " + named + "[0] to " + named +
                "[" + std::to_string(count - 1) + "]";
    } else {
        error = "only " + std::to_string(count) + " object(s) named \"" + named + "\" here, no index " +
                std::to_string(index);
    }
    return nullptr;
}

// Takes the steps of a path one at a time, as views of it ("a//b" has an empty step, as "" has one).
class StepReader {
public:
    explicit StepReader(std::string_view path) : rest_(path) {}
    bool Next(std::string_view& step) {
        if (done_) return false;
        const size_t slash = rest_.find('/');
        step = rest_.substr(0, slash);
        if (slash == std::string_view::npos) done_ = true;
        else rest_ = rest_.substr(slash + 1);
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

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

bool IsRelative(std::string_view path) { return path == "." || path.substr(0, 2) == "./"; }

Lookup Find(const Scene& scene, std::string_view path, GameObject* relativeRoot) {
    Lookup out;
    if (path.empty()) {
        out.error = "an empty path";
        return out;
    }
    GameObject* at = nullptr;
    std::string_view rest = path;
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
        rest.remove_prefix(2);
    } else {
        const bool templ = path[0] == '@';
        rest.remove_prefix(templ || path[0] == '/' ? 1 : 0);
        const size_t slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        at = templ ? Pick(scene.templates(), first, out.error) : Pick(scene.roots(), first, out.error);
        if (!at) {
            if (templ) out.error = "no template named \"" + std::string(first) + "\"";
            return out;
        }
        if (slash == std::string_view::npos) {
            out.object = at;
            return out;
        }
        rest.remove_prefix(slash + 1);
    }
    StepReader steps(rest);
    for (std::string_view step; steps.Next(step);) {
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
    std::string_view base;
    int index;
    SplitStep(name, base, index);
    if (index >= 0) return "an object name must not end in \"[number]\", which paths use for siblings of one name";
    return "";
}

}  // namespace fi::ScenePath
