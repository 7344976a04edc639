// The damaged inputs of tests/data/damaged, each read as the program reads
// it (the reader that its format test picks), with what it gives; and every
// stored object and library cut short at every byte.
#include "objfile/FormatProbe.h"
#include "tests/objfile/ReaderFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class DamagedTest : public ReaderFixture {
protected:
    static fs::path Damaged(const std::string& name) {
        return fs::path(ORDSMITH_TEST_DATA) / "damaged" / name;
    }

    // The format tests in the program's order.
    static SourceFormat FormatOf(const std::string& path, const CRunRules& rules = {}) {
        return TestFormats(ReadLeadingBytes(path, LeadingByteCount), rules);
    }

    // Every object and library of tests/data, the damaged ones included.
    static std::vector<fs::path> StoredInputs() {
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::recursive_directory_iterator(ORDSMITH_TEST_DATA)) {
            const fs::path& path = entry.path();
            if (entry.is_regular_file() &&
                (path.extension() == ".obj" || path.extension() == ".lib"))
                inputs.push_back(path);
        }
        std::sort(inputs.begin(), inputs.end());
        return inputs;
    }
};

TEST_F(DamagedTest, EachDamagedInputGivesItsOutcome) {
    struct Case {
        const char* file;
        SourceFormat format;
        bool ok;
        Names names;
        bool formatError;
    };
    const Case cases[] = {
        // The string table's offset is taken in 32 bits, as the object's own
        // offsets are: it wraps to 26, inside the first record, where the
        // long name's bytes are a NUL. The walk then meets the end.
        {"coff-symbol-count-wraps-32-bits.obj", SourceFormat::CoffObject, false, {""}, true},
        // The name's position is not taken in 32 bits: it lies past the end.
        {"coff-name-offset-wraps-32-bits.obj", SourceFormat::CoffObject, false, {"_first"}, true},
        // The auxiliary-record count is never used to step over records.
        {"coff-aux-records-past-end.obj",
         SourceFormat::CoffObject,
         true,
         {"_first", "_second"},
         false},
        {"coff-header-cut.obj", SourceFormat::CoffObject, false, {}, true},
        {"omf-publics-length-1.obj", SourceFormat::RoffObject, true, {"_after"}, false},
        {"omf-header-length-0.obj", SourceFormat::RoffObject, true, {"_main"}, false},
        {"omf-no-module-end.obj", SourceFormat::RoffObject, false, {"_main"}, true},
        {"omf-library-page-size-3.lib", SourceFormat::RoffObject, true, {"_lib"}, false},
        // A record over the limit ends the reading without a message.
        {"omf-library-header-65535.lib", SourceFormat::RoffObject, false, {}, false},
        {"omf-library-no-end.lib", SourceFormat::RoffObject, false, {"_lib"}, true},
        {"lib-member-size-not-a-number.lib", SourceFormat::CoffArchive, true, {}, false},
        {"lib-member-cut.lib", SourceFormat::CoffArchive, false, {}, true},
        {"lib-header-cut.lib", SourceFormat::CoffArchive, true, {"_member"}, false},
        {"lib-linker-member-cut.lib", SourceFormat::CoffArchive, true, {}, false},
        {"lib-long-names-cut.lib", SourceFormat::CoffArchive, true, {}, false},
        {"lib-header-without-end.lib", SourceFormat::CoffArchive, true, {"_member"}, false},
        {"lib-cut-between-members.lib", SourceFormat::CoffArchive, true, {"_member"}, false},
    };
    for (const Case& c : cases) {
        const std::string path = Damaged(c.file).string();
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_EQ(FormatOf(path), c.format) << c.file;
        const ReadOutcome outcome = ReadAsTheProgramDoes(ReadText(path));
        EXPECT_EQ(outcome.m_bOk, c.ok) << c.file;
        EXPECT_EQ(outcome.m_names, c.names) << c.file;
        EXPECT_EQ(outcome.m_strOutput, c.formatError ? FormatError(ShownName) : "") << c.file;
    }
}

constexpr CRunRules Today{true, false};
constexpr CRunRules Win64{true, true};

// What a cut prints beyond error 10 (or 5) is at most the file's one
// passed-over warning of today's rules.
bool AtMostOneWarning(std::string output) {
    if (output.starts_with(FormatError("INPUT.OBJ")) || output.starts_with(ChecksumError))
        output = output.substr(output.find("\n\n") + 2);
    return output.empty() || (output.starts_with("Warning w410") && CountOf(output, "\n\n") == 1);
}

