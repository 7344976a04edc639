/*
 * Runs numbered parts of a job side by side and brings their exceptions back to the calling
 * thread. A part stores its exception in its own place in a vector, so no lock is needed, and the
 * vector is read only after the helpers are joined. The calling thread takes part 0 and the parts
 * that got no thread.
 */
#include "exports/WorkerRuns.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

std::size_t MostThreads(std::size_t most) {
    // The core count may be reported as 0 when it is unknown; that counts as one core.
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), most);
}

std::size_t PartsFor(std::size_t items, std::size_t perPart) {
    // Division rounds down to keep parts large enough: 1000 items at 300 make 3 parts, given three
    // cores, while 200 items make 0, raised to 1.
    return std::clamp<std::size_t>(items / std::max<std::size_t>(perPart, 1), 1, MostThreads());
}

namespace {
// Starts run(1) ... run(parts - 1) on threads of their own, as many as the
// system gives; returns the first part that got none.
template <class Run>
std::size_t StartHelpers(std::vector<std::jthread>& helpers, std::size_t parts, const Run& run) {
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
    }
    return started;
}

void RethrowFirst(const std::vector<std::exception_ptr>& errors) {
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}
} // namespace

void RunParts(std::size_t parts, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t started = StartHelpers(helpers, parts, run);
        run(0);
        for (std::size_t part = started; part < parts; ++part)
            run(part);
    } // joins
    RethrowFirst(errors);
}

void RunPartsTwice(std::size_t parts, const std::function<void(std::size_t)>& first,
                   const std::function<void()>& between,
                   const std::function<void(std::size_t)>& second) {
    // One place for each part's error and one for between's.
    std::vector<std::exception_ptr> errors(parts + 1);
    std::atomic<bool> failed{false};
    const auto guarded = [&](std::size_t place, const auto& call) {
        try {
            call();
        } catch (...) {
            errors[place] = std::current_exception();
            failed = true;
        }
    };
    // The barrier runs this once, when the last part arrives, and requires that it does not throw;
    // guarded puts between's exception in the extra last place.
    const auto complete = [&]() noexcept {
        if (!failed)
            guarded(parts, between);
    };
    std::barrier sync(static_cast<std::ptrdiff_t>(parts), complete);
    const auto secondOf = [&](std::size_t part) {
        if (!failed)
            guarded(part, [&] { second(part); });
    };
    const auto run = [&](std::size_t part) {
        guarded(part, [&] { first(part); });
        sync.arrive_and_wait();
        secondOf(part);
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t started = StartHelpers(helpers, parts, run);
        // The parts without a thread take their first phase here and leave
        // the barrier; their second phase follows the calling thread's.
        guarded(0, [&] { first(0); });
        for (std::size_t part = started; part < parts; ++part) {
            guarded(part, [&] { first(part); });
            // Waiting here would block the thread that still has to arrive for part 0. With 4
            // parts and one helper started, parts 2 and 3 drop here, and part 0 and the helper
            // complete the four arrivals.
            sync.arrive_and_drop();
        }
        sync.arrive_and_wait();
        secondOf(0);
        for (std::size_t part = started; part < parts; ++part)
            secondOf(part);
    } // joins
    RethrowFirst(errors);
}
