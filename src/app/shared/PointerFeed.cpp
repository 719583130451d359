/*
 * Routes mouse, finger and wheel input to the scene or to an advert shown over it. Down records a
 * press under its key, with its pointer id and whether an advert was showing; Move and Up follow
 * that record, so a press stays with the side it began on. Wheel turns feed the pinch synthesizer,
 * whose events reach the scene in BeginFrame.
 */
#include "app/shared/PointerFeed.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/services/AdsService.h"
#include "render/AdOverlayLayout.h"

namespace fi::desktop {

bool PointerFeed::AdvertShowing() const { return ads_ && ads_->Overlay().showing; }

// Gives the lowest id no held press uses, so the id of a lifted finger is taken again by the next
// one.
int PointerFeed::FreeFingerId() const {
    for (int id = kFirstFingerPointerId;; ++id) {
        bool used = std::any_of(pressed_.begin(), pressed_.end(), [id](const auto& p) { return p.second.id == id; });
        if (!used) return id;
    }
}

void PointerFeed::Down(int64_t key, Vector2 px) {
    // Overwriting the record would drop the old press without its Up; ending it first also frees
    // its id.
    if (pressed_.count(key)) Up(key, pressed_[key].last);  // a lost release
    Press p{key == kMouseKey ? kMousePointerId : FreeFingerId(), AdvertShowing(), px, 0, px};
    pressed_[key] = p;
    if (!p.toAdvert) scene_.input().PointerDown(p.id, px);
}

void PointerFeed::Move(int64_t key, Vector2 px) {
    auto it = pressed_.find(key);
    if (it == pressed_.end()) return;  // a mouse moving with no button down is no pointer
    Press& p = it->second;
    // Keeps the greatest distance, not the latest, so a drag that returns to its start does not
    // count as a tap.
    p.furthest = std::max(p.furthest, (px - p.start).magnitude());
    p.last = px;
    if (!p.toAdvert) scene_.input().PointerMove(p.id, px);
}

void PointerFeed::Up(int64_t key, Vector2 px) {
    auto it = pressed_.find(key);
    if (it == pressed_.end()) return;
    // Copied because erasing ends the entry's life. It is erased before the calls below, so they
    // find the press already gone.
    Press p = it->second;
    pressed_.erase(it);
    p.furthest = std::max(p.furthest, (px - p.start).magnitude());
    const bool tap = p.furthest < scene_.input().dragThreshold;
    if (p.toAdvert) {
        // The advert went away during the press: the release is swallowed, as the scene never saw
        // its Down.
        if (!AdvertShowing()) return;
        const Input& in = scene_.input();
        // The close control goes by where the press is lifted, even after a drag; a click on the
        // advert needs a tap.
        auto layout = render::AdOverlayLayout::ForScreen(static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight));
        // Where no close control is drawn yet, a press there is a press on the advert like any other.
        if (ads_->Overlay().canClose && layout.closeControl.Contains(px)) ads_->Close();
        else if (tap) ads_->Click();
        if (tap && onTap) onTap();
        return;
    }
    scene_.input().PointerUp(p.id, px);
    if (tap && onTap) onTap();
}

void PointerFeed::Wheel(float notches, Vector2 px) {
    // A wheel turn while a finger or button is down would make a third pointer: leave it.
    if (!pressed_.empty() || AdvertShowing()) return;
    const Input& in = scene_.input();
    pinch_.Add(notches, px, in.screenWidth, in.screenHeight);
}

// Up erases its entry, which ends the loop, and the last known position adds no travel.
void PointerFeed::ReleaseAll() {
    while (!pressed_.empty()) Up(pressed_.begin()->first, pressed_.begin()->second.last);
}

void PointerFeed::BeginFrame() {
    // These pointers go straight to the scene and not into pressed_, so a running pinch does not
    // keep Wheel from adding to it.
    for (const PointerInput& e : pinch_.Step()) {
        switch (e.phase) {
            case PointerPhase::Down: scene_.input().PointerDown(e.id, e.position); break;
            case PointerPhase::Move: scene_.input().PointerMove(e.id, e.position); break;
            case PointerPhase::Up: scene_.input().PointerUp(e.id, e.position); break;
        }
    }
}

}  // namespace fi::desktop
