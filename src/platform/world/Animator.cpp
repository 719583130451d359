#include "platform/world/Animator.h"

#include <algorithm>

#include "platform/physics/Camera.h"
#include "platform/core/CallOperation.h"
#include "platform/core/GameObject.h"

namespace fi {

FI_DEFINE_TYPE(Animator)
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.field("enabled", &Animator::enabled)
        .field("boolParameters", &Animator::boolParameters)
        .json("clips", &Animator::clips)
        .state("trueParameters", &Animator::trueParameters_)
        .state("currentClip", &Animator::current_)
        .state("clipTime", &Animator::time_);
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = std::find(trueParameters_.begin(), trueParameters_.end(), name);
    if (value && it == trueParameters_.end()) trueParameters_.push_back(name);
    if (!value && it != trueParameters_.end()) trueParameters_.erase(it);
}

bool Animator::GetBool(const std::string& name) const {
    return std::find(trueParameters_.begin(), trueParameters_.end(), name) != trueParameters_.end();
}

namespace {
const std::string kNoText;

// Field readers that neither copy strings nor throw on a wrong type (the clips are checked at load,
// but a bad value must not crash a running frame).
const std::string& TextOr(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get_ref<const std::string&>() : kNoText;
}
float NumberOr(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
bool FlagOr(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
}  // namespace

const nlohmann::json* Animator::ChooseClip() const {
    // The first clip whose conditions all hold; a clip without conditions is the default, taken
    // only when no conditional clip holds, wherever it stands in the list.
    if (!clips.is_array()) return nullptr;
    const nlohmann::json* fallback = nullptr;
    for (const auto& clip : clips) {
        auto when = clip.find("when");
        if (when == clip.end() || !when->is_object()) {
            if (!fallback) fallback = &clip;
            continue;
        }
        bool ok = true;
        for (auto it = when->begin(); it != when->end() && ok; ++it)
            if (!it->is_boolean() || GetBool(it.key()) != it->get<bool>()) ok = false;
        if (ok) return &clip;
    }
    return fallback;
}

namespace {
float Sample(const nlohmann::json& keys, float t, size_t component) {
    // Keys are [time, v0, v1, ...]; linear between keys, held at the ends.
    const auto& first = keys.front();
    if (t <= first[0].get<float>()) return first[component + 1].get<float>();
    for (size_t i = 1; i < keys.size(); ++i) {
        float t1 = keys[i][0].get<float>();
        if (t <= t1) {
            float t0 = keys[i - 1][0].get<float>();
            float a = keys[i - 1][component + 1].get<float>(), b = keys[i][component + 1].get<float>();
            float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return a + (b - a) * u;
        }
    }
    return keys.back()[component + 1].get<float>();
}

Vector3 Sample3(const nlohmann::json& keys, float t) { return {Sample(keys, t, 0), Sample(keys, t, 1), Sample(keys, t, 2)}; }
}  // namespace

void Animator::Apply(const nlohmann::json& clip, float t) {
    auto tracks = clip.find("tracks");
    if (tracks == clip.end() || !tracks->is_array()) return;
    for (const auto& track : *tracks) {
        if (!track.is_object()) continue;
        const std::string& path = TextOr(track, "path");
        Transform* target = path.empty() ? transform() : transform()->Find(path);
        if (!target) continue;
        auto keys = track.find("keys");
        if (keys == track.end() || !keys->is_array() || keys->empty()) continue;
        const std::string& prop = TextOr(track, "property");
        if (prop == "localPosition") target->SetLocalPosition(Sample3(*keys, t));
        else if (prop == "position") target->SetPosition(Sample3(*keys, t));
        else if (prop == "localEulerAngles") target->SetLocalEulerAngles(Sample3(*keys, t));
        else if (prop == "localScale") target->SetLocalScale(Sample3(*keys, t));
        else if (prop == "active") target->gameObject()->SetActive(Sample(*keys, t, 0) >= 0.5f);
        else if (prop == "orthographicSize") {
            if (auto* cam = target->gameObject()->GetComponent<Camera>()) cam->orthographicSize = Sample(*keys, t, 0);
        }
    }
}

void Animator::Tick(float dt) {
    if (!enabled) return;
    // An animator that missed a frame (its object was inactive, or it was switched off) starts its
    // clip again from the beginning, as the engine this mirrors resets an animator on re-enable.
    const int64_t frame = scene() ? scene()->frameCount() : 0;
    const bool resumed = lastTickFrame_ != frame - 1;
    lastTickFrame_ = frame;
    const nlohmann::json* clip = ChooseClip();
    const std::string& name = clip ? TextOr(*clip, "name") : kNoText;
    if (name != current_ || resumed) {
        current_ = name;
        time_ = 0;
        stepped_ = false;
        ended_ = false;
        if (clip) Apply(*clip, 0);
        return;
    }
    if (!clip) return;
    const float length = NumberOr(*clip, "length", 0.0f);
    const bool loop = FlagOr(*clip, "loop", false) && length > 0;
    if (ended_) return;  // a finished clip holds its last pose
    const float before = time_;
    float after = time_ + dt;
    if (!loop && after >= length) {
        after = length;
        ended_ = true;
    }
    Apply(*clip, loop ? std::fmod(after, length) : after);
    // A looping clip keeps its time inside one cycle, so float precision does not wear away over a
    // long session.
    time_ = loop ? std::fmod(after, length) : after;
    const bool firstStep = !stepped_;
    stepped_ = true;
    auto events = clip->find("events");
    if (events == clip->end() || !events->is_array()) return;
    // Gather first, call after: an event may change this animator.
    size_t due = 0;
    for (const auto& ev : *events) {
        if (!ev.is_object()) continue;
        float at = NumberOr(ev, "time", 0.0f);
        bool crossed = (at == 0 && firstStep) ||
                       (loop ? std::floor((before - at) / length) != std::floor((after - at) / length)
                             : before < at && after >= at);
        if (!crossed) continue;
        if (due == dueEvents_.size()) dueEvents_.emplace_back();
        dueEvents_[due].first = TextOr(ev, "class");  // assigning into kept strings reuses their storage
        dueEvents_[due].second = TextOr(ev, "op");
        ++due;
    }
    for (size_t i = 0; i < due; ++i) CallOperation(gameObject(), dueEvents_[i].first, dueEvents_[i].second, OpArg{});
}

std::string Animator::Validate(const nlohmann::json& clips) {
    if (!clips.is_array()) return "expected an array of clips";
    auto allNumbers = [](const nlohmann::json& a) {
        for (const auto& v : a)
            if (!v.is_number()) return false;
        return true;
    };
    for (size_t i = 0; i < clips.size(); ++i) {
        const auto& c = clips[i];
        std::string at = "clip " + std::to_string(i);
        if (!c.is_object()) return at + ": expected an object";
        if (!c.contains("name") || !c["name"].is_string()) return at + ": expected a text \"name\"";
        at += " \"" + c["name"].get<std::string>() + "\"";
        if (c.contains("length") && !c["length"].is_number()) return at + ": \"length\" must be a number";
        if (c.contains("loop") && !c["loop"].is_boolean()) return at + ": \"loop\" must be true or false";
        if (c.contains("when")) {
            if (!c["when"].is_object()) return at + ": \"when\" must map parameter names to true or false";
            for (auto& [k, v] : c["when"].items())
                if (!v.is_boolean()) return at + ": \"when\"." + k + " must be true or false";
        }
        if (c.contains("tracks")) {
            if (!c["tracks"].is_array()) return at + ": \"tracks\" must be an array";
            for (const auto& tr : c["tracks"]) {
                if (!tr.is_object()) return at + ": each track must be an object";
                if (tr.contains("path") && !tr["path"].is_string()) return at + ": a track's \"path\" must be a text";
                static const char* props[] = {"localPosition", "position", "localEulerAngles", "localScale", "active",
                                              "orthographicSize"};
                if (!tr.contains("property") || !tr["property"].is_string())
                    return at + ": each track needs a text \"property\"";
                std::string p = tr["property"].get<std::string>();
                if (std::find(std::begin(props), std::end(props), p) == std::end(props))
                    return at + ": unknown track property \"" + p + "\"";
                size_t width = (p == "active" || p == "orthographicSize") ? 2 : 4;
                if (!tr.contains("keys") || !tr["keys"].is_array() || tr["keys"].empty())
                    return at + ": track \"" + p + "\" needs keys";
                for (const auto& k : tr["keys"])
                    if (!k.is_array() || k.size() != width || !allNumbers(k))
                        return at + ": each key of \"" + p + "\" is [time, " + (width == 2 ? "value" : "x, y, z") +
                               "] in numbers";
            }
        }
        if (c.contains("events")) {
            if (!c["events"].is_array()) return at + ": \"events\" must be an array";
            for (const auto& ev : c["events"]) {
                if (!ev.is_object() || !ev.contains("op") || !ev.contains("time"))
                    return at + ": each event needs \"time\" and \"op\"";
                if (!ev["time"].is_number()) return at + ": an event's \"time\" must be a number";
                if (!ev["op"].is_string()) return at + ": an event's \"op\" must be a text";
                if (ev.contains("class") && !ev["class"].is_string()) return at + ": an event's \"class\" must be a text";
            }
        }
    }
    return "";
}

}  // namespace fi
