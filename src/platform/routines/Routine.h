#pragma once
// Named routines: C++20 coroutines that a behaviour starts and stops by name.
//
//   fi::Routine MoneyIE() { while (true) { co_await fi::WaitSeconds(1.0f / 60.0f); ... } }
//
// A routine runs at once up to its first co_await. A wait ends at the first frame after the one it
// began in at which the elapsed game time reaches the wait (with a microsecond of slack), so a
// 1/60-second wait at 60 frames per second ends every frame, and never twice in one frame.
#include <cstdint>
#include <exception>

#include "platform/routines/Coroutine.h"
#include "platform/routines/RoutineFrames.h"

namespace fi {

enum class WaitKind : uint8_t { None, Seconds, NextFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitUntil = 0;      // game time at which a seconds wait is due
        float waitSeconds = 0;     // the length of a seconds wait, as asked
        int64_t waitFrame = 0;     // the frame in which the wait began
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from reused storage, so starting a routine in a steady game allocates nothing.
        static void* operator new(std::size_t bytes) { return RoutineFrames::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrames::Give(frame, bytes); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (handle_) handle_.destroy(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

private:
    Handle handle_{};
};

// Reads the clock of the current scene; defined with the scene.
double CurrentGameTime();
int64_t CurrentFrame();

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Seconds;
        p.waitSeconds = seconds;
        p.waitUntil = CurrentGameTime() + static_cast<double>(seconds);
        p.waitFrame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::NextFrame;
        p.waitFrame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace fi
