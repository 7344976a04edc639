// Runs a reader's reading pass over bytes in memory or a stored file and
// gives what it returned, the names it found and what it printed.
#pragma once

#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"
#include "support/InProcess.h"
#include "support/MemoryConsole.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ReadOutcome {
    bool m_bOk = false;
    std::vector<std::string> m_names;
    std::string m_strOutput;

    bool operator==(const ReadOutcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ReadOutcome& outcome) {
        out << (outcome.m_bOk ? "true" : "false") << ", names {";
        for (const std::string& name : outcome.m_names)
            out << " \"" << name << "\"";
        return out << " }, output \"" << outcome.m_strOutput << "\"";
    }
};

inline std::vector<std::string> NamesOf(const CEntryList& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.emplace_back(entry->GetName());
    return names;
}

inline std::vector<std::string> NamesOf(const CObjectFile& reader) {
    return NamesOf(reader.GetEntries());
}

// Each format test on its own, on the file's first bytes.
inline bool IsCoffObjectFile(const std::string& name) {
    return IsCoffObjectStart(ReadLeadingBytes(name, LeadingByteCount));
}
inline bool IsRoffObjectFile(const std::string& name) {
    return IsRoffObjectStart(ReadLeadingBytes(name, LeadingByteCount));
}
inline bool IsCoffArchiveFile(const std::string& name) {
    return IsCoffArchiveStart(ReadLeadingBytes(name, LeadingByteCount));
}

// The message of error 10 for the file shown as `name`.
inline std::string FormatError(const std::string& name) {
    return "Error e0010: Unrecognized OBJ format in file '" + name + "'\n\n";
}

inline const std::string ChecksumError = "Error e0005: Record checksum failed\n\n";

inline std::string LongNameError(const std::string& name) {
    return "Error e4096: Exported name greater than 127 characters\n" + name + "\n\n";
}

class ReaderFixture : public InScratchFolder {
protected:
    // The name the readers show in their messages.
    static constexpr const char* ShownName = "INPUT.OBJ";

    // A reading that came to its end, and one that ended with error 10.
    static ReadOutcome Whole(std::vector<std::string> names) {
        return {true, std::move(names), ""};
    }
    static ReadOutcome Failed(std::vector<std::string> names) {
        return {false, std::move(names), FormatError(ShownName)};
    }

    // Reads `bytes`, in memory, with a reader of class `Reader`, in the
    // region from `start` to the end.
    template <class Reader>
    ReadOutcome ReadBytes(const std::string& bytes, std::uint64_t start = 0) {
        Reader reader(CFileName{"input.obj", ShownName});
        CBinaryInput in(AsBytes(bytes));
        return ReadWith(reader, in, start);
    }

    template <class Reader> ReadOutcome ReadPath(const std::string& path, std::uint64_t start = 0) {
        Reader reader(CFileName{path, ShownName});
        const FilePtr file = OpenForReading(path, /*binary=*/true);
        EXPECT_TRUE(file) << path;
        if (!file)
            return {};
        CBinaryInput in(file.get());
        return ReadWith(reader, in, start);
    }

    // Reads `bytes`, in memory, with the reader for the format that the
    // format tests find in their first bytes, as the program picks it, by
    // `rules`.
    ReadOutcome ReadAsTheProgramDoes(const std::string& bytes, const CRunRules& rules = {}) {
        const SourceFormat format =
            TestFormats(std::string_view(bytes).substr(0, LeadingByteCount), rules);
        const std::unique_ptr<CObjectFile> reader =
            MakeReader(format, CFileName{"input.obj", ShownName}, rules);
        if (!reader)
            return {};
        CBinaryInput in(AsBytes(bytes));
        return ReadWith(*reader, in, 0);
    }

    // The reading pass of `reader` over `in` from `start`, into a list of
    // its own as the reader's list is at first.
    ReadOutcome ReadWith(CObjectFile& reader, CBinaryInput& in, std::uint64_t start) {
        const CBinaryInput::CNarrowing region(in, start, in.GetSize());
        ReadOutcome outcome;
        CEntryList entries;
        outcome.m_bOk = reader.ReadStream(in, entries, StandardDiagnostics());
        outcome.m_strOutput = Printed();
        outcome.m_names = NamesOf(entries);
        return outcome;
    }

    static ByteSpan AsBytes(const std::string& bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }

    // The sink that prints each diagnostic, as the program's console does
    // without today's rules, on a standard output in memory (the banner,
    // which it prints before the first one, counted as printed).
    CDiagnosticSink& StandardDiagnostics() {
        static_cast<void>(m_memory.Console().TakeBanner());
        return m_memory.Console();
    }
    // What it printed since the last call.
    std::string Printed() { return m_memory.TakeOut(); }

private:
    CMemoryConsole m_memory;
};
