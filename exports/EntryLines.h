// The text of a module's entry lines: for each entry its /V comment lines
// and its export line. A large module's text is made by worker threads, a
// batch of entries at a time, while the writer writes the batch before;
// each entry's lines depend on the entry alone, so the text is the same as
// formatting one entry after the other.
#pragma once

#include "exports/CommentRules.h"
#include "exports/NameDef.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The entry's /V comment under `rules`, line feeds and carriage returns
// written as "\n" and "\r"; nothing when the entry gets no comment line.
std::optional<std::string> CommentText(const CNameDef& entry, CommentRules rules);
// The comment FormatEntryLines takes for the entry: null without /V or when
// the entry gets no comment line. `kept` holds the text it points to.
const std::string* EntryComment(const CNameDef& entry, bool verbose, CommentRules rules,
                                std::optional<std::string>& kept);
// The room FormatEntryLines needs; `comment` is the entry's comment text,
// or null for an entry without comment lines.
std::size_t EntryLinesRoom(const CNameDef& entry, const std::string* comment);
// Writes the entry's lines at `at`; gives their end.
char* FormatEntryLines(char* at, const CNameDef& entry, const std::string* comment, bool win32);

class CEntryLines {
public:
    CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                CommentRules rules);
    CEntryLines(const CEntryLines&) = delete;
    CEntryLines& operator=(const CEntryLines&) = delete;
    ~CEntryLines();

    // Whether a module of `count` entries is worth the threads; the writer
    // formats a smaller one itself.
    static bool IsWorthThreads(std::size_t count);
    // The next part of the module's text, in order; false once all of it
    // was given. The text lasts until the next call.
    bool Next(std::string_view& text);

    static constexpr std::size_t Batch = 4096;

private:
    // What one worker made of its share of one batch.
    struct Part {
        std::vector<char> m_bytes; // grows as needed, never shrinks
        std::size_t m_nUsed = 0;
    };

    void Work(std::size_t worker);
    void Format(std::size_t batch, std::size_t worker);
    void Stop();
    // Stops the workers started so far and leaves every batch to the writer.
    void StopStarted();

    std::span<const CNameDef* const> m_entries;
    bool m_bVerbose;
    bool m_bWin32;
    CommentRules m_rules;
    std::size_t m_nBatches;
    std::size_t m_nWorkers = 0;               // each makes its share of every batch
    std::array<std::vector<Part>, 2> m_slots; // batch b lives in slot b % 2
    std::size_t m_nBatch = 0;                 // the batch the writer is taking
    std::size_t m_nPart = 0;                  // its next part
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<std::size_t, 2> m_nDone{}; // workers done with a slot's batch
    std::size_t m_nConsumed = 0;          // batches the writer has finished
    bool m_bStop = false;
    std::exception_ptr m_error; // what a worker threw, for the writer
    std::vector<std::jthread> m_workers;
};
