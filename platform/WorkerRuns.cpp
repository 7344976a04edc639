#include "platform/WorkerRuns.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

std::size_t MostThreads(std::size_t most) {
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), most);
}

std::size_t PartsFor(std::size_t items, std::size_t perPart) {
    return std::clamp<std::size_t>(items / std::max<std::size_t>(perPart, 1), 1, MostThreads());
}

namespace {
// Starts run(1) ... run(parts - 1) on threads of their own, as many as the
// system gives; returns the first part that got none. A thread that cannot
// be made, for want of threads or of memory for its state, is no error: its
// part runs on the calling thread.
template <class Run>
std::size_t StartHelpers(std::vector<std::jthread>& helpers, std::size_t parts, const Run& run) {
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return started;
}

// Where the parts' first phases meet: the last part to arrive runs `done`,
// then every part that waits goes on. A mutex and a condition variable rather
// than std::barrier, whose MinGW-w64 build was seen to hang under load.
template <class Done> class CPhaseGate {
public:
    CPhaseGate(std::size_t parts, const Done& done) : m_nLeft(parts), m_done(done) {}

    // Counts the caller's part in; with `bWait`, returns only once every part
    // has come and `done` has returned.
    void Arrive(bool bWait) {
        std::unique_lock lock(m_mutex);
        if (--m_nLeft == 0) {
            m_done();
            m_cvOpen.notify_all();
            return;
        }
        if (bWait)
            m_cvOpen.wait(lock, [this] { return m_nLeft == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cvOpen;
    std::size_t m_nLeft;
    const Done& m_done;
};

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
    const auto complete = [&]() noexcept {
        if (!failed)
            guarded(parts, between);
    };
    CPhaseGate gate(parts, complete);
    const auto secondOf = [&](std::size_t part) {
        if (!failed)
            guarded(part, [&] { second(part); });
    };
    const auto run = [&](std::size_t part) {
        guarded(part, [&] { first(part); });
        gate.Arrive(true);
        secondOf(part);
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t started = StartHelpers(helpers, parts, run);
        // The parts without a thread take their first phase here and pass
        // the gate without waiting; their second phase follows the calling
        // thread's.
        guarded(0, [&] { first(0); });
        for (std::size_t part = started; part < parts; ++part) {
            guarded(part, [&] { first(part); });
            gate.Arrive(false);
        }
        gate.Arrive(true);
        secondOf(0);
        for (std::size_t part = started; part < parts; ++part)
            secondOf(part);
    } // joins
    RethrowFirst(errors);
}
