// Runs a reader's reading pass over bytes written to a scratch file and
// gives what it returned, the names it found and what it printed.
#pragma once

#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "support/InProcess.h"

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

inline std::vector<std::string> NamesOf(const CObjectFile& reader) {
    std::vector<std::string> names;
    for (const auto& entry : reader.GetEntries())
        names.emplace_back(entry->GetName());
    return names;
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

    // Reads `bytes` with a reader of class `Reader`, in the region from
    // `start` to the end.
    template <class Reader>
    ReadOutcome ReadBytes(const std::string& bytes, std::uint64_t start = 0) {
        const std::string path = Here("input.obj").string();
        WriteText(path, bytes);
        return ReadPath<Reader>(path, start);
    }

    template <class Reader> ReadOutcome ReadPath(const std::string& path, std::uint64_t start = 0) {
        // The reader's own list, as its reading pass gets it.
        struct Opened : Reader {
            using Reader::Reader;
            CEntryList& Entries() { return this->m_entries; }
        };
        Opened reader(CFileName{path, ShownName});
        const FilePtr file = OpenForReading(path, /*binary=*/true);
        EXPECT_TRUE(file) << path;
        ReadOutcome outcome;
        if (!file)
            return outcome;
        CBinaryInput in(file.get());
        const CBinaryInput::CNarrowing region(in, start, in.GetSize());
        StartCapture();
        outcome.m_bOk = reader.ReadStream(in, reader.Entries(), StandardDiagnostics());
        outcome.m_strOutput = Captured();
        outcome.m_names = NamesOf(reader);
        return outcome;
    }
};
