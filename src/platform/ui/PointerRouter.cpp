/*
 * Turns the raw pointer events queued in Input into a touch list, button clicks and surface
 * events. RunInput() goes over the events twice: first to bring the touch list up to date, then to
 * deliver them, so a handler already sees the state at the frame's end. A press fixes its target
 * in a capture, which later moves and the release follow wherever the pointer goes.
 * EndInputFrame() must come after the frame's code has read the touches, since it drops the ended
 * ones.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UI.h"

namespace fi {

GameObject* PointerRouter::FindSurface() const {
    // The scene knows which objects carry a surface; most of the time one of them is on. With
    // several on, the first in hierarchy order takes the press.
    GameObject* first = nullptr;
    for (GameObject* o : scene_.inputSurfaces())
        if (o->activeInHierarchy() && (!first || scene_.PrecedesInHierarchy(o, first))) first = o;
    return first;
}

void PointerRouter::SendToSurface(GameObject* surface, PointerPhase phase, const PointerEventData& ev) {
    // The surface is null when the press found none or when it was destroyed since; one switched
    // off during a press gets nothing while it is off.
    if (!surface || !surface->activeInHierarchy()) return;
    // The size and the element are read anew on each pass, because a handler may add components
    // and move the list's memory.
    for (size_t i = 0; i < surface->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(surface->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;  // a switched-off behaviour gets no events
        switch (phase) {
            case PointerPhase::Down: b->OnPointerDown(ev); break;
            case PointerPhase::Move: b->OnDrag(ev); break;
            case PointerPhase::Up: b->OnPointerUp(ev); break;
        }
    }
}

namespace {
Button* ButtonOf(GameObject* o) { return o ? o->GetComponentInParent<Button>() : nullptr; }
}  // namespace

void PointerRouter::DispatchPointer(PointerCapture& cap, PointerPhase phase, Vector2 pos) {
    if (phase == PointerPhase::Move && !cap.dragging) {
        // Returning before lastEventPosition changes keeps the small travel for the next event.
        // With a threshold of 10, a press at x 100 moved to 106 sends nothing; a move to 112 then
        // starts the drag with a delta of 12. Once dragging, moves of any size pass.
        if ((pos - cap.pressPosition).magnitude() < input_.dragThreshold) return;
        cap.dragging = true;
    }
    // Each event's delta runs from the previous event of this pointer, so the deltas of a press add
    // up to its whole travel and always agree with the positions.
    PointerEventData ev{cap.id, pos, pos - cap.lastEventPosition};
    cap.lastEventPosition = pos;
    switch (phase) {
        case PointerPhase::Down:
            if (!cap.ui) SendToSurface(cap.surface, phase, ev);
            break;
        case PointerPhase::Move:
            if (!cap.ui) SendToSurface(cap.surface, phase, ev);
            break;
        case PointerPhase::Up:
            if (cap.ui) {
                // Both ends are compared by their button, so pressing its label and releasing on
                // its background still clicks. Dragging away and back does not cancel the click.
                Button* pressed = ButtonOf(cap.ui);
                Button* under = ButtonOf(UI::HitTest(scene_, pos));
                if (pressed && pressed == under && pressed->interactable && pressed->gameObject()->activeInHierarchy())
                    pressed->Click();
            } else {
                SendToSurface(cap.surface, phase, ev);
            }
            break;
    }
}

void PointerRouter::RunInput() {
    Input& in = input_;
    // Events that handlers post during delivery land in queue_ and wait for the next frame.
    in.processing_.swap(in.queue_);
    in.queue_.clear();
    for (auto& t : in.touches_) {
        t.deltaPosition = {};
        t.phase = TouchPhase::Stationary;
    }
    // The touch list shows the whole frame's state while the events are delivered.
    for (const PointerInput& e : in.processing_) {
        Touch* t = in.Find(e.id);
        switch (e.phase) {
            case PointerPhase::Down:
                if (!t) in.touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
                break;
            case PointerPhase::Move:
                if (t && t->phase != TouchPhase::Ended) {
                    // Several moves in one frame add up: from 10 to 15 to 22 gives a delta of 12.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    // A touch that went down this frame stays Began even if it also moved, so
                    // readers do not miss its start.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case PointerPhase::Up:
                if (t) {
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
        }
    }
    auto capture = [&](int id) -> PointerCapture* {
        for (auto& c : captures_)
            if (c.id == id) return &c;
        return nullptr;
    };
    // Sends the frame's moves of one pointer as a single drag to the last position. The flag is
    // cleared first, so the same moves are not sent twice.
    auto flushDrag = [&](PointerCapture& c) {
        if (!c.moved) return;
        c.moved = false;
        DispatchPointer(c, PointerPhase::Move, c.lastPosition);
    };
    for (const PointerInput& e : in.processing_) {
        PointerCapture* c = capture(e.id);
        switch (e.phase) {
            case PointerPhase::Down: {
                if (c) break;  // already down
                GameObject* ui = UI::HitTest(scene_, e.position);
                // All three positions start at the press, which makes the delta of the Down event
                // zero.
                captures_.push_back(
                    {e.id, ui, ui ? nullptr : FindSurface(), e.position, e.position, e.position, false, false});
                DispatchPointer(captures_.back(), PointerPhase::Down, e.position);
                break;
            }
            case PointerPhase::Move:
                if (c) {
                    c->moved = true;
                    c->lastPosition = e.position;
                }
                break;
            case PointerPhase::Up:
                if (!c) break;
                // The waiting drag goes out before the release, so the surface gets them in the
                // order they happened.
                flushDrag(*c);
                c = capture(e.id);  // the drag may have changed the list
                if (!c) break;
                {
                    // The capture is copied and removed before the release is delivered: the erase
                    // would leave c pointing at the wrong element, and a handler may change the
                    // list.
                    PointerCapture done = *c;
                    captures_.erase(captures_.begin() + (c - captures_.data()));
                    DispatchPointer(done, PointerPhase::Up, e.position);
                }
                break;
        }
    }
    // Pointers still down get their drag here, once all events are read.
    for (size_t i = 0; i < captures_.size(); ++i) flushDrag(captures_[i]);
    in.processing_.clear();
}

void PointerRouter::EndInputFrame() {
    Input& in = input_;
    // Taken before the erase, so mousePosition() still has an answer when the last touch leaves.
    if (!in.touches_.empty()) in.lastPrimary_ = in.touches_.front().position;
    in.touches_.erase(std::remove_if(in.touches_.begin(), in.touches_.end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                      in.touches_.end());
}

void PointerRouter::ForgetDestroyed() {
    // The capture itself stays, so its id still counts as down until the release removes it. This
    // reads the objects' destroyed flag and so has to run while their memory still exists.
    for (auto& cap : captures_) {
        if (cap.ui && cap.ui->isDestroyed()) cap.ui = nullptr;
        if (cap.surface && cap.surface->isDestroyed()) cap.surface = nullptr;
    }
}

}  // namespace fi
