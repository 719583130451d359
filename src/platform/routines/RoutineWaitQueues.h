#pragma once
// The routines that are waiting, filed by the length of their wait. A routine waits again right after
// it resumed, at the current game time, so every queue of one wait length is already in wake-time
// order: a frame looks only at the front of each queue and takes what is due, instead of checking
// every waiting routine. Each queue is a ring that grows only when more routines wait on it at once
// than ever before, so a steady game files and takes waits without touching the heap.
#include <bit>
#include <cstdint>
#include <vector>

namespace fi {

// One routine's wait as the queues keep it: when it ends, and which routine (slot and start order)
// it belongs to.
struct RoutineWait {
    double due;      // game time at which a seconds wait ends (ignored for a wait of one frame)
    int64_t frame;   // the frame in which the wait began: it never ends in that frame
    uint64_t order;  // the routine's start order, unique for the scheduler's life
    uint32_t slot;   // the routine's place in the scheduler
};

class RoutineWaitQueues {
public:
    // Files a wait of `seconds` (a negative `seconds` is not special; `nextFrame` waits one frame).
    void Add(bool nextFrame, float seconds, double due, int64_t frame, uint64_t order, uint32_t slot) {
        // Most often the routine waits as long as the one filed before it: the back of that queue.
        // The entry is written in place: built elsewhere and copied, its copy waits on the stores.
        const uint32_t length = nextFrame ? 0 : std::bit_cast<uint32_t>(seconds);
        if (lastUsed_ < queues_.size()) {
            Queue& q = queues_[lastUsed_];
            if (q.nextFrame == nextFrame && q.length == length && q.count < q.ring.size() &&
                (q.count == 0 || !(due < q.Back().due))) {
                RoutineWait& w = q.ring[(q.head + q.count) & (q.ring.size() - 1)];
                w.due = due;
                w.frame = frame;
                w.order = order;
                w.slot = slot;
                ++q.count;
                return;
            }
        }
        AddToItsQueue(nextFrame, length, {due, frame, order, slot});
    }
    // Moves every wait that has ended by `frame` at game time `time` into `due`, in start order.
    void TakeDue(int64_t frame, double time, std::vector<RoutineWait>& due);
    // Drops the waits for which `ended(wait)` is true (routines stopped while they waited).
    template <class IsEnded>
    void DropIf(IsEnded&& ended);
    size_t size() const;
    void Clear() { queues_.clear(); }

private:
    struct Queue {
        bool nextFrame;
        uint32_t length;                // the wait's seconds as bits (0 for a wait of one frame)
        std::vector<RoutineWait> ring;  // a power of two long (or empty)
        size_t head = 0;                // the earliest wait
        size_t count = 0;
        RoutineWait& At(size_t i) { return ring[(head + i) & (ring.size() - 1)]; }
        RoutineWait& Back() { return At(count - 1); }
        void Grow();
    };
    Queue& QueueFor(bool nextFrame, uint32_t length);
    void AddToItsQueue(bool nextFrame, uint32_t length, const RoutineWait& wait);
    static bool HasEnded(const Queue& q, const RoutineWait& w, int64_t frame, double time);

    std::vector<Queue> queues_;
    size_t lastUsed_ = 0;
};

template <class IsEnded>
void RoutineWaitQueues::DropIf(IsEnded&& ended) {
    for (Queue& q : queues_) {
        size_t kept = 0;
        for (size_t i = 0; i < q.count; ++i)
            if (!ended(q.At(i))) q.At(kept++) = q.At(i);
        q.count = kept;
    }
}

}  // namespace fi
