#pragma once
// Counts heap allocations while an AllocationCounter lives. The test program's global allocation
// functions are replaced once (AllocationCounter.cpp) and count only while counting is switched on.
namespace fi::testing {

long long AllocationsCounted();
void SetAllocationCounting(bool on);
// Sets the count to 0 and switches counting on.
void StartCountingAllocations();

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long long count() const { return AllocationsCounted(); }
};

}  // namespace fi::testing
