/*
 * Replaces the program's global new and delete with versions built on malloc and free, and counts
 * requests while a switch is on. The total has two sources: a counter raised by the operators, and
 * the growth of the object pool's hand-out total since a mark taken when counting began. Switching
 * off folds the pool's share into the counter, so the total can still be read afterwards.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/ObjectPool.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
// Objects and components come from the object pool, not through the functions below: what the pool
// hands out while counting counts as well.
std::atomic<uint64_t> g_poolAtStart{0};

long long PoolHandOutsSinceStart() { return static_cast<long long>(fi::ObjectPool::HandedOut() - g_poolAtStart); }

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 gives 35
    // / 16 * 16 = 32. Zero stays zero and becomes one whole alignment unit below.
    std::size_t rounded = (n + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace fi::testing {
long long AllocationsCounted() { return g_allocations.load() + (g_counting ? PoolHandOutsSinceStart() : 0); }
void SetAllocationCounting(bool on) {
    // Without this return, a second "off" would add the pool's share twice and a second "on" would
    // move the mark and lose hand-outs.
    if (on == g_counting) return;
    if (on) g_poolAtStart = fi::ObjectPool::HandedOut();
    else g_allocations += PoolHandOutsSinceStart();
    g_counting = on;
}
void StartCountingAllocations() {
    g_allocations = 0;
    g_poolAtStart = fi::ObjectPool::HandedOut();
    g_counting = true;
}
AllocationCounter::AllocationCounter() { StartCountingAllocations(); }
AllocationCounter::~AllocationCounter() { SetAllocationCounting(false); }
}  // namespace fi::testing

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // Allocate throws when memory runs out, and an exception leaving a noexcept function would end
    // the program.
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// free accepts blocks from both malloc and aligned_alloc, so every form of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
