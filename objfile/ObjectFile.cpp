/*
 * Carries one module from source to output. The Read overloads end in the derived reader's
 * ReadStream, which fills m_entries; ApplyReference, NumberEntries and WriteEntries then work on
 * that same list. ApplyReference belongs before NumberEntries, because it moves `next` past
 * ordinals already held, and NumberEntries hands out numbers from there.
 */
#include "objfile/ObjectFile.h"

#include "exports/DefWriter.h"
#include "exports/EntryLines.h"
#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceSearch.h"
#include "objfile/BinaryInput.h"
#include "platform/Diagnostic.h"
#include "platform/InputFile.h"
#include "platform/TextWriter.h"

IMPLEMENT_RUNTIME_CLASS(CObjectFile, CObject);

CObjectFile::CObjectFile(const CFileName& name)
    : m_strFileName(name.m_strShown), m_strOpenName(name.m_strTyped) {}

CObjectFile::~CObjectFile() = default;

void CObjectFile::Read(CDiagnosticSink& sink) {
    // Opened by the typed name, while messages show the other one. The file is declared before
    // `in`, which reads through its raw pointer, and so is closed only after `in` is gone.
    const FilePtr file = OpenForReading(m_strOpenName, /*binary=*/true);
    if (!file) {
        sink.Report(CDiagnostic::WithText(ErrInputFile, GetFileName()));
        return;
    }
    CBinaryInput in(file.get());
    Read(in, sink);
}

void CObjectFile::Read(std::FILE* file, CDiagnosticSink& sink) {
    if (file == nullptr) {
        Read(sink);
        return;
    }
    CBinaryInput in(file);
    Read(in, sink);
}

void CObjectFile::Read(CBinaryInput& in, CDiagnosticSink& sink) {
    // Failures have been reported; the entries found before one are kept.
    static_cast<void>(ReadStream(in, m_entries, sink));
}

void CObjectFile::ReportFormat(CDiagnosticSink& sink) const {
    sink.Report(CDiagnostic::WithText(ErrFormat, GetFileName()));
}

std::vector<const CEntryList*>
EntryListsOf(const std::vector<std::unique_ptr<CObjectFile>>& readers) {
    std::vector<const CEntryList*> lists;
    lists.reserve(readers.size());
    for (const auto& reader : readers)
        lists.push_back(&reader->GetEntries());
    return lists;
}

void ReportLongName(const CNameDef& entry, CDiagnosticSink& sink) {
    if (entry.IsTooLong())
        sink.Report(
            CDiagnostic::WithNumber(ErrNameTooLong, CNameDef::MaxNameLength, entry.GetName()));
}

void CObjectFile::ApplyReference(CReferenceLookup& ref, settings::Ordinal& next,
                                 CDiagnosticSink& sink) {
    for (auto& entry : m_entries) {
        ref.FindAround(*entry);
        // Zero means that no numbers are given out, and it stays zero here. Equality counts too,
        // or `next` would be given out a second time: with `next` at 5, an entry holding 3 changes
        // nothing, while one holding 5 or 9 moves it to the number after its own.
        if (next != 0 && entry->GetOrdinal() >= next)
            next = NextAfter(entry->GetOrdinal());
        sink.Progress();
    }
}

void CObjectFile::NumberEntries(settings::Ordinal& next) {
    for (auto& entry : m_entries) {
        // Tested before each entry rather than once, so that numbering stops if `next` becomes 0
        // midway. As `next` is the caller's variable, the following module goes on from where this
        // one ended.
        if (next == 0)
            return;
        if (entry->HasOrdinal() == 0) {
            entry->SetOrdinal(next);
            next = NextAfter(next);
        }
    }
}

void CObjectFile::WriteEntries(CTextWriter& out, int verbose, int win32) const {
    const CommentRules rules = m_rules.Comments();
    WriteLine(out);
    out.Write(ModuleHeading(m_strFileName));
    WriteLine(out);
    WriteLine(out);
    if (CEntryLines::IsWorthThreads(m_entries.size())) {
        CEntryLines lines(m_entries.Span(), verbose != 0, win32 != 0, rules);
        for (std::string_view text; lines.Next(text);)
            out.Write(text);
        return;
    }
    // A small module's lines are formatted straight into the writer's buffer,
    // unless they may be longer than the buffer (a name or a comment of some
    // hundred KiB): those are made apart and written as one text.
    std::optional<std::string> comment;
    std::string apart;
    for (const CNameDef* entry : m_entries) {
        const std::string* text = EntryComment(*entry, verbose != 0, rules, comment);
        const std::size_t room = EntryLinesRoom(*entry, text);
        if (room <= CTextWriter::Capacity) {
            // The room is an upper bound; FormatEntryLines returns the end of what it wrote, and
            // Commit takes that end.
            out.Commit(FormatEntryLines(out.Claim(room), *entry, text, win32 != 0));
            continue;
        }
        // Sized to the bound first, then cut to the text: with a room of 300,000 and 299,000
        // characters written, the second resize drops the last 1,000.
        apart.resize(room);
        apart.resize(static_cast<std::size_t>(
            FormatEntryLines(apart.data(), *entry, text, win32 != 0) - apart.data()));
        out.Write(apart);
    }
}
