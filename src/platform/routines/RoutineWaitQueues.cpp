#include "platform/routines/RoutineWaitQueues.h"

#include <algorithm>
#include <utility>

#include "platform/routines/RoutineScheduler.h"

namespace fi {

namespace {

// Queues beyond this many are dropped once empty, so a game waiting for many different lengths
// does not leave a frame checking the fronts of queues nobody uses any more.
constexpr size_t kKeptQueues = 32;
constexpr size_t kFirstRing = 16;

}  // namespace

void RoutineWaitQueues::Queue::Grow() {
    std::vector<RoutineWait> bigger(ring.empty() ? kFirstRing : ring.size() * 2);
    for (size_t i = 0; i < count; ++i) bigger[i] = At(i);
    ring.swap(bigger);
    head = 0;
}

RoutineWaitQueues::Queue& RoutineWaitQueues::QueueFor(bool nextFrame, uint32_t length) {
    for (size_t i = 0; i < queues_.size(); ++i)
        if (queues_[i].nextFrame == nextFrame && queues_[i].length == length) {
            lastUsed_ = i;
            return queues_[i];
        }
    queues_.push_back({nextFrame, length, {}, 0, 0});
    lastUsed_ = queues_.size() - 1;
    return queues_.back();
}

void RoutineWaitQueues::AddToItsQueue(bool nextFrame, uint32_t length, const RoutineWait& wait) {
    Queue& q = QueueFor(nextFrame, length);
    if (q.count == q.ring.size()) q.Grow();
    q.At(q.count++) = wait;
    // Waits of one length begin in game-time order, so that was the back of the queue; should a
    // clock ever run backwards, the wait still moves to where its wake time puts it.
    for (size_t i = q.count - 1; i > 0 && wait.due < q.At(i - 1).due; --i) std::swap(q.At(i), q.At(i - 1));
}

bool RoutineWaitQueues::HasEnded(const Queue& q, const RoutineWait& w, int64_t frame, double time) {
    if (frame <= w.frame) return false;
    return q.nextFrame || !(time + RoutineScheduler::kWaitSlack < w.due);
}

void RoutineWaitQueues::TakeDue(int64_t frame, double time, std::vector<RoutineWait>& due) {
    const size_t before = due.size();
    for (size_t qi = 0; qi < queues_.size();) {
        Queue& q = queues_[qi];
        const size_t mask = q.ring.size() - 1;
        while (q.count > 0 && HasEnded(q, q.ring[q.head], frame, time)) {
            due.push_back(q.ring[q.head]);
            q.head = (q.head + 1) & mask;
            --q.count;
        }
        if (q.count == 0 && queues_.size() > kKeptQueues) {
            queues_[qi] = std::move(queues_.back());
            queues_.pop_back();
            continue;
        }
        ++qi;
    }
    // Routines resume in the order they were started, as when every one was checked in turn. One
    // queue gives them in the order their waits began, which is that order in a steady game.
    auto byOrder = [](const RoutineWait& a, const RoutineWait& b) { return a.order < b.order; };
    auto first = due.begin() + static_cast<long>(before);
    if (!std::is_sorted(first, due.end(), byOrder)) std::sort(first, due.end(), byOrder);
}

size_t RoutineWaitQueues::size() const {
    size_t n = 0;
    for (const Queue& q : queues_) n += q.count;
    return n;
}

}  // namespace fi
