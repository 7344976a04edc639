// Allocations that fail on purpose, for tests of what the program does when
// memory runs out. The unit test programs replace the global operator new
// and delete with ones that take their memory from the C heap and, while a
// CFailingAllocations lives, throw std::bad_alloc from a chosen allocation
// on: memory, once exhausted, stays exhausted, as it does for a process
// at its limit.
#pragma once

#include <cstddef>

class CFailingAllocations {
public:
    enum class Threads {
        All,   // an allocation on any thread counts and fails
        Others // only those of threads other than the one that made this
    };

    // The allocation `after` counted allocations from now (0: the next one)
    // and every counted one after it fail.
    explicit CFailingAllocations(std::size_t after, Threads threads = Threads::All);
    CFailingAllocations(const CFailingAllocations&) = delete;
    CFailingAllocations& operator=(const CFailingAllocations&) = delete;
    // Allocations succeed again.
    ~CFailingAllocations();

    // The allocations counted so far, those that failed included.
    std::size_t Counted() const;
};

// How many allocations `work` makes (on every thread, or on the others).
template <class Work>
std::size_t
CountAllocations(Work work,
                 CFailingAllocations::Threads threads = CFailingAllocations::Threads::All) {
    const CFailingAllocations counting(~std::size_t{0} >> 1, threads);
    work();
    return counting.Counted();
}
