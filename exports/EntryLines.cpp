/*
 * Turns a module's entries into the text of their output lines, one entry at a time through the
 * free functions or in larger parts through CEntryLines. There the workers claim runs from m_open,
 * format them outside the lock and publish them in m_jobs, while the writer's calls to Next take
 * the jobs in entry order from m_nWritten on. m_mutex guards this shared state; m_cvWork wakes the
 * workers and m_cvText the writer. When no worker could be started, Next claims, formats and
 * publishes on the writer's own thread.
 */
#include "exports/EntryLines.h"

#include "exports/DefWriter.h"
#include "platform/TextWriter.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace {
constexpr std::string_view Spacer = "  ";
constexpr std::string_view CommentStart = "  ;  ";
constexpr std::string_view LineEnd = CTextWriter::LineEnd;

char* Copy(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// One of the threads is the writer. Decoding the comments is the one long
// computation of a run: it takes up to 16 cores, the lines alone up to 8.
std::size_t Workers(bool verbose) {
    return MostThreads(verbose ? 16 : 8) - 1;
}
} // namespace

std::optional<std::string> CommentText(const CNameDef& entry, CommentRules rules) {
    if (rules == CommentRules::Older)
        return EscapeLineBreaks(entry.GetUnmangledText());
    std::string text = entry.GetTodayText();
    if (text.empty())
        return std::nullopt;
    return EscapeLineBreaks(std::move(text));
}

const std::string* EntryComment(const CNameDef& entry, bool verbose, CommentRules rules,
                                std::optional<std::string>& kept) {
    if (!verbose)
        return nullptr;
    // The pointer returned leads into `kept`, so it holds only until `kept` is assigned again or
    // destroyed.
    kept = CommentText(entry, rules);
    return kept ? &*kept : nullptr;
}

std::size_t EntryLinesRoom(const CNameDef& entry, const std::string* comment) {
    const std::size_t exportLine =
        Spacer.size() + entry.GetName().size() + CNameDef::ExportTextExtra + LineEnd.size();
    if (comment == nullptr)
        return exportLine;
    // The two extra line ends are those of the empty line and of the comment line.
    // FormatEntryLines checks no bounds, so whatever it writes must be counted here.
    return exportLine + 2 * LineEnd.size() + CommentStart.size() + comment->size();
}

char* FormatEntryLines(char* at, const CNameDef& entry, const std::string* comment, bool win32) {
    if (comment != nullptr) {
        // An empty line, then the comment.
        at = Copy(at, LineEnd);
        at = Copy(at, CommentStart);
        at = Copy(at, *comment);
        at = Copy(at, LineEnd);
    }
    at = Copy(at, Spacer);
    at = entry.CopyExportText(at, win32);
    return Copy(at, LineEnd);
}

bool CEntryLines::IsWorthThreads(std::size_t count) {
    return count >= 2 * Batch && Workers(false) != 0;
}

CEntryLines::Limits CEntryLines::RunLimits(bool verbose) {
    return {Budget, Workers(verbose)};
}

CEntryLines::CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                         CommentRules rules)
    : CEntryLines(entries, verbose, win32, rules, RunLimits(verbose)) {}

// A job is a quarter of each worker's share of the budget: the workers can
// run ahead of the writer by a few jobs each.
CEntryLines::CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                         CommentRules rules, Limits limits)
    : m_entries(entries), m_bVerbose(verbose), m_bWin32(win32), m_rules(rules),
      m_nBudget(std::max<std::size_t>(limits.m_nBudget, 1)),
      m_nJobBytes(
          std::max<std::size_t>(m_nBudget / (4 * std::max<std::size_t>(limits.m_nWorkers, 1)), 1)),
      m_nPerEntry(m_nJobBytes) {
    // The run must be in place before the first thread starts, since a worker that finds nothing
    // open and nothing running ends at once.
    if (!entries.empty())
        m_open.emplace(0, entries.size());
    try {
        for (std::size_t w = 0; w < limits.m_nWorkers; ++w)
            m_workers.emplace_back(&CEntryLines::Work, this);
    } catch (const std::system_error&) {
        // The workers that started make the whole text; without any the
        // writer makes it.
    } catch (const std::bad_alloc&) {
        // The same when there was no memory for another thread.
    }
}

