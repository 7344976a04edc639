// Parts run twice on the same threads: every second phase sees every first
// phase's work and the step between them, and a failure stops the second
// phase and reaches the caller.
#include "exports/WorkerRuns.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

TEST(WorkerRuns, TheSecondPhaseSeesTheFirstAndTheStepBetween) {
    for (const std::size_t parts : {std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
        // One slot per part, so parts running at the same time never write to the same element.
        std::vector<int> firsts(parts, 0);
        std::vector<int> seen(parts, 0);
        int betweens = 0;
        int sum = 0;
        RunPartsTwice(
            parts, [&](std::size_t part) { firsts[part] = static_cast<int>(part) + 1; },
            [&] {
                // Runs once, after every first phase and before any second one, so it can use
                // plain ints and read all of firsts without a lock.
                ++betweens;
                for (const int first : firsts)
                    sum += first;
            },
            [&](std::size_t part) { seen[part] = sum; });
        EXPECT_EQ(betweens, 1);
        // The first phases leave the numbers 1 to parts, so 8 parts sum to 8 * 9 / 2 = 36; a
        // second phase that ran too early would store less.
        const int expected = static_cast<int>(parts * (parts + 1) / 2);
        EXPECT_EQ(seen, std::vector<int>(parts, expected)) << parts << " parts";
    }
}

TEST(WorkerRuns, AFailureStopsTheSecondPhaseAndIsThrownAgain) {
    struct Case {
        bool firstThrows;
        bool betweenThrows;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        // Atomic because several second phases could add at once if they wrongly ran.
        std::atomic<int> seconds{0};
        EXPECT_THROW(RunPartsTwice(
                         4,
                         [&](std::size_t part) {
                             // One failing part of four is enough to keep all second phases from
                             // running.
                             if (c.firstThrows && part == 2)
                                 throw std::runtime_error("first");
                         },
                         [&] {
                             if (c.betweenThrows)
                                 throw std::runtime_error("between");
                         },
                         [&](std::size_t) { ++seconds; }),
                     std::runtime_error);
        EXPECT_EQ(seconds, 0);
    }
}

} // namespace
