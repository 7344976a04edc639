// The readable declarations of a module's entries, for the /V comments,
// decoded ahead of the writer. Each text depends on its entry's name alone,
// so a large module is decoded by worker threads, a batch at a time, while
// the writer writes the batch before; the writer takes the texts in entry
// order, and the output is the same as decoding one entry after the other.
#pragma once

#include "exports/NameDef.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CCommentTexts {
public:
    explicit CCommentTexts(std::span<const CNameDef* const> entries);
    CCommentTexts(const CCommentTexts&) = delete;
    CCommentTexts& operator=(const CCommentTexts&) = delete;
    ~CCommentTexts();

    // The next entry's GetUnmangledText, with line feeds and carriage
    // returns written as "\n" and "\r". Called once for each entry, in
    // order; the text stays valid until the next call.
    const std::string& Next();

    // Entries a batch; smaller modules are decoded by the writer's thread.
    static constexpr std::size_t Batch = 4096;

private:
    void Work(std::size_t worker);
    void Stop();

    std::span<const CNameDef* const> m_entries;
    std::size_t m_nNext = 0;
    std::string m_strInline;                         // the text when there are no workers
    std::size_t m_nWorkers = 0;                      // each decodes its share of every batch
    std::array<std::vector<std::string>, 2> m_slots; // batch b lives in slot b % 2
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<std::size_t, 2> m_nDone{}; // workers done with a slot's batch
    std::size_t m_nConsumed = 0;          // batches the writer has finished
    bool m_bStop = false;
    std::vector<std::jthread> m_workers;
};
