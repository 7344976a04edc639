// A diagnostic as the parts of the program that find it hand it on: its code
// and the arguments of its message. Where it goes, and how it is printed, is
// decided by the sink it is given to; readers and the export model report
// to a sink and never print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Diagnostic codes; up to and including 4096 they are errors, above warnings
// (IsError).
enum DiagnosticCode {
    ErrInputFile = 2,
    ErrOutputFile = 3,
    ErrNoSources = 4,
    ErrChecksum = 5,
    ErrOption = 8,
    ErrOptionsFile = 9,
    ErrFormat = 10,
    ErrNoReference = 11,
    // Today's rules (/N): the output file is kept when it is the reference
    // and a source could not be read whole.
    ErrOutputKept = 20,
    // The run is stopped: memory ran out (in every mode, exit status 2).
    ErrOutOfMemory = 21,
    // Today's rules: a name that the numbering reaches after the last ordinal.
    ErrNoOrdinalLeft = 22,
    // Today's rules: no source held an object of the DLL.
    ErrNothingRead = 23,
    ErrNameTooLong = 4096,
    WarnSourceFile = 4097,
    WarnHeaderFile = 4098,
    WarnReferenceFile = 4099,
    WarnDuplicateOption = 4100,
    WarnFormatMismatch = 4101,
    // Today's rules: what a file or library held that is not the DLL's.
    WarnPassedOver = 4102,
    WarnImportLibrary = 4103,
    // The exclusion file (/X) and today's numbering.
    WarnExclusionFile = 4110,
    WarnRemovedExport = 4111,
    WarnOrdinalPastTable = 4112,
    // Today's rules: a name that no export line can hold is passed over.
    WarnUnwritableName = 4113,
};

// Whether a diagnostic is an error; the codes above the last error are warnings.
constexpr bool IsError(int code) {
    return code <= ErrNameTooLong;
}

// The counts of a passed-over warning, one per kind, in this order.
enum PassedOverKind {
    PassedImport,    // import members: short ones, and objects of .idata$ sections
    PassedBitcode,   // LLVM bitcode of link-time optimisation
    PassedMachine,   // objects of another machine
    PassedAnonymous, // anonymous objects (Sig1 0, Sig2 0xFFFF, no known layout)
    PassedKinds,
};

// One diagnostic: the code and what its message needs, which is nothing, a
// text (a file name), an option letter, a number and a text, a text and
// counts (of a passed-over warning, by PassedOverKind), or a file name and a
// name as a file holds it (its bytes shown escaped).
struct CDiagnostic {
    enum class Arguments { None, Text, Letter, NumberAndText, TextAndCounts, TextAndName };

    int m_nCode = 0;
    Arguments m_nArguments = Arguments::None;
    std::string m_strText;
    char m_cLetter = '\0';
    long long m_nNumber = 0;
    std::vector<int> m_counts;
    std::string m_strName;

    static CDiagnostic Plain(int code) { return {code, Arguments::None, {}, '\0', 0, {}, {}}; }
    static CDiagnostic WithText(int code, std::string_view text) {
        return {code, Arguments::Text, std::string(text), '\0', 0, {}, {}};
    }
    static CDiagnostic WithLetter(int code, char letter) {
        return {code, Arguments::Letter, {}, letter, 0, {}, {}};
    }
    static CDiagnostic WithNumber(int code, long long number, std::string_view text) {
        return {code, Arguments::NumberAndText, std::string(text), '\0', number, {}, {}};
    }
    static CDiagnostic WithCounts(int code, std::string_view text, std::vector<int> counts) {
        return {code, Arguments::TextAndCounts, std::string(text), '\0', 0, std::move(counts), {}};
    }
    static CDiagnostic WithName(int code, std::string_view text, std::string_view name) {
        return {code, Arguments::TextAndName, std::string(text), '\0', 0, {}, std::string(name)};
    }

    bool operator==(const CDiagnostic&) const = default;
};

// Where diagnostics go, and the progress of a long pass (one step per
// entry that the numbering meets in the reference), which a sink may show.
class CDiagnosticSink {
public:
    virtual ~CDiagnosticSink() = default;
    virtual void Report(const CDiagnostic& diagnostic) = 0;
    virtual void Progress() {}
};

// A sink that keeps the diagnostics in memory, in the order reported, and
// counts the progress steps: for tests, and for work whose diagnostics are
// handed on later in order.
class CDiagnosticList : public CDiagnosticSink {
public:
    void Report(const CDiagnostic& diagnostic) override { m_diagnostics.push_back(diagnostic); }
    void Progress() override { ++m_nProgressSteps; }

    const std::vector<CDiagnostic>& Get() const { return m_diagnostics; }
    std::size_t ProgressSteps() const { return m_nProgressSteps; }
    // Reports the kept diagnostics to `sink` in their order and forgets them.
    void HandOn(CDiagnosticSink& sink) {
        for (const CDiagnostic& diagnostic : m_diagnostics)
            sink.Report(diagnostic);
        m_diagnostics.clear();
    }

private:
    std::vector<CDiagnostic> m_diagnostics;
    std::size_t m_nProgressSteps = 0;
};
