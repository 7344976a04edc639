// The text of a module's entry lines: for each entry its /V comment lines
// and its export line. A large module's text is made by worker threads, each
// taking a run of entries at a time (a job) while the writer writes the jobs
// made before in order and frees them. Jobs are cut by bytes, not entries,
// and the workers stop making more while the text not yet written is over a
// fixed budget, so the memory held stays bounded however large the module
// and its comments (up to 64 KiB each). Each entry's lines depend on the
// entry alone, so the text is the same as formatting one entry after the
// other.
#pragma once

#include "exports/NameDef.h"
#include "platform/RunRules.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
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
    // What a module's text may cost: the bytes of text made and not yet
    // written at which the workers stop until half of them are written (at
    // most about twice this is held at once, with a few of the longest
    // entries' lines), and the number of worker threads (0: the writer makes
    // every entry itself).
    struct Limits {
        std::size_t m_nBudget;
        std::size_t m_nWorkers;
    };
    // The budget of a run, the same whatever the module's size.
    static constexpr std::size_t Budget = std::size_t{2} << 20;
    // The most entries one job takes, whatever their size.
    static constexpr std::size_t Batch = 4096;

    CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                CommentRules rules);
    CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                CommentRules rules, Limits limits);
    CEntryLines(const CEntryLines&) = delete;
    CEntryLines& operator=(const CEntryLines&) = delete;
    ~CEntryLines();

    // Whether a module of `count` entries is worth the threads; the writer
    // formats a smaller one itself.
    static bool IsWorthThreads(std::size_t count);
    // The limits of a run: the budget and one worker per core but one.
    static Limits RunLimits(bool verbose);
    // The next part of the module's text, in order; false once all of it
    // was given. The text lasts until the next call. Throws again what a
    // worker threw.
    bool Next(std::string_view& text);
    // The most bytes of text that were made and not yet written at once,
    // the part last given included.
    std::size_t PeakHeld() const;

private:
    // A job's text; its bytes grow as needed and are kept for the next job.
    struct Text {
        std::vector<char> m_bytes;
        std::size_t m_nUsed = 0;
    };
    // The lines of a run of entries: claimed, then made, then taken.
    struct Job {
        std::size_t m_nEnd = 0; // past the last entry claimed, once made the last made
        bool m_bMade = false;
        Text m_text;
    };
    // A job's entries as claimed, and the text they are made into.
    struct Claim {
        std::size_t m_nFirst;
        std::size_t m_nEnd;
        Job* m_pJob;
        Text m_text;
    };

    void Work();
    // Takes the first entries not yet claimed, as many as make about one
    // job's bytes by the size of the last job's entries.
    Claim TakeClaim();
    // Formats entries from `first` on, before `end`, until the text holds a
    // job's bytes; gives the entry past the last one made.
    std::size_t Make(std::size_t first, std::size_t end, Text& text) const;
    // Counts a made job in; what it left of its claim may be claimed again.
    void Publish(Claim& claim, std::size_t made);
    // Whether a worker may claim now: the text held has not reached the
    // budget since half of it was last written, or the first entries not
    // claimed are the next the writer needs.
    bool MayClaim() const;
    // Frees the part the writer was given last; gives whether the workers
    // may claim again.
    bool Release();
    // Whether the job the writer needs next is made.
    bool IsNextMade() const;
    // Gives the writer the job it needs next; tells whether the entries after
    // it are free to claim over the budget.
    bool TakeNext();
    void Stop();

    std::span<const CNameDef* const> m_entries;
    bool m_bVerbose;
    bool m_bWin32;
    CommentRules m_rules;
    std::size_t m_nBudget;
    std::size_t m_nJobBytes; // a job ends after the entry that reaches it

    mutable std::mutex m_mutex;
    std::condition_variable m_cvWork;          // workers: entries to claim, room, the end
    std::condition_variable m_cvText;          // the writer: the job it needs is made
    std::map<std::size_t, std::size_t> m_open; // runs of entries not claimed, first -> end
    std::map<std::size_t, Job> m_jobs;         // claimed, by first entry, until taken
    std::vector<Text> m_spare;                 // texts the writer is done with
    std::size_t m_nWritten = 0;                // the first entry not yet taken
    std::size_t m_nRunning = 0;                // jobs being made
    std::size_t m_nPerEntry;                   // bytes per entry of the last job made
    std::size_t m_nHeld = 0;                   // bytes of text made and not yet written
    std::size_t m_nPeakHeld = 0;
    bool m_bFull = false; // the held text reached the budget: no claims until half is written
    Text m_current;       // the part last given
    std::exception_ptr m_error;
    bool m_bStop = false;
    std::vector<std::jthread> m_workers;
};