CEntryLines::~CEntryLines() {
    Stop();
}

void CEntryLines::Stop() {
    {
        // Setting the flag under the mutex keeps a worker from missing it between testing its
        // condition and going to sleep.
        const std::scoped_lock lock(m_mutex);
        m_bStop = true;
    }
    m_cvWork.notify_all();
    m_workers.clear(); // joins
}

std::size_t CEntryLines::PeakHeld() const {
    const std::scoped_lock lock(m_mutex);
    return m_nPeakHeld;
}

bool CEntryLines::MayClaim() const {
    // Over the budget, the run at m_nWritten stays open to claims. Otherwise the writer could wait
    // for entries that no worker may make, and the budget would never be freed. Call with the
    // mutex held.
    return !m_open.empty() && (!m_bFull || m_open.begin()->first == m_nWritten);
}

CEntryLines::Claim CEntryLines::TakeClaim() {
    const auto run = m_open.begin();
    const std::size_t first = run->first;
    const std::size_t runEnd = run->second;
    // Until a first job is published, m_nPerEntry equals m_nJobBytes, so a claim takes one entry.
    // Later, 74898 job bytes at 100 bytes an entry give 748 entries; at 10 bytes an entry, Batch
    // caps the claim at 4096.
    const std::size_t count = std::clamp<std::size_t>(m_nJobBytes / m_nPerEntry, 1, Batch);
    const std::size_t end = first + std::min(count, runEnd - first);
    m_open.erase(run);
    if (end < runEnd)
        m_open.emplace(end, runEnd);
    // Adding or erasing other jobs does not move a std::map element, so the claim can keep this
    // pointer while the lock is released.
    Job& job = m_jobs[first];
    job.m_nEnd = end;
    ++m_nRunning;
    Text text;
    if (!m_spare.empty()) {
        text = std::move(m_spare.back());
        m_spare.pop_back();
    }
    return {first, end, &job, std::move(text)};
}

// Workers run this without the lock, so it may read only members that stay unchanged after
// construction.
std::size_t CEntryLines::Make(std::size_t first, std::size_t end, Text& text) const {
    text.m_nUsed = 0;
    std::optional<std::string> comment;
    std::size_t i = first;
    // A job's bytes are at least 1 and a claim is never empty, so at least one entry is made.
    // Publish relies on that when it divides by the number made.
    while (i < end && text.m_nUsed < m_nJobBytes) {
        const CNameDef& entry = *m_entries[i++];
        const std::string* lines = EntryComment(entry, m_bVerbose, m_rules, comment);
        const std::size_t room = EntryLinesRoom(entry, lines);
        // A new text is made large enough for a whole job at once.
        if (text.m_bytes.size() - text.m_nUsed < room)
            text.m_bytes.resize(
                std::max({2 * text.m_bytes.size(), text.m_nUsed + room, m_nJobBytes + room}));
        // Taken after the resize, which may move the bytes.
        char* at = text.m_bytes.data() + text.m_nUsed;
        text.m_nUsed = static_cast<std::size_t>(FormatEntryLines(at, entry, lines, m_bWin32) -
                                                text.m_bytes.data());
    }
    return i;
}

// Call with the mutex held. If a claim of 0 to 1000 stops at 600, the job ends at 600 and the run
// 600 to 1000 opens again, so the jobs still follow each other without a gap.
void CEntryLines::Publish(Claim& claim, std::size_t made) {
    Job& job = *claim.m_pJob;
    job.m_nEnd = made;
    job.m_bMade = true;
    if (made < claim.m_nEnd)
        m_open.emplace(made, claim.m_nEnd);
    m_nPerEntry = std::max<std::size_t>(claim.m_text.m_nUsed / (made - claim.m_nFirst), 1);
    m_nHeld += claim.m_text.m_nUsed;
    m_nPeakHeld = std::max(m_nPeakHeld, m_nHeld);
    if (m_nHeld >= m_nBudget)
        m_bFull = true;
    job.m_text = std::move(claim.m_text);
    --m_nRunning;
}

