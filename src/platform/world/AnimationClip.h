#pragma once
// One animator clip read out of its scene-file description once, so that a frame plays it without
// looking up keys by name or comparing property names. Malformed parts are dropped as the frame
// would have skipped them: a track without keys, a key that is not [time, values...] in numbers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace fi {

class Transform;

struct AnimationClip {
    enum class Property { LocalPosition, Position, LocalEulerAngles, LocalScale, Active, OrthographicSize, Unknown };

    struct Track {
        std::string path;  // under the animator's object; empty for the object itself
        Property property = Property::Unknown;
        int width = 3;             // values per key after the time: 3, or 1 for active and orthographicSize
        std::vector<float> keys;   // flat: time, v0[, v1, v2] per key

        size_t keyCount() const { return keys.size() / static_cast<size_t>(width + 1); }
        // Linear between keys, held at the ends.
        float Sample(float t, int component) const;
        Vector3 Sample3(float t) const { return {Sample(t, 0), Sample(t, 1), Sample(t, 2)}; }
    };
    struct Event {
        float time = 0;
        std::string cls;  // empty: any component of the object that has the operation
        std::string op;
    };

    std::string name;
    bool conditional = false;                        // false: the default clip
    std::vector<std::pair<std::string, bool>> when;  // parameter and the value it must have
    bool neverHolds = false;                         // a condition that is not true or false
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;

    /// The property a track's "property" text names; Unknown for any other text.
    static Property PropertyNamed(std::string_view name);
    /// Values per key after the time: 1 for active and orthographicSize, 3 for the others.
    static int ValuesPerKey(Property property) {
        return property == Property::Active || property == Property::OrthographicSize ? 1 : 3;
    }

    // Every entry of a "clips" array, in order (nothing when it is not an array).
    static std::vector<AnimationClip> ReadAll(const nlohmann::json& clips);
    static AnimationClip Read(const nlohmann::json& clip);
};

}  // namespace fi
