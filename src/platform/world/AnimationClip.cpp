/*
 * Turns the JSON description of animation clips into plain structs and interpolates their key
 * values. ReadAll passes each array entry to Read, which checks types through the small helpers
 * and keeps a track only when its property is known and all its keys parse. Track::Sample relies
 * on that: it indexes the flat key array without checks, so a track must hold at least one
 * complete key.
 */
#include "platform/world/AnimationClip.h"

#include <nlohmann/json.hpp>

namespace fi {

namespace {
// TextOr returns a reference, so its fallback has to be an object that outlives the call.
const std::string kNoText;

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

// False when a key is not an array holding the time and `width` numbers.
bool ReadKeys(const nlohmann::json& keys, int width, std::vector<float>& out) {
    // Values beyond the expected width are ignored. On false, out may already hold part of the
    // keys, so the caller must discard it.
    for (const auto& k : keys) {
        if (!k.is_array() || k.size() < static_cast<size_t>(width + 1)) return false;
        for (int i = 0; i <= width; ++i) {
            if (!k[static_cast<size_t>(i)].is_number()) return false;
            out.push_back(k[static_cast<size_t>(i)].get<float>());
        }
    }
    return true;
}
}  // namespace

AnimationClip::Property AnimationClip::PropertyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Property> kNames[] = {
        {"localPosition", Property::LocalPosition},       {"position", Property::Position},
        {"localEulerAngles", Property::LocalEulerAngles}, {"localScale", Property::LocalScale},
        {"active", Property::Active},                     {"orthographicSize", Property::OrthographicSize}};
    for (const auto& [text, property] : kNames)
        if (text == name) return property;
    return Property::Unknown;
}

float AnimationClip::Track::Sample(float t, int component) const {
    // Each key takes width + 1 floats, time first. With width 3, component 1 of key 2 is at 2 * 4
    // + 2 = 10.
    const size_t stride = static_cast<size_t>(width + 1), c = static_cast<size_t>(component) + 1, n = keyCount();
    if (t <= keys[0]) return keys[c];
    for (size_t i = 1; i < n; ++i) {
        const float t1 = keys[i * stride];
        // Takes the first key at or after t, which relies on keys standing in time order. Two keys
        // sharing a time make a jump: t equal to that time gives the earlier key's value, and any
        // later t starts from the second.
        if (t <= t1) {
            const float t0 = keys[(i - 1) * stride];
            const float a = keys[(i - 1) * stride + c], b = keys[i * stride + c];
            // For keys [0, 0] and [0.5, 10], t = 0.2 gives u = 0.4 and the value 4.
            const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return a + (b - a) * u;
        }
    }
    return keys[(n - 1) * stride + c];
}

AnimationClip AnimationClip::Read(const nlohmann::json& clip) {
    AnimationClip out;
    if (!clip.is_object()) return out;  // plays as a default clip without a name that does nothing
    out.name = TextOr(clip, "name");
    if (auto when = clip.find("when"); when != clip.end() && when->is_object()) {
        // Set even for an empty "when", which makes a clip whose conditions always hold rather
        // than a default clip.
        out.conditional = true;
        for (auto it = when->begin(); it != when->end(); ++it) {
            if (!it->is_boolean()) {
                out.neverHolds = true;
                break;
            }
            out.when.emplace_back(it.key(), it->get<bool>());
        }
    }
    out.length = NumberOr(clip, "length", 0.0f);
    // A loop needs a positive length, because Animator divides by it and takes the time modulo it.
    out.loop = FlagOr(clip, "loop", false) && out.length > 0;
    if (auto tracks = clip.find("tracks"); tracks != clip.end() && tracks->is_array()) {
        for (const auto& track : *tracks) {
            if (!track.is_object()) continue;
            auto keys = track.find("keys");
            if (keys == track.end() || !keys->is_array() || keys->empty()) continue;
            Track t;
            t.path = TextOr(track, "path");
            t.property = PropertyNamed(TextOr(track, "property"));
            if (t.property == Property::Unknown) continue;  // nothing to set
            t.width = ValuesPerKey(t.property);
            // The width must be set before this call, and a track that fails midway is dropped
            // whole along with its partial keys.
            if (!ReadKeys(*keys, t.width, t.keys)) continue;
            out.tracks.push_back(std::move(t));
        }
    }
    if (auto events = clip.find("events"); events != clip.end() && events->is_array()) {
        for (const auto& ev : *events) {
            if (!ev.is_object()) continue;
            // An event without a time gets 0, so it fires on the clip's first step.
            out.events.push_back({NumberOr(ev, "time", 0.0f), TextOr(ev, "class"), TextOr(ev, "op")});
        }
    }
    return out;
}

std::vector<AnimationClip> AnimationClip::ReadAll(const nlohmann::json& clips) {
    std::vector<AnimationClip> out;
    if (!clips.is_array()) return out;
    out.reserve(clips.size());
    for (const auto& c : clips) out.push_back(Read(c));
    return out;
}

}  // namespace fi
