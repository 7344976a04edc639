// Parts run twice on the same threads: every second phase sees every first
// phase's work and the step between them, and a failure stops the second
// phase and reaches the caller.
#include "platform/WorkerRuns.h"

#include "support/FailingAllocations.h"

#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

TEST(WorkerRuns, TheSecondPhaseSeesTheFirstAndTheStepBetween) {
    for (const std::size_t parts : {std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
        std::vector<int> firsts(parts, 0);
        std::vector<int> seen(parts, 0);
        int betweens = 0;
        int sum = 0;
        RunPartsTwice(
            parts, [&](std::size_t part) { firsts[part] = static_cast<int>(part) + 1; },
            [&] {
                ++betweens;
                for (const int first : firsts)
                    sum += first;
            },
            [&](std::size_t part) { seen[part] = sum; });
        EXPECT_EQ(betweens, 1);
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
        std::atomic<int> seconds{0};
        EXPECT_THROW(RunPartsTwice(
                         4,
                         [&](std::size_t part) {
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

// Memory that runs out, in the parts or where their threads are started,
// reaches the caller as std::bad_alloc after every part has ended, or costs
// only threads: the parts that got none run on the calling thread. Nothing
// ends the process or waits for ever. Every allocation in turn is the first
// to fail; the parts allocate too.
TEST(WorkerRuns, MemoryRunningOutIsThrownAgainOrCostsOnlyThreads) {
    constexpr std::size_t Parts = 4;
    const auto work = [](std::vector<std::atomic<int>>& runs, std::size_t part) {
        const std::vector<char> some(64);
        ++runs[part];
    };
    for (const bool twice : {false, true}) {
        bool failed = true;
        for (std::size_t after = 0; failed; ++after) {
            std::vector<std::atomic<int>> firsts(Parts);
            std::vector<std::atomic<int>> seconds(Parts);
            try {
                const CFailingAllocations failing(after);
                if (twice)
                    RunPartsTwice(
                        Parts, [&](std::size_t part) { work(firsts, part); }, [] {},
                        [&](std::size_t part) { work(seconds, part); });
                else
                    RunParts(Parts, [&](std::size_t part) { work(firsts, part); });
                failed = false;
            } catch (const std::bad_alloc&) {
            }
            for (std::size_t part = 0; part < Parts; ++part) {
                EXPECT_LE(firsts[part], 1) << "allocation " << after;
                if (!failed) {
                    EXPECT_EQ(firsts[part], 1) << "allocation " << after;
                    EXPECT_EQ(seconds[part], twice ? 1 : 0) << "allocation " << after;
                }
            }
        }
    }
}

} // namespace
