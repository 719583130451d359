#include "platform/core/ObjectPool.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace fi::ObjectPool {

namespace {

// Under AddressSanitizer every object keeps its own heap block, so a use after destruction is caught.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = true;
#else
constexpr bool kPooled = false;
#endif

// Rooms below a cache line come in steps of 16 bytes; from a line up, in whole lines starting on a
// line, so an object's first line holds its first 64 bytes (what GameObject keeps there).
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLine = 64;
constexpr std::size_t kLargest = 2048;  // bigger objects (a few large components) come from the heap
constexpr std::size_t kSmallClasses = kLine / kGrain - 1;  // 16, 32 and 48 bytes
constexpr std::size_t kClasses = kSmallClasses + kLargest / kLine;
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

std::size_t RoomBytes(std::size_t bytes) {
    return bytes < kLine ? (bytes + kGrain - 1) / kGrain * kGrain : (bytes + kLine - 1) / kLine * kLine;
}
std::size_t ClassOf(std::size_t room) { return room < kLine ? room / kGrain - 1 : kSmallClasses + room / kLine - 1; }

struct FreeRoom {
    FreeRoom* next;
};

struct Pool {
    FreeRoom* free[kClasses] = {};  // by ClassOf the room's size
    char* next = nullptr;           // the unused rest of the newest block
    char* end = nullptr;
    uint64_t handedOut = 0;
};
// Never torn down: objects of a scene kept in a static may be dropped after every other static.
constinit Pool thePool;

char* NewBlock() {
#if defined(__linux__)
    // Twice the size, to cut a block on a 2 MB boundary out of it: only an aligned block can be one page.
    void* mapped = mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t block = (start + kBlockBytes - 1) & ~(uintptr_t{kBlockBytes} - 1);
    if (block > start) munmap(mapped, block - start);
    if (const uintptr_t tail = start + 2 * kBlockBytes - (block + kBlockBytes); tail > 0)
        munmap(reinterpret_cast<void*>(block + kBlockBytes), tail);
    madvise(reinterpret_cast<void*>(block), kBlockBytes, MADV_HUGEPAGE);  // a hint; small pages otherwise
    return reinterpret_cast<char*>(block);
#else
    return static_cast<char*>(::operator new(kBlockBytes));
#endif
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    Pool& pool = thePool;
    const std::size_t size = RoomBytes(bytes);
    const std::size_t c = ClassOf(size);
    ++pool.handedOut;
    if (FreeRoom* room = pool.free[c]) {
        pool.free[c] = room->next;
        return room;
    }
    // A room of a line or more starts on a line; the bytes skipped to get there stay unused.
    const std::size_t align = size < kLine ? kGrain : kLine;
    const auto at = reinterpret_cast<uintptr_t>(pool.next);
    char* start = pool.next + ((align - at % align) % align);
    if (!pool.next || static_cast<std::size_t>(pool.end - start) < size) {
        start = NewBlock();  // the old block's last bytes, too few for this object, stay unused
        pool.end = start + kBlockBytes;
    }
    pool.next = start + size;
    return start;
}

void Release(void* room, std::size_t bytes) noexcept {
    if (!room) return;
    if (!kPooled || bytes == 0 || bytes > kLargest) {
        ::operator delete(room);
        return;
    }
    FreeRoom*& head = thePool.free[ClassOf(RoomBytes(bytes))];
    head = new (room) FreeRoom{head};
}

uint64_t HandedOut() { return thePool.handedOut; }

}  // namespace fi::ObjectPool
