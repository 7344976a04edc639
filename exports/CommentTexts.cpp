#include "exports/CommentTexts.h"

#include "exports/DefWriter.h"

#include <algorithm>
#include <system_error>

namespace {
constexpr std::size_t MostWorkers = 8;

std::string CommentText(const CNameDef& entry) {
    return EscapeLineBreaks(entry.GetUnmangledText());
}
} // namespace

CCommentTexts::CCommentTexts(std::span<const CNameDef* const> entries) : m_entries(entries) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One core writes; a module of fewer than two batches is not worth it.
    m_nWorkers =
        entries.size() < 2 * Batch ? 0 : std::clamp<std::size_t>(cores - 1, 1, MostWorkers);
    if (m_nWorkers == 0)
        return;
    for (std::vector<std::string>& slot : m_slots)
        slot.resize(Batch);
    try {
        for (std::size_t w = 0; w < m_nWorkers; ++w)
            m_workers.emplace_back(&CCommentTexts::Work, this, w);
    } catch (const std::system_error&) {
        // Without all its workers no batch would be complete: decode here.
        Stop();
        m_nWorkers = 0;
    }
}

CCommentTexts::~CCommentTexts() {
    Stop();
}

void CCommentTexts::Stop() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_workers.clear(); // joins
}

void CCommentTexts::Work(std::size_t worker) {
    const std::size_t batches = (m_entries.size() + Batch - 1) / Batch;
    for (std::size_t b = 0; b < batches; ++b) {
        {
            // A slot is decoded again once the writer is done with it.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_bStop || b < m_nConsumed + 2; });
            if (m_bStop)
                return;
        }
        const std::size_t size = std::min(Batch, m_entries.size() - b * Batch);
        const std::size_t begin = size * worker / m_nWorkers;
        const std::size_t end = size * (worker + 1) / m_nWorkers;
        std::vector<std::string>& slot = m_slots[b % 2];
        for (std::size_t k = begin; k < end; ++k)
            slot[k] = CommentText(*m_entries[b * Batch + k]);
        {
            const std::scoped_lock lock(m_mutex);
            ++m_nDone[b % 2];
        }
        m_changed.notify_all();
    }
}

const std::string& CCommentTexts::Next() {
    const std::size_t i = m_nNext++;
    if (m_nWorkers == 0) {
        m_strInline = CommentText(*m_entries[i]);
        return m_strInline;
    }
    const std::size_t b = i / Batch;
    std::unique_lock lock(m_mutex);
    if (i % Batch == 0 && b > 0) {
        // The batch before is written: its slot is free for the one after.
        m_nDone[(b - 1) % 2] = 0;
        ++m_nConsumed;
        m_changed.notify_all();
    }
    m_changed.wait(lock, [&] { return m_nDone[b % 2] == m_nWorkers; });
    return m_slots[b % 2][i % Batch];
}
