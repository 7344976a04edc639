// Running the parts of one work on threads, for any layer that splits a
// step over the cores: the caller cuts the work into parts that touch
// disjoint results, so the outcome is the same whatever the number of
// threads.
#pragma once

#include <cstddef>
#include <functional>

// The threads worth starting: one per core, never more than `most` (eight
// unless a long computation asks for more).
std::size_t MostThreads(std::size_t most = 8);

// How many parts `items` items make with at least `perPart` in each, at
// most one per core and never more than eight (and at least one).
std::size_t PartsFor(std::size_t items, std::size_t perPart);

// Runs work(0) ... work(parts - 1), each part on its own thread (the first on
// the calling one), and returns when all have ended. A part that cannot get
// a thread runs on the calling thread. The first exception a part throws is
// thrown again here, after every part has ended.
void RunParts(std::size_t parts, const std::function<void(std::size_t)>& work);

// Runs first(0) ... first(parts - 1), then between() once, then second(0) ...
// second(parts - 1), as RunParts runs its parts but with each thread started
// once for both phases; no second phase starts before every first phase has
// ended and between() has returned. The parts that cannot get a thread run
// on the calling thread. When a part or between() throws, no second phase
// runs, and the first exception is thrown again here after every part has
// ended.
void RunPartsTwice(std::size_t parts, const std::function<void(std::size_t)>& first,
                   const std::function<void()>& between,
                   const std::function<void(std::size_t)>& second);