// A cut keeps what was read before it: the names are the first ones of the
// whole file's, and at most one diagnostic is printed; under today's rules
// (/N, or /Win64 for the 64-bit fixtures) at most error 10 and the file's
// one passed-over warning.
TEST_F(DamagedTest, EveryStoredInputCutAtEveryByte) {
    const std::vector<fs::path> inputs = StoredInputs();
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        const std::string bytes = ReadText(input);
        const Names whole = ReadAsTheProgramDoes(bytes).m_names;
        // Today's rules of the target whose objects the file holds, so that
        // the symbol tables of both are cut (one set of rules each, to keep
        // the run short under an emulator).
        const CRunRules rules = input.parent_path().filename() == "coff64" ? Win64 : Today;
        const Names wholeToday = ReadAsTheProgramDoes(bytes, rules).m_names;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const std::string cut = bytes.substr(0, length);
            const ReadOutcome outcome = ReadAsTheProgramDoes(cut);
            ASSERT_LE(outcome.m_names.size(), whole.size()) << input << " cut at " << length;
            EXPECT_TRUE(std::equal(outcome.m_names.begin(), outcome.m_names.end(), whole.begin()))
                << input << " cut at " << length;
            EXPECT_TRUE(outcome.m_strOutput.empty() ||
                        outcome.m_strOutput == FormatError(ShownName) ||
                        outcome.m_strOutput == ChecksumError)
                << input << " cut at " << length << ": " << outcome.m_strOutput;
            const ReadOutcome today = ReadAsTheProgramDoes(cut, rules);
            ASSERT_LE(today.m_names.size(), wholeToday.size()) << input << " cut at " << length;
            EXPECT_TRUE(std::equal(today.m_names.begin(), today.m_names.end(), wholeToday.begin()))
                << input << " cut at " << length;
            EXPECT_TRUE(AtMostOneWarning(today.m_strOutput))
                << input << " cut at " << length << ": " << today.m_strOutput;
        }
    }
}

// The passed-over warning of the file read, by PassedOverKind.
std::string PassedText(std::vector<int> counts) {
    return DiagnosticText(CDiagnostic::WithCounts(WarnPassedOver, "INPUT.OBJ", std::move(counts)));
}

TEST_F(DamagedTest, EachDamagedInputGivesItsOutcomeUnderTodaysRules) {
    struct Case {
        const char* file;
        CRunRules rules;
        bool ok;
        Names names;
        std::string output;
    };
    const std::string error = FormatError(ShownName);
    const Case cases[] = {
        {"big-object-header-cut.obj", Today, false, {}, error},
        {"big-object-symbols-past-end.obj", Win64, false, {"first", "second"}, error},
        // 2^32 - 1 section headers: none lies in the file.
        {"big-object-sections-past-end.obj", Win64, true, {"only"}, ""},
        {"big-object-sections-past-end.obj", Today, true, {}, PassedText({0, 0, 1, 0})},
        {"short-import-cut.obj", Today, false, {}, error},
        // The walk ends at the cut member, and the warning counts what it
        // passed over before.
        {"lib-today-mixed.lib", Today, false, {"_member"}, error + PassedText({1, 1, 0, 0})},
        {"lib-today-mixed.lib", Win64, false, {}, error + PassedText({1, 1, 1, 0})},
        // The old damage reads as before.
        {"coff-header-cut.obj", Today, false, {}, error},
        {"lib-member-cut.lib", Today, false, {}, error},
        // A library that does not end after a whole member is damaged.
        {"lib-header-cut.lib", Today, false, {"_member"}, error},
        {"lib-linker-member-cut.lib", Today, false, {}, error},
        {"lib-long-names-cut.lib", Today, false, {}, error},
        {"lib-header-without-end.lib", Today, false, {"_member"}, error},
        {"lib-cut-between-members.lib", Today, false, {"_member"}, error},
        {"lib-member-size-not-a-number.lib", Today, false, {}, error},
    };
    for (const Case& c : cases) {
        const std::string path = Damaged(c.file).string();
        const std::string what = std::string(c.file) + (c.rules.m_bWin64 ? " /Win64" : " /N");
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_NE(FormatOf(path, c.rules), SourceFormat::None) << what;
        const ReadOutcome outcome = ReadAsTheProgramDoes(ReadText(path), c.rules);
        EXPECT_EQ(outcome.m_bOk, c.ok) << what;
        EXPECT_EQ(outcome.m_names, c.names) << what;
        EXPECT_EQ(outcome.m_strOutput, c.output) << what;
    }
}

} // namespace
