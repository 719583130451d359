#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace fi {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& e : routines_)
        if (e.handle) {
            e.owner->firstRoutine_ = kNoSlot;
            e.handle.destroy();
        }
    routines_.clear();
    ownNames_.clear();
    freeSlots_.clear();
    waits_.Clear();
    ending_.clear();
    endedWhileWaiting_ = 0;
}

uint32_t RoutineScheduler::TakeSlot() {
    if (!freeSlots_.empty()) {
        const uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    routines_.emplace_back();
    ownNames_.emplace_back();
    return static_cast<uint32_t>(routines_.size() - 1);
}

void RoutineScheduler::LinkToOwner(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    e.prevOfOwner = kNoSlot;
    e.nextOfOwner = e.owner->firstRoutine_;
    if (e.nextOfOwner != kNoSlot) routines_[e.nextOfOwner].prevOfOwner = slot;
    e.owner->firstRoutine_ = slot;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    if (e.prevOfOwner != kNoSlot) routines_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    else e.owner->firstRoutine_ = e.nextOfOwner;
    if (e.nextOfOwner != kNoSlot) routines_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = kNoSlot;
}

void RoutineScheduler::EndRoutine(uint32_t slot) {
    UnlinkFromOwner(slot);
    RoutineEntry& e = routines_[slot];
    e.handle.destroy();
    e.handle = {};
    e.owner = nullptr;
    if (e.waitFiled) ++endedWhileWaiting_;
    e.waitFiled = false;
    freeSlots_.push_back(slot);
}

void RoutineScheduler::StartRoutine(Behaviour* b, std::string_view name) {
    const RoutineInfo* info = b->type().FindRoutine(name);
    if (!info) {
        Log::Warning("StartCoroutine: " + b->type().name + " on \"" + b->gameObject()->name + "\" has no routine \"" +
                     std::string(name) + "\"");
        return;
    }
    StartRoutine(b, name, info->make(*b));
}

void RoutineScheduler::StartRoutine(Behaviour* b, std::string_view name, Routine r) {
    // Like the engine this mirrors, a routine cannot start on an inactive object.
    if (!b->gameObject()->activeInHierarchy()) return;
    Routine::Handle h = r.Release();
    if (!h) return;
    b->startedRoutine_ = true;  // so switching its object off or destroying it looks for its routines
    const uint32_t slot = TakeSlot();
    {
        RoutineEntry& e = routines_[slot];
        e.owner = b;
        const RoutineInfo* info = b->type().FindRoutine(name);
        if (info && info->name == name) {
            e.registeredName = &info->name;
        } else {
            e.registeredName = nullptr;
            ownNames_[slot].assign(name);
        }
        e.handle = h;
        e.order = nextOrder_++;
        e.stopped = false;
        e.waitFiled = false;
    }
    LinkToOwner(slot);
    // The first part runs now and its wait reads this scene's clock, even when called from outside
    // a frame while another scene is current.
    Scene* previous = Scene::current();
    Scene::SetCurrent(&scene_);
    h.resume();  // runs up to its first wait; it may start more routines (the list may grow)
    Scene::SetCurrent(previous);
    AfterRun(slot);
}

void RoutineScheduler::AfterRun(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    if (e.stopped) return;  // already waiting to be ended
    if (e.handle.done()) {
        if (runningRoutines_) ending_.push_back({slot, e.order});
        else EndRoutine(slot);
        return;
    }
    const auto& p = e.handle.promise();
    // A wait of one frame is filed by when it began, not by a wake time its promise may still hold from
    // an earlier wait in seconds: that stale time would sort it behind waits filed in a later frame.
    const bool nextFrame = p.wait != WaitKind::Seconds;
    waits_.Add(nextFrame, p.waitSeconds, nextFrame ? 0.0 : p.waitUntil, p.waitFrame, e.order, slot);
    e.waitFiled = true;
}

void RoutineScheduler::Stop(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    if (e.stopped) return;
    e.stopped = true;
    ending_.push_back({slot, e.order});
}

// These visit the behaviour's own routines: the order of the visit does not matter, as stopped
// routines end in start order.
void RoutineScheduler::StopRoutine(Behaviour* b, std::string_view name) {
    for (uint32_t i = b->firstRoutine_; i != kNoSlot; i = routines_[i].nextOfOwner)
        if (!routines_[i].stopped && NameOf(i) == name) Stop(i);
}

void RoutineScheduler::StopRoutines(Behaviour* b) {
    for (uint32_t i = b->firstRoutine_; i != kNoSlot; i = routines_[i].nextOfOwner) Stop(i);
}

int RoutineScheduler::RunningRoutineCount(const Behaviour* b, std::string_view name) const {
    int n = 0;
    for (uint32_t i = b->firstRoutine_; i != kNoSlot; i = routines_[i].nextOfOwner) {
        const RoutineEntry& e = routines_[i];
        if (!e.stopped && !e.handle.done() && NameOf(i) == name) ++n;
    }
    return n;
}

void RoutineScheduler::RunRoutines() {
    runningRoutines_ = true;
    // Only the waits that have ended are looked at. Routines started or waiting again during this
    // pass began their wait in this frame, so none of them is due before the next one.
    due_.clear();
    waits_.TakeDue(scene_.frameCount(), scene_.time(), due_);
    for (const RoutineWait& w : due_) {
        RoutineEntry& e = routines_[w.slot];
        if (!e.handle || e.order != w.order) {  // ended while it waited; the slot may be reused
            if (endedWhileWaiting_ > 0) --endedWhileWaiting_;  // that wait has now left the queues
            continue;
        }
        e.waitFiled = false;
        if (e.stopped || e.handle.done()) continue;
        Routine::Handle h = e.handle;  // by value: the body may start routines and grow the list
        h.promise().wait = WaitKind::None;
        h.resume();
        AfterRun(w.slot);
    }
    runningRoutines_ = false;
    EndStoppedAndFinished();
}

void RoutineScheduler::EndStoppedAndFinished() {
    // In start order, as the frames of ended routines were always freed.
    std::sort(ending_.begin(), ending_.end(), [](const Ending& a, const Ending& b) { return a.order < b.order; });
    for (const Ending& end : ending_) {
        const RoutineEntry& e = routines_[end.slot];
        if (e.handle && e.order == end.order) EndRoutine(end.slot);
    }
    ending_.clear();
    // Waits of routines stopped while they waited stay in the queues until due; when they are many,
    // drop them, so stopping and starting routines with long waits does not grow the queues.
    if (endedWhileWaiting_ > 64 && endedWhileWaiting_ * 2 > waits_.size()) {
        waits_.DropIf([this](const RoutineWait& w) {
            const RoutineEntry& e = routines_[w.slot];
            return !e.handle || e.order != w.order;
        });
        endedWhileWaiting_ = 0;
    }
}

void RoutineScheduler::AddInvoke(Behaviour* b, std::string_view op, float seconds) {
    const OpInfo* info = b->type().FindOp(op);
    if (!info) {
        Log::Warning("Invoke: " + b->type().name + " on \"" + b->gameObject()->name + "\" has no operation \"" +
                     std::string(op) + "\"");
        return;
    }
    b->invoked_ = true;  // so destroying it looks for its delayed calls
    invokes_.push_back({b, info, scene_.time() + seconds, scene_.frameCount(), false});
}

void RoutineScheduler::CancelInvoke(Behaviour* b, const std::string_view* op) {
    for (auto& e : invokes_)
        if (e.owner == b && (!op || e.op->name == *op)) e.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour* b, std::string_view op) const {
    for (auto& e : invokes_)
        if (e.owner == b && !e.cancelled && e.op->name == op) return true;
    return false;
}

void RoutineScheduler::RunInvokes() {
    // By index and without copying entries (an operation name copy could allocate every frame);
    // the called operation may add delayed calls and grow the list.
    for (size_t i = 0; i < invokes_.size(); ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled || e.owner->destroyed_) {
            e.cancelled = true;
            continue;
        }
        if (scene_.frameCount() <= e.frame || scene_.time() + kWaitSlack < e.due) continue;
        e.cancelled = true;
        Behaviour* owner = e.owner;
        const OpInfo* op = e.op;  // copied out: the call may grow the list
        op->call(*owner, OpArg{});
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

void RoutineScheduler::ForgetDestroyed() {
    // Routines of dead behaviours were stopped; end them now (in start order) so no frame outlives
    // its owner. The other stopped routines end with the next routines' pass, as before.
    for (uint32_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].handle && routines_[i].owner->gameObject()->isDestroyed()) Stop(i);
    std::sort(ending_.begin(), ending_.end(), [](const Ending& a, const Ending& b) { return a.order < b.order; });
    size_t kept = 0;
    for (const Ending& end : ending_) {
        const RoutineEntry& e = routines_[end.slot];
        if (!e.handle || e.order != end.order) continue;
        if (e.owner->gameObject()->isDestroyed()) EndRoutine(end.slot);
        else ending_[kept++] = end;
    }
    ending_.resize(kept);
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return e.owner->gameObject()->isDestroyed(); }),
                   invokes_.end());
}

}  // namespace fi
