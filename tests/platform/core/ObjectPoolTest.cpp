// Where objects and components live: rooms of a line or more start on a cache line, none overlaps
// another, a dropped room goes to the next object of its size, and every room counts for the
// allocation tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/ObjectPool.h"
#include "support/AllocationCounter.h"

namespace fi::testing {
namespace {

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

struct RoomCase {
    size_t bytes;
    size_t alignment;  // what every room of this size starts on
};

class ObjectPoolRooms : public ::testing::TestWithParam<RoomCase> {};

TEST_P(ObjectPoolRooms, StartOnTheirBoundaryAndDoNotOverlap) {
    const RoomCase c = GetParam();
    // The first half of the rooms below come back from these, dropped before.
    std::vector<void*> dropped;
    for (int i = 0; i < 100; ++i) dropped.push_back(ObjectPool::Allocate(c.bytes));
    for (void* room : dropped) ObjectPool::Release(room, c.bytes);
    std::vector<void*> rooms;
    for (int i = 0; i < 200; ++i) {
        void* room = ObjectPool::Allocate(c.bytes);
        EXPECT_EQ(Address(room) % c.alignment, 0u) << c.bytes << " bytes, room " << i;
        if (!rooms.empty() && Address(room) > Address(rooms.back())) {
            EXPECT_GE(Address(room) - Address(rooms.back()), c.bytes) << "room " << i << " overlaps the one before";
        }
        rooms.push_back(room);
    }
    // Rooms reused from dropped ones come out in any order: in address order, each must end before
    // the next begins.
    std::vector<uintptr_t> starts;
    for (void* room : rooms) starts.push_back(Address(room));
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], c.bytes)
            << "the rooms at " << starts[i - 1] << " and " << starts[i] << " overlap";
    for (void* room : rooms) ObjectPool::Release(room, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ObjectPoolRooms,
                         ::testing::Values(RoomCase{8, 16}, RoomCase{40, 16}, RoomCase{64, 64}, RoomCase{65, 64},
                                           RoomCase{280, 64}, RoomCase{2048, 64}));

TEST(ObjectPool, ADroppedRoomGoesToTheNextObjectOfItsSize) {
    void* first = ObjectPool::Allocate(232);
    ObjectPool::Release(first, 232);
    EXPECT_EQ(ObjectPool::Allocate(200), first) << "200 and 232 bytes take rooms of the same size";
    void* other = ObjectPool::Allocate(232);
    EXPECT_NE(other, first);
    ObjectPool::Release(other, 232);
    ObjectPool::Release(first, 200);
}

#endif

TEST(ObjectPool, EveryRoomHandedOutCountsAsAnAllocation) {
    AllocationCounter counter;
    void* small = ObjectPool::Allocate(48);
    void* large = ObjectPool::Allocate(256);
    void* huge = ObjectPool::Allocate(64 * 1024);  // passed on to the heap, counted there
    const long long counted = counter.count();
    ObjectPool::Release(huge, 64 * 1024);
    ObjectPool::Release(large, 256);
    ObjectPool::Release(small, 48);
    EXPECT_EQ(counted, 3);
}

}  // namespace
}  // namespace fi::testing
