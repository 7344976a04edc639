#include "exports/WorkerRuns.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

std::size_t MostThreads(std::size_t most) {
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), most);
}

std::size_t PartsFor(std::size_t items, std::size_t perPart) {
    return std::clamp<std::size_t>(items / std::max<std::size_t>(perPart, 1), 1, MostThreads());
}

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
        std::size_t started = 1;
        try {
            for (; started < parts; ++started)
                helpers.emplace_back(run, started);
        } catch (const std::system_error&) {
        }
        run(0);
        for (std::size_t part = started; part < parts; ++part)
            run(part);
    } // joins
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}
