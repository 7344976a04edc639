#include "exports/CommentTexts.h"

#include "exports/DefWriter.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace {
// Below this many entries a thread costs more than it saves.
constexpr std::size_t EntriesPerThread = 1024;
constexpr unsigned MostThreads = 8;

std::size_t ThreadsFor(std::size_t count) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / EntriesPerThread, 1, std::min(cores, MostThreads));
}

void Decode(std::span<const CNameDef* const> entries, std::span<std::string> texts) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        texts[i] = EscapeLineBreaks(entries[i]->GetUnmangledText());
}
} // namespace

std::vector<std::string> CommentTexts(std::span<const CNameDef* const> entries) {
    std::vector<std::string> texts(entries.size());
    const std::size_t threads = ThreadsFor(entries.size());
    // Thread t decodes the t-th of `threads` equal runs; the first run is
    // this thread's. A thread that cannot be started leaves its run to it.
    const auto run = [&](std::size_t t) {
        const std::size_t begin = entries.size() * t / threads;
        const std::size_t end = entries.size() * (t + 1) / threads;
        Decode(entries.subspan(begin, end - begin),
               std::span<std::string>(texts).subspan(begin, end - begin));
    };
    std::vector<std::jthread> helpers;
    std::size_t started = 1;
    try {
        for (; started < threads; ++started)
            helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
    }
    run(0);
    for (std::size_t t = started; t < threads; ++t)
        run(t);
    helpers.clear(); // joins
    return texts;
}
