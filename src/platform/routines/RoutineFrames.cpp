#include "platform/routines/RoutineFrames.h"

#include <new>
#include <vector>

namespace fi::RoutineFrames {

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are kept; bigger ones go to the heap

// A freed frame holds the link to the next free frame of its class.
struct FreeFrame {
    FreeFrame* next;
};

struct FreeLists {
    FreeFrame* heads[kClasses] = {};
};

// Never torn down: a scene kept in a static may end its routines after every other static is gone.
// The game runs its scenes on one thread.
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists;
    return *lists;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* Take(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (bytes == 0 || c >= kClasses) return ::operator new(bytes);
    FreeFrame*& head = Lists().heads[c];
    if (FreeFrame* frame = head) {
        head = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kClassBytes);
}

void Give(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(bytes);
    if (bytes == 0 || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = Lists().heads[c];
    head = new (frame) FreeFrame{head};
}

}  // namespace fi::RoutineFrames