void CEntryLines::Work() {
    try {
        for (;;) {
            std::optional<Claim> claim;
            {
                std::unique_lock lock(m_mutex);
                // With nothing open, a worker still waits while other jobs run, because one of
                // them may hand back the rest of its claim.
                m_cvWork.wait(lock, [this] {
                    return m_bStop || MayClaim() || (m_open.empty() && m_nRunning == 0);
                });
                if (m_bStop || !MayClaim())
                    return; // every entry is made or being made
                claim.emplace(TakeClaim());
            }
            const std::size_t made = Make(claim->m_nFirst, claim->m_nEnd, claim->m_text);
            bool bNeeded = false;
            bool bAllMade = false;
            {
                const std::scoped_lock lock(m_mutex);
                Publish(*claim, made);
                bNeeded = claim->m_nFirst == m_nWritten;
                bAllMade = m_open.empty() && m_nRunning == 0;
            }
            if (bNeeded)
                m_cvText.notify_one();
            if (bAllMade)
                m_cvWork.notify_all(); // the others end
            else if (made < claim->m_nEnd)
                m_cvWork.notify_one(); // the rest of the claim is free
        }
    } catch (...) {
        {
            // An exception that left the thread function would end the program. The first one is
            // kept for Next to throw on the writer's thread, and the other workers are told to
            // stop.
            const std::scoped_lock lock(m_mutex);
            if (!m_error)
                m_error = std::current_exception();
            m_bStop = true;
        }
        m_cvText.notify_one();
        m_cvWork.notify_all();
    }
}

bool CEntryLines::Release() {
    // The part given last counts as held until this call, as the writer may still be using it. On
    // the first call it is empty.
    m_nHeld -= m_current.m_nUsed;
    Text done = std::exchange(m_current, Text{});
    // One spare text for each worker and the writer is enough; the others go.
    if (!done.m_bytes.empty() && m_spare.size() <= m_workers.size())
        m_spare.push_back(std::move(done));
    // The workers go on once half the budget is written, not for each job
    // the writer takes.
    if (!m_bFull || m_nHeld >= m_nBudget / 2)
        return false;
    // With a budget of 2 MiB, claims stop once 2 MiB are held and resume below 1 MiB.
    m_bFull = false;
    return true;
}

bool CEntryLines::IsNextMade() const {
    return !m_jobs.empty() && m_jobs.begin()->first == m_nWritten && m_jobs.begin()->second.m_bMade;
}

bool CEntryLines::TakeNext() {
    const auto job = m_jobs.begin();
    m_nWritten = job->second.m_nEnd;
    m_current = std::move(job->second.m_text);
    m_jobs.erase(job);
    // Moving m_nWritten can make the first open run claimable even over the budget, so Next has to
    // wake a worker for it.
    return !m_open.empty() && m_open.begin()->first == m_nWritten;
}

bool CEntryLines::Next(std::string_view& text) {
    std::unique_lock lock(m_mutex);
    const bool bRoom = Release();
    if (m_nWritten == m_entries.size())
        return false;
    if (m_workers.empty()) {
        // No other job is outstanding here, so the claim starts at m_nWritten and is the very job
        // that TakeNext takes below.
        Claim claim = TakeClaim();
        Publish(claim, Make(claim.m_nFirst, claim.m_nEnd, claim.m_text));
    } else {
        if (bRoom)
            m_cvWork.notify_all();
        // A worker's error comes first, even when the next job is already made.
        m_cvText.wait(lock, [this] { return m_error || IsNextMade(); });
        if (m_error)
            std::rethrow_exception(m_error);
    }
    const bool bNeeded = TakeNext();
    lock.unlock();
    if (bNeeded)
        m_cvWork.notify_one();
    // Only the writer's thread touches m_current, so it is read here without the lock.
    text = std::string_view(m_current.m_bytes.data(), m_current.m_nUsed);
    return true;
}
