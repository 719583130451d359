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
        if (e.handle) e.handle.destroy();
    routines_.clear();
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
    const RoutineInfo* info = b->type().FindRoutine(name);
    if (info && info->name == name) routines_.push_back({b, &info->name, {}, h, false});
    else routines_.push_back({b, nullptr, std::string(name), h, false});
    size_t index = routines_.size() - 1;
    // The first part runs now and its wait reads this scene's clock, even when called from outside
    // a frame while another scene is current.
    Scene* previous = Scene::current();
    Scene::SetCurrent(&scene_);
    h.resume();  // runs up to its first wait
    Scene::SetCurrent(previous);
    RoutineEntry& e = routines_[index];
    if (e.handle.done() && !runningRoutines_) {
        e.handle.destroy();
        routines_.erase(routines_.begin() + static_cast<long>(index));
    }
}

void RoutineScheduler::StopRoutine(Behaviour* b, std::string_view name) {
    for (auto& e : routines_)
        if (e.owner == b && !e.stopped && e.name() == name) e.stopped = true;
}

void RoutineScheduler::StopRoutines(Behaviour* b) {
    for (auto& e : routines_)
        if (e.owner == b) e.stopped = true;
}

int RoutineScheduler::RunningRoutineCount(const Behaviour* b, std::string_view name) const {
    int n = 0;
    for (auto& e : routines_)
        if (e.owner == b && !e.stopped && !e.handle.done() && e.name() == name) ++n;
    return n;
}

void RoutineScheduler::ResumeIfDue(Routine::Handle h) {
    auto& p = h.promise();
    if (scene_.frameCount() <= p.waitFrame) return;
    if (p.wait == WaitKind::Seconds && scene_.time() + kWaitSlack < p.waitUntil) return;
    p.wait = WaitKind::None;
    h.resume();
}

void RoutineScheduler::RunRoutines() {
    runningRoutines_ = true;
    // Routines started during this pass wait at least until the next frame, so a plain index walk
    // over the growing list is enough.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped || routines_[i].handle.done()) continue;
        ResumeIfDue(routines_[i].handle);  // by value: the body may start routines and grow the list
    }
    runningRoutines_ = false;
    // Reap finished and stopped routines.
    size_t out = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || e.handle.done()) {
            e.handle.destroy();
        } else {
            // Never move an entry onto itself: a self-moved name comes out empty, and the routine
            // could then no longer be stopped by name.
            if (out != i) routines_[out] = std::move(e);
            ++out;
        }
    }
    routines_.resize(out);
}

void RoutineScheduler::AddInvoke(Behaviour* b, std::string_view op, float seconds) {
    const OpInfo* info = b->type().FindOp(op);
    if (!info) {
        Log::Warning("Invoke: " + b->type().name + " on \"" + b->gameObject()->name + "\" has no operation \"" +
                     std::string(op) + "\"");
        return;
    }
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
    // Routines of dead behaviours were stopped; reap them now so no frame outlives its owner.
    size_t out = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].owner->gameObject()->isDestroyed()) {
            routines_[i].handle.destroy();
        } else {
            if (out != i) routines_[out] = std::move(routines_[i]);
            ++out;
        }
    }
    routines_.resize(out);
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return e.owner->gameObject()->isDestroyed(); }),
                   invokes_.end());
}

}  // namespace fi
