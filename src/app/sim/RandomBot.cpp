/*
 * Plays one random gesture after another, with a short pause between them. Each frame OnFrame
 * takes the first case that applies: an advert, a gesture under way, a restart being awaited, an
 * idle pause, and last a new choice. Choose fills in a gesture and sends its first event; Advance
 * sends the rest, one step a frame. Every random decision draws from the one seeded generator, so
 * adding, removing or reordering a draw changes all later play for the same seed.
 */
#include "RandomBot.h"

#include <algorithm>
#include <string>

#include "platform/host/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdsService.h"
#include "platform/physics/Physics.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/ui/UI.h"

namespace fi {

RandomBot::RandomBot(uint64_t seed, int restartsPerThousand)
    : random_(seed), restartsPerThousand_(restartsPerThousand) {}

int RandomBot::Frames(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

void RandomBot::OnFrame(GameHost& host) {
    // An advert covers the game: press its close control once it offers one, after a moment's look.
    if (AdsService* ads = host.services().ads.get(); ads && ads->Overlay().showing) {
        // Draws only once the advert can be closed, then has a one in thirty chance each frame, so
        // the look lasts about 30 frames on average.
        if (ads->Overlay().canClose && random_() % 30 == 0 && ads->Close()) ++counts_.advertsClosed;
        // Returning here freezes a gesture under way; it goes on from the same step when the
        // advert is gone.
        return;
    }
    if (gestureOn_) {
        Advance(host);
        return;
    }
    if (wantsRestart_) return;  // waiting for the driver
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    Choose(host);
    // Set when the gesture begins but counted down only after it ends, because the gesture check
    // comes first. It also applies when Choose found nothing to do.
    idleFrames_ = Frames(0, 45);
}

// Factories and cities by their tag on the building root (their touch point is found from there), and the
// colliders of plots for sale.
bool RandomBot::RandomBuildingPoint(GameHost& host, Vector2& point, bool withPlots) {
    std::vector<GameObject*> targets;
    host.scene().ForEachObject([&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        // A root without children is left out, as the touch point is looked for from the root.
        const bool building = (obj->CompareTag("Factory") || obj->CompareTag("City")) && obj->transform()->childCount() > 0;
        if (building || (withPlots && obj->CompareTag("BuyFactory"))) targets.push_back(obj);
    });
    if (targets.empty()) return false;
    GameObject* target = targets[random_() % targets.size()];
    std::string why;
    // Can still fail for the chosen target; Choose then drops the action without counting it.
    return SimTouchPoints::WorldTouch(host.scene(), target, point, why);
}

bool RandomBot::RandomButtonPoint(GameHost& host, Vector2& point) {
    std::vector<GameObject*> buttons;
    host.scene().ForEachObject([&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        if (Button* b = obj->GetComponent<Button>(); b && b->interactable) buttons.push_back(obj);
    });
    if (buttons.empty()) return false;
    std::string why;
    return SimTouchPoints::UICentre(host.scene(), buttons[random_() % buttons.size()], point, why);
}

void RandomBot::Choose(GameHost& host) {
    const Input& in = host.scene().input();
    const Vector2 centre{static_cast<float>(in.screenWidth) * 0.5f, static_cast<float>(in.screenHeight) * 0.5f};
    // Of a thousand actions: 300 taps, 200 clicks, 220 drags, 80 pinches, 120 pans, the rest pauses and restarts.
    const int pick = static_cast<int>(random_() % 1000);
    Gesture g;
    Vector2 a, b;
    if (pick < 300) {
        if (!RandomBuildingPoint(host, a, true)) return;
        g.from = g.to = {a};
        ++counts_.taps;
    } else if (pick < 500) {
        if (!RandomButtonPoint(host, a)) return;
        g.from = g.to = {a};
        ++counts_.clicks;
    } else if (pick < 720) {
        // The two picks are independent, so both ends may be the same building.
        if (!RandomBuildingPoint(host, a, false) || !RandomBuildingPoint(host, b, false)) return;
        g.from = {a};
        g.to = {b};
        g.frames = Frames(5, 40);
        ++counts_.drags;
    } else if (pick < 800) {
        // On a screen 1080 wide, half is 135 and the fingers start 270 pixels apart; a scale of 2
        // ends them 540 apart, and a scale under 1 brings them together.
        const float half = 0.125f * static_cast<float>(std::min(in.screenWidth, in.screenHeight));
        const float scale = std::uniform_real_distribution<float>(0.4f, 2.5f)(random_);
        g.from = {centre - Vector2{half, 0}, centre + Vector2{half, 0}};
        g.to = {centre - Vector2{half * scale, 0}, centre + Vector2{half * scale, 0}};
        g.frames = Frames(3, 30);
        ++counts_.pinches;
    } else if (pick < 920) {
        std::uniform_real_distribution<float> d(-600.0f, 600.0f);
        g.from = {centre};
        // Braces evaluate left to right, so x is drawn before y, which keeps a seed reproducible.
        g.to = {centre + Vector2{d(random_), d(random_)}};
        g.frames = Frames(3, 40);
        ++counts_.pans;
    } else if (pick < 1000 - restartsPerThousand_) {
        // Hidden and shown again before the next frame: a phone call, the home button.
        host.SetPaused(true);
        host.SetPaused(false);
        ++counts_.pauses;
        return;
    } else {
        // From here OnFrame chooses nothing new until the driver calls Restarted().
        wantsRestart_ = true;
        ++counts_.restarts;
        return;
    }
    gesture_ = std::move(g);
    gestureOn_ = true;
    Advance(host);
}

// Down in the first frame, one move per frame, up one frame after arriving.
void RandomBot::Advance(GameHost& host) {
    Input& input = host.scene().input();
    Gesture& g = gesture_;
    ++g.done;
    // One pointer for each entry, so from and to need the same length; a pinch moves pointers 0
    // and 1 together.
    for (size_t f = 0; f < g.from.size(); ++f) {
        const int id = static_cast<int>(f);
        if (g.done == 0) {
            input.PointerDown(id, g.from[f]);
        } else if (g.done <= g.frames) {
            const float t = static_cast<float>(g.done) / static_cast<float>(g.frames);
            input.PointerMove(id, g.from[f] + (g.to[f] - g.from[f]) * t);
        } else {
            input.PointerUp(id, g.to[f]);
        }
    }
    // A tap has 0 move frames: step 0 presses, step 1 lifts and ends it.
    if (g.done > g.frames) gestureOn_ = false;
}

}  // namespace fi
