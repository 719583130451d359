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
        // Whoever reaches the clips through the class description may change them: read them again.
        .json("clips", [](Animator& a) {
            a.clipsChanged_ = true;
            return &a.clips_;
        })
        .state("trueParameters", &Animator::trueParameters_)
        .state("currentClip", &Animator::current_)
        .state("clipTime", &Animator::time_);
}

void Animator::SetClips(nlohmann::json clips) {
    clips_ = std::move(clips);
    clipsChanged_ = true;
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
}  // namespace

const AnimationClip* Animator::ChooseClip() const {
    // The first clip whose conditions all hold; a clip without conditions is the default, taken
    // only when no conditional clip holds, wherever it stands in the list.
    const AnimationClip* fallback = nullptr;
    for (const AnimationClip& clip : playable_) {
        if (!clip.conditional) {
            if (!fallback) fallback = &clip;
            continue;
        }
        if (clip.neverHolds) continue;
        bool ok = true;
        for (size_t i = 0; i < clip.when.size() && ok; ++i)
            if (GetBool(clip.when[i].first) != clip.when[i].second) ok = false;
        if (ok) return &clip;
    }
    return fallback;
}

bool Animator::TargetsStale(const AnimationClip& clip) const {
    // Without a scene nothing reports a change of the hierarchy, so the paths are followed every time.
    return targetsClip_ != &clip || !scene() || scene()->hierarchyVersion() != targetsVersion_;
}

void Animator::ResolveTargets(const AnimationClip& clip) {
    targets_.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const std::string& path = clip.tracks[i].path;
        targets_[i] = path.empty() ? transform() : transform()->Find(path);
    }
    targetsClip_ = &clip;
    targetsVersion_ = scene() ? scene()->hierarchyVersion() : 0;
}

[[gnu::noinline]] void Animator::ReadClips() {
    playable_ = AnimationClip::ReadAll(clips_);
    clipsChanged_ = false;
    targetsClip_ = nullptr;  // the clips read before are gone
}

[[gnu::noinline]] void Animator::Apply(const AnimationClip& clip, float t) {
    using P = AnimationClip::Property;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        // Checked before every track: switching an object on in the track before may have made,
        // moved or destroyed objects.
        if (TargetsStale(clip)) ResolveTargets(clip);
        const AnimationClip::Track& track = clip.tracks[i];
        Transform* target = targets_[i];
        if (!target) continue;
        switch (track.property) {
            case P::LocalPosition: target->SetLocalPosition(track.Sample3(t)); break;
            case P::Position: target->SetPosition(track.Sample3(t)); break;
            case P::LocalEulerAngles: target->SetLocalEulerAngles(track.Sample3(t)); break;
            case P::LocalScale: target->SetLocalScale(track.Sample3(t)); break;
            case P::Active: target->gameObject()->SetActive(track.Sample(t, 0) >= 0.5f); break;
            case P::OrthographicSize:
                if (auto* cam = target->gameObject()->GetComponent<Camera>()) cam->orthographicSize = track.Sample(t, 0);
                break;
            case P::Unknown: break;
        }
    }
}

// Nearly every tick only holds a finished pose. Reading the clips and applying a pose are kept out of
// Tick (not inlined): the WebAssembly engine compiles a function that keeps running again with its
// optimising compiler, at a cost that grows faster than the function's size, and Tick with both
// folded in cost more to compile than the hour's ticks ran in it.
void Animator::Tick(float dt) {
    if (!enabled) return;
    // Read before anything of this tick runs: an event or a track below may hand over new clips,
    // which then wait for the next tick.
    if (clipsChanged_) ReadClips();
    // An animator that missed a frame (its object was inactive, or it was switched off) starts its
    // clip again from the beginning, as the engine this mirrors resets an animator on re-enable.
    const Scene* const here = scene();  // looked up once: most animators only hold a pose each tick
    const int64_t frame = here ? here->frameCount() : 0;
    const bool resumed = lastTickFrame_ != frame - 1;
    lastTickFrame_ = frame;
    const AnimationClip* clip = ChooseClip();
    const std::string& name = clip ? clip->name : kNoText;
    if (name != current_ || resumed) {
        current_ = name;
        time_ = 0;
        stepped_ = false;
        ended_ = false;
        if (clip) Apply(*clip, 0);
        return;
    }
    if (!clip) return;
    const float length = clip->length;
    const bool loop = clip->loop;
    if (ended_) return;  // a finished clip holds its last pose
    const float before = time_;
    float after = time_ + dt;
    if (!loop && after >= length) {
        after = length;
        ended_ = true;
    }
    // A looping clip keeps its time inside one cycle, so float precision does not wear away over a
    // long session.
    const float phase = loop ? std::fmod(after, length) : after;
    Apply(*clip, phase);
    time_ = phase;
    const bool firstStep = !stepped_;
    stepped_ = true;
    if (!clip->events.empty()) FireCrossedEvents(*clip, before, after, firstStep);
}

void Animator::FireCrossedEvents(const AnimationClip& clip, float before, float after, bool firstStep) {
    const float length = clip.length;
    const bool loop = clip.loop;
    // Gather first, call after: an event may change this animator.
    size_t due = 0;
    for (const AnimationClip::Event& ev : clip.events) {
        const float at = ev.time;
        bool crossed = (at == 0 && firstStep) ||
                       (loop ? std::floor((before - at) / length) != std::floor((after - at) / length)
                             : before < at && after >= at);
        if (!crossed) continue;
        if (due == dueEvents_.size()) dueEvents_.emplace_back();
        dueEvents_[due].first = ev.cls;  // assigning into kept strings reuses their storage
        dueEvents_[due].second = ev.op;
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
                if (!tr.contains("property") || !tr["property"].is_string())
                    return at + ": each track needs a text \"property\"";
                std::string p = tr["property"].get<std::string>();
                const AnimationClip::Property property = AnimationClip::PropertyNamed(p);
                if (property == AnimationClip::Property::Unknown) return at + ": unknown track property \"" + p + "\"";
                const size_t width = static_cast<size_t>(AnimationClip::ValuesPerKey(property)) + 1;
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
