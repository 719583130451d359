/*
 * Plays keyframe clips held as JSON. Each Tick picks a clip from the true parameters, poses the
 * object and its descendants at the clip's time, and then calls the operations of the events
 * passed in that step. SetBool only edits the set of true names, so its effect shows at the next
 * Tick. Validate checks clip data and reports the first problem as text; playback relies on that
 * form and checks little itself.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"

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

// A name is in the list at most once and only while true; a parameter that was never set therefore
// reads as false.
void Animator::SetBool(const std::string& name, bool value) {
    auto it = std::find(trueParameters_.begin(), trueParameters_.end(), name);
    if (value && it == trueParameters_.end()) trueParameters_.push_back(name);
    if (!value && it != trueParameters_.end()) trueParameters_.erase(it);
}

bool Animator::GetBool(const std::string& name) const {
    return std::find(trueParameters_.begin(), trueParameters_.end(), name) != trueParameters_.end();
}

// The order of the clips is their priority: the first whose conditions all hold wins, and one
// without "when" hides those behind it. The result points into clips, so it holds only while that
// array is unchanged.
const nlohmann::json* Animator::ChooseClip() const {
    if (!clips.is_array()) return nullptr;
    for (const auto& clip : clips) {
        bool ok = true;
        if (clip.contains("when"))
            for (auto& [param, want] : clip["when"].items())
                if (GetBool(param) != want.get<bool>()) ok = false;
        if (ok) return &clip;
    }
    return nullptr;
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
    if (!clip.contains("tracks")) return;
    for (const auto& track : clip["tracks"]) {
        std::string path = track.value("path", "");
        // An empty path means the animator's own object. A path that finds nothing skips just that
        // track, so the rest of the clip still plays.
        Transform* target = path.empty() ? transform() : transform()->Find(path);
        if (!target) continue;
        const auto& keys = track["keys"];
        if (keys.empty()) continue;
        std::string prop = track.value("property", "");
        // The active flag is sampled like a number and cut at 0.5: keys of 0 at 0 s and 1 at 1 s
        // switch the object on at 0.5 s.
        if (prop == "localPosition") target->SetLocalPosition(Sample3(keys, t));
        else if (prop == "position") target->SetPosition(Sample3(keys, t));
        else if (prop == "localEulerAngles") target->SetLocalEulerAngles(Sample3(keys, t));
        else if (prop == "localScale") target->SetLocalScale(Sample3(keys, t));
        else if (prop == "active") target->gameObject()->SetActive(Sample(keys, t, 0) >= 0.5f);
        else if (prop == "orthographicSize") {
            if (auto* cam = target->gameObject()->GetComponent<Camera>()) cam->orthographicSize = Sample(keys, t, 0);
        }
    }
}

void Animator::Tick(float dt) {
    if (!enabled) return;
    const nlohmann::json* clip = ChooseClip();
    std::string name = clip ? clip->value("name", "") : "";
    // A change of clip is noticed by name. The new clip is posed at time 0 and this step's dt is
    // not spent on it; events wait for the next Tick.
    if (name != current_) {
        current_ = name;
        time_ = 0;
        if (clip) Apply(*clip, 0);
        return;
    }
    if (!clip) return;
    float length = clip->value("length", 0.0f);
    bool loop = clip->value("loop", false);
    float before = time_;
    float after = time_ + dt;
    // A clip that does not loop and has no length ends here after its first pose.
    if (!loop && before >= length) return;  // finished, holding the last pose
    // Cutting the last step at the length makes the end pose exact and still reaches events placed
    // at the very end.
    if (!loop && after > length) after = length;
    // Only the pose time wraps; time_ keeps growing over the laps. With a length of 2, a time of
    // 4.5 is posed at 0.5.
    Apply(*clip, loop && length > 0 ? std::fmod(after, length) : after);
    time_ = after;
    if (clip->contains("events")) {
        std::vector<std::pair<std::string, std::string>> due;
        for (const auto& ev : (*clip)["events"]) {
            float at = ev.value("time", 0.0f);
            // A looping event is due when the count of its passes changes: with length 2 and an
            // event at 0.5, going from 2.4 to 2.6 turns floor(0.95) = 0 into floor(1.05) = 1. A
            // step over several laps still calls it once. Without a loop the start is left out of
            // the range, so an event at time 0 needs its own case.
            bool crossed = loop && length > 0
                               ? std::floor((before - at) / length) != std::floor((after - at) / length)
                               : (before < at && after >= at) || (before == 0 && at == 0);
            if (crossed) due.emplace_back(ev.value("class", ""), ev.value("op", ""));
        }
        // Called only after the walk through the events, and after time_ is stored, so an
        // operation that changes this animator does not disturb the loop above.
        for (auto& [cls, op] : due) scene()->CallOperation(gameObject(), cls, op, OpArg{});
    }
}

// Returns an empty text when no problem is found, otherwise the first one with the clip's index. A
// missing length is accepted and plays as 0.
std::string Animator::Validate(const nlohmann::json& clips) {
    if (!clips.is_array()) return "expected an array of clips";
    for (size_t i = 0; i < clips.size(); ++i) {
        const auto& c = clips[i];
        std::string at = "clip " + std::to_string(i);
        if (!c.is_object()) return at + ": expected an object";
        if (!c.contains("name") || !c["name"].is_string()) return at + ": expected a text \"name\"";
        if (c.contains("length") && !c["length"].is_number()) return at + ": \"length\" must be a number";
        if (c.contains("when")) {
            if (!c["when"].is_object()) return at + ": \"when\" must map parameter names to true or false";
            for (auto& [k, v] : c["when"].items())
                if (!v.is_boolean()) return at + ": \"when\"." + k + " must be true or false";
        }
        if (c.contains("tracks")) {
            for (const auto& tr : c["tracks"]) {
                static const char* props[] = {"localPosition", "position", "localEulerAngles", "localScale", "active",
                                              "orthographicSize"};
                std::string p = tr.value("property", "");
                if (std::find(std::begin(props), std::end(props), p) == std::end(props))
                    return at + ": unknown track property \"" + p + "\"";
                // Two entries are a time and one value, four a time and x, y, z. The sampler
                // indexes keys by component without looking at their size.
                size_t width = (p == "active" || p == "orthographicSize") ? 2 : 4;
                if (!tr.contains("keys") || !tr["keys"].is_array() || tr["keys"].empty())
                    return at + ": track \"" + p + "\" needs keys";
                for (const auto& k : tr["keys"])
                    if (!k.is_array() || k.size() != width)
                        return at + ": each key of \"" + p + "\" is [time, " + (width == 2 ? "value" : "x, y, z") + "]";
            }
        }
        if (c.contains("events"))
            for (const auto& ev : c["events"])
                if (!ev.is_object() || !ev.contains("op") || !ev.contains("time"))
                    return at + ": each event needs \"time\" and \"op\"";
    }
    return "";
}

}  // namespace fi
