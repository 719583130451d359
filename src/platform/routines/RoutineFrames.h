#pragma once
// Storage for routine (coroutine) frames. Factories start a routine at every loading turn, so frames
// are kept on free lists by size and handed out again: a steady game starts routines without
// touching the heap. Frames of one size class are reused only after the routine using one ended.
#include <cstddef>

namespace fi::RoutineFrames {

void* Take(std::size_t bytes);
void Give(void* frame, std::size_t bytes) noexcept;

}  // namespace fi::RoutineFrames
