/*
 * Works out sound cues by comparing the scene with how it looked before. ReadSceneFigures boils
 * the scene down to a few totals, and Observe sets them against those of its previous call.
 * ObserveTouches separately follows each finger from call to call until it lifts. Both leave out
 * cues the game has announced itself, yet keep their records up to date.
 */
#include "app/desktop/SoundCueWatcher.h"

#include <algorithm>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/scenefile/Reflection.h"
#include "platform/core/Scene.h"

namespace fi::desktop {

namespace {

// A number field of a component by name; false when it has no such field.
bool ReadNumber(const Component& c, const TypeInfo& type, const char* field, float& out) {
    // Array fields and fields without a getter are refused too, and on false `out` keeps its
    // value, so callers set the default beforehand.
    const FieldInfo* f = type.FindField(field);
    if (!f || f->array || !f->get) return false;
    FieldValue v = f->get(c, 0);
    if (auto* i = std::get_if<int32_t>(&v)) out = static_cast<float>(*i);
    else if (auto* x = std::get_if<float>(&v)) out = *x;
    else return false;
    return true;
}

}  // namespace

SceneFigures ReadSceneFigures(const Scene& scene) {
    SceneFigures f;
    const TypeInfo* endpoint = TypeRegistry::Get().Find("ConnectionController");
    const TypeInfo* controller = TypeRegistry::Get().Find("GameController");
    scene.ForEachObject([&](GameObject* obj) {
        for (const auto& c : obj->components()) {
            if (endpoint && endpoint->isInstance && endpoint->isInstance(*c)) {
                float n = 0;
                if (ReadNumber(*c, *endpoint, "ConnectCount", n)) {
                    f.hasRoutes = true;
                    f.routeLinks += static_cast<int>(n);
                }
            } else if (controller && !f.hasMoney && controller->isInstance && controller->isInstance(*c)) {
                // The first controller whose Money can be read settles the figures; one without it
                // leaves hasMoney false, and the search goes on.
                f.hasMoney = ReadNumber(*c, *controller, "Money", f.money);
                ReadNumber(*c, *controller, "Income", f.income);
            }
        }
    });
    return f;
}

bool SoundCueWatcher::ObserveTouches(const std::vector<Touch>& touches, float dragThreshold) {
    // The scene drops a touch at the end of the frame it ended in, so between frames an ended touch
    // is one that is no longer listed.
    bool tapped = false;
    auto finish = [&](const TouchTrack& track) {
        if (!track.withOthers && track.furthest < dragThreshold && !byGame_[static_cast<size_t>(SoundCue::Tap)]) tapped = true;
    };
    for (auto it = touches_.begin(); it != touches_.end();) {
        bool listed = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (listed) {
            ++it;
            continue;
        }
        finish(it->second);
        it = touches_.erase(it);
    }
    for (const Touch& t : touches) {
        auto [it, fresh] = touches_.try_emplace(t.fingerId, TouchTrack{t.position, 0, false});
        TouchTrack& track = it->second;
        // A touch first seen after it began has already moved, so its start is put one step back:
        // at x = 110 with a delta of 10 it starts at 100 and has travelled 10.
        if (fresh && t.phase != TouchPhase::Began) track.start = t.position - t.deltaPosition;
        // Keeps the greatest distance rather than the last, so a finger that drags away and comes
        // back is no tap.
        track.furthest = std::max(track.furthest, (t.position - track.start).magnitude());
        // Stays set for the rest of the touch: the last finger of a pinch is no tap even if it
        // lifts alone.
        if (touches.size() > 1) track.withOthers = true;
        // Erasing the track here keeps the loop above from finishing the same touch again on the
        // next call.
        if (t.phase == TouchPhase::Ended) {
            finish(track);
            touches_.erase(it);
        }
    }
    return tapped;
}

std::vector<SoundCue> SoundCueWatcher::Observe(const SceneFigures& now) {
    std::vector<SoundCue> cues;
    if (started_) {
        auto wanted = [&](SoundCue c) { return !byGame_[static_cast<size_t>(c)]; };
        if (now.hasRoutes && last_.hasRoutes && now.routeLinks > last_.routeLinks && wanted(SoundCue::NewRoute))
            cues.push_back(SoundCue::NewRoute);
        if (now.hasMoney && last_.hasMoney) {
            float delta = now.money - last_.money;
            // The money routine adds at most a sixtieth of the income per frame.
            float incomeStep = std::max(now.income, last_.income) / 60.0f;
            // With an income of 60 a frame adds at most 1, so the limit is 1.51: a rise of 1 is
            // silent and a rise of 2 is a sale. The larger of the two incomes counts, since income
            // may have changed in between.
            if (delta > incomeStep * 1.5f + 0.01f && wanted(SoundCue::Sale)) cues.push_back(SoundCue::Sale);
            if (delta < -0.5f && wanted(SoundCue::Purchase)) cues.push_back(SoundCue::Purchase);
        }
    }
    started_ = true;
    last_ = now;
    return cues;
}

}  // namespace fi::desktop
