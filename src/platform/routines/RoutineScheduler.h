#pragma once
// The scene's routines and delayed calls: started by behaviours (StartCoroutine, Invoke …), resumed
// and called in their phases of the frame, and forgotten when their owner is destroyed. Waiting
// routines are filed by wake time, so a frame touches only the routines whose wait has ended; those
// resume in the order they were started.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineWaitQueues.h"

namespace fi {

class Behaviour;
class Scene;
struct OpInfo;

class RoutineScheduler {
public:
    // Game time that may be missing when a wait is checked: a 1/60 s wait at 60 frames per second
    // ends every frame, and nothing due this frame is put off by rounding.
    static constexpr double kWaitSlack = 1e-6;
    explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // An unknown routine name is reported and nothing starts.
    void StartRoutine(Behaviour* b, std::string_view name);
    void StartRoutine(Behaviour* b, std::string_view name, Routine r);
    void StopRoutine(Behaviour* b, std::string_view name);
    void StopRoutines(Behaviour* b);
    int RunningRoutineCount(const Behaviour* b, std::string_view name) const;
    // An unknown operation is reported and not scheduled.
    void AddInvoke(Behaviour* b, std::string_view op, float seconds);
    void CancelInvoke(Behaviour* b, const std::string_view* op);  // nullptr: every operation
    bool IsInvoking(const Behaviour* b, std::string_view op) const;

    // The frame's phases: routines whose wait has ended, then delayed calls that are due.
    void RunRoutines();
    void RunInvokes();
    // Drops the routines and calls of behaviours on destroyed objects.
    void ForgetDestroyed();
    // Ends every routine at once (the scene going away).
    void Clear();

private:
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // A running routine. Slots are reused once their routine has ended; `order` tells a reused slot
    // from the routine a queued wait was filed for.
    struct RoutineEntry {
        Routine::Handle handle{};  // null: a free slot
        uint64_t order = 0;        // start order: routines due in one frame resume in this order
        bool stopped = false;
        bool waitFiled = false;    // a wait of this routine is in the wait queues
        Behaviour* owner = nullptr;
        // The class's own name of the routine when it has one (no copy per start), else the copy
        // kept in `ownNames_` for this slot.
        const std::string* registeredName = nullptr;
        // The owner's other running routines, linked from Behaviour::firstRoutine_.
        uint32_t prevOfOwner = kNoSlot;
        uint32_t nextOfOwner = kNoSlot;
    };
    // A stopped or finished routine whose frame is freed at the end of the routines' pass.
    struct Ending {
        uint32_t slot;
        uint64_t order;
    };
    struct InvokeEntry {
        Behaviour* owner;
        const OpInfo* op;  // lives in the class description: no name copy per call
        double due;
        int64_t frame;
        bool cancelled;
    };

    std::string_view NameOf(uint32_t slot) const {
        const RoutineEntry& e = routines_[slot];
        return e.registeredName ? std::string_view(*e.registeredName) : std::string_view(ownNames_[slot]);
    }
    uint32_t TakeSlot();
    void LinkToOwner(uint32_t slot);
    void UnlinkFromOwner(uint32_t slot);
    void EndRoutine(uint32_t slot);  // frees the routine's frame and its slot
    void Stop(uint32_t slot);
    // After a routine ran (started or resumed): files its next wait, or sees it ended.
    void AfterRun(uint32_t slot);
    void EndStoppedAndFinished();

    Scene& scene_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::string> ownNames_;  // by slot; names a class does not register are rare
    std::vector<uint32_t> freeSlots_;
    uint64_t nextOrder_ = 0;
    RoutineWaitQueues waits_;
    std::vector<RoutineWait> due_;    // this frame's ended waits, kept for its storage
    std::vector<Ending> ending_;
    size_t endedWhileWaiting_ = 0;    // waits in the queues whose routine has ended
    std::vector<InvokeEntry> invokes_;
    bool runningRoutines_ = false;
};

}  // namespace fi
