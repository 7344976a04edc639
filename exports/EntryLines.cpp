#include "exports/EntryLines.h"

#include "exports/DefWriter.h"
#include "exports/WorkerRuns.h"
#include "platform/TextWriter.h"

#include <algorithm>
#include <new>
#include <system_error>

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
    kept = CommentText(entry, rules);
    return kept ? &*kept : nullptr;
}

std::size_t EntryLinesRoom(const CNameDef& entry, const std::string* comment) {
    const std::size_t exportLine =
        Spacer.size() + entry.GetName().size() + CNameDef::ExportTextExtra + LineEnd.size();
    if (comment == nullptr)
        return exportLine;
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

CEntryLines::CEntryLines(std::span<const CNameDef* const> entries, bool verbose, bool win32,
                         CommentRules rules)
    : m_entries(entries), m_bVerbose(verbose), m_bWin32(win32), m_rules(rules),
      m_nBatches((entries.size() + Batch - 1) / Batch) {
    if (IsWorthThreads(entries.size())) {
        m_nWorkers = Workers(verbose);
        for (std::vector<Part>& slot : m_slots)
            slot.resize(m_nWorkers);
        try {
            for (std::size_t w = 0; w < m_nWorkers; ++w)
                m_workers.emplace_back(&CEntryLines::Work, this, w);
        } catch (const std::system_error&) {
            // Without all its workers no batch would be complete.
            StopStarted();
        } catch (const std::bad_alloc&) {
            StopStarted();
        }
    }
    // Without workers the writer makes every batch itself, as one part.
    if (m_nWorkers == 0) {
        for (std::vector<Part>& slot : m_slots)
            slot.assign(1, Part{});
    }
}

CEntryLines::~CEntryLines() {
    Stop();
}

void CEntryLines::StopStarted() {
    Stop();
    m_nWorkers = 0;
}

void CEntryLines::Stop() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_workers.clear(); // joins
}

void CEntryLines::Format(std::size_t batch, std::size_t worker) {
    const std::size_t parts = m_slots[0].size();
    const std::size_t first = batch * Batch;
    const std::size_t size = std::min(Batch, m_entries.size() - first);
    const std::size_t begin = first + size * worker / parts;
    const std::size_t end = first + size * (worker + 1) / parts;
    Part& part = m_slots[batch % 2][worker];
    part.m_nUsed = 0;
    std::optional<std::string> comment;
    for (std::size_t i = begin; i < end; ++i) {
        const CNameDef& entry = *m_entries[i];
        const std::string* text = EntryComment(entry, m_bVerbose, m_rules, comment);
        const std::size_t room = EntryLinesRoom(entry, text);
        if (part.m_bytes.size() - part.m_nUsed < room)
            part.m_bytes.resize(std::max(2 * part.m_bytes.size(), part.m_nUsed + room));
        char* at = part.m_bytes.data() + part.m_nUsed;
        part.m_nUsed = static_cast<std::size_t>(FormatEntryLines(at, entry, text, m_bWin32) -
                                                part.m_bytes.data());
    }
}

void CEntryLines::Work(std::size_t worker) {
    for (std::size_t b = 0; b < m_nBatches; ++b) {
        {
            // A slot is made again once the writer is done with it.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_bStop || b < m_nConsumed + 2; });
            if (m_bStop)
                return;
        }
        try {
            Format(b, worker);
        } catch (...) {
            // The writer throws it again; the other workers stop.
            {
                const std::scoped_lock lock(m_mutex);
                m_error = std::current_exception();
                m_bStop = true;
            }
            m_changed.notify_all();
            return;
        }
        {
            const std::scoped_lock lock(m_mutex);
            ++m_nDone[b % 2];
        }
        m_changed.notify_all();
    }
}

bool CEntryLines::Next(std::string_view& text) {
    if (m_nPart == m_slots[0].size()) {
        // The batch is written: its slot is free for the one after next.
        if (m_nWorkers != 0) {
            const std::scoped_lock lock(m_mutex);
            m_nDone[m_nBatch % 2] = 0;
            ++m_nConsumed;
        }
        m_changed.notify_all();
        ++m_nBatch;
        m_nPart = 0;
    }
    if (m_nBatch == m_nBatches)
        return false;
    if (m_nPart == 0) {
        if (m_nWorkers == 0) {
            Format(m_nBatch, 0);
        } else {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_error || m_nDone[m_nBatch % 2] == m_nWorkers; });
            if (m_error)
                std::rethrow_exception(m_error);
        }
    }
    const Part& part = m_slots[m_nBatch % 2][m_nPart++];
    text = std::string_view(part.m_bytes.data(), part.m_nUsed);
    return true;
}
