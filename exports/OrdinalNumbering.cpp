#include "exports/OrdinalNumbering.h"

#include "app/Application.h"
#include "app/Diagnostics.h"
#include "exports/ReferenceIndex.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "platform/TextWriter.h"

#include <chrono>

namespace {
// The spinner's position lives for the process.
unsigned g_nSpinner = 0;
// Spinner output reaches the system at most this often, and at the end.
constexpr auto SpinnerInterval = std::chrono::milliseconds(50);
} // namespace

settings::Ordinal NextAfter(settings::Ordinal ordinal) {
    return ordinal == settings::MaxOrdinal ? settings::Ordinal{0}
                                           : static_cast<settings::Ordinal>(ordinal + 1u);
}

settings::Ordinal AddPadding(settings::Ordinal counter, settings::Padding padding) {
    const std::int64_t sum = static_cast<std::int64_t>(counter) + padding;
    if (sum < 1 || sum > static_cast<std::int64_t>(settings::MaxOrdinal))
        return 0;
    return static_cast<settings::Ordinal>(sum);
}

void AdvanceSpinner() {
    // Each step is its character and a carriage return.
    static constexpr std::string_view Steps[] = {"|\r", "/\r", "-\r", "\\\r"};
    static auto lastFlush = std::chrono::steady_clock::now();
    CTextWriter& err = CTextWriter::StandardError();
    err.Write(Steps[g_nSpinner++ % 4]);
    // The clock is read every 256 entries only; it costs more than an entry.
    if (g_nSpinner % 256 != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush >= SpinnerInterval) {
        err.Flush();
        lastFlush = now;
    }
}

void CApplication::NumberOrdinals() {
    settings::Ordinal next = m_nFirstOrdinal;
    if (m_bMaintain != 0 && !m_strReferenceFile.IsEmpty()) {
        FilePtr file = OpenForReading(m_strReferenceFile.m_strTyped, true);
        if (!file) {
            Report(WarnReferenceFile, m_strReferenceFile.m_strShown);
        } else {
            CReferenceIndex ref(std::move(file), m_readers);
            for (auto& reader : m_readers)
                reader->ApplyReference(ref, next);
            CTextWriter::StandardError().Flush();
        }
    }
    for (auto& reader : m_readers) {
        reader->NumberEntries(next);
        if (next != 0)
            next = AddPadding(next, m_nPadding);
    }
}

void CObjectFile::ApplyReference(CReferenceLookup& ref, settings::Ordinal& next) {
    for (auto& entry : m_entries) {
        ref.FindAround(*entry);
        if (next != 0 && entry->GetOrdinal() >= next)
            next = NextAfter(entry->GetOrdinal());
        AdvanceSpinner();
    }
}

void CObjectFile::NumberEntries(settings::Ordinal& next) {
    for (auto& entry : m_entries) {
        if (next == 0)
            return;
        if (entry->HasOrdinal() == 0) {
            entry->SetOrdinal(next);
            next = NextAfter(next);
        }
    }
}
