#pragma once
// One coroutine spelling for g++ (<coroutine>) and Emscripten's libc++ (<experimental/coroutine>).
#if __has_include(<coroutine>)
#include <coroutine>
namespace fi::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace fi::coro
#else
#include <experimental/coroutine>
namespace fi::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace fi::coro
#endif
