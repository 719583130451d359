#pragma once
// The scene's routines and delayed calls: started by behaviours (StartCoroutine, Invoke …), resumed
// and called in their phases of the frame, and forgotten when their owner is destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/routines/Routine.h"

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
    struct RoutineEntry {
        Behaviour* owner;
        // The class's own name of the routine when it has one (no copy per start), else a copy.
        const std::string* registeredName;
        std::string ownName;
        Routine::Handle handle;
        bool stopped;
        std::string_view name() const { return registeredName ? std::string_view(*registeredName) : ownName; }
    };
    struct InvokeEntry {
        Behaviour* owner;
        const OpInfo* op;  // lives in the class description: no name copy per call
        double due;
        int64_t frame;
        bool cancelled;
    };

    void ResumeIfDue(Routine::Handle h);

    Scene& scene_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    bool runningRoutines_ = false;
};

}  // namespace fi
