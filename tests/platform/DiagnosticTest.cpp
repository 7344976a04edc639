// Diagnostics kept in memory, and the text that standard output gets.
#include "platform/Diagnostic.h"
#include "app/Diagnostics.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks diagnostics as values and as text. A CDiagnosticList collects them in the order reported
// and can hand them on to another list, which leaves the first one empty and keeps the order.
// DiagnosticText then turns a diagnostic into its printed message, with a prefix and four-digit
// number from the code and wording that depends on the arguments. The remaining checks cover what
// a code alone decides: whether it is an error, fails the run or loses a source.
TEST(DiagnosticList, KeepsAndHandsOnInOrder) {
    CDiagnosticList first, second;
    first.Report(CDiagnostic::WithText(ErrFormat, "A.OBJ"));
    first.Report(CDiagnostic::Plain(ErrChecksum));
    first.HandOn(second);
    second.Report(CDiagnostic::WithLetter(WarnDuplicateOption, 'V'));
    EXPECT_TRUE(first.Get().empty());
    EXPECT_EQ(second.Get(), (std::vector<CDiagnostic>{
                                CDiagnostic::WithText(ErrFormat, "A.OBJ"),
                                CDiagnostic::Plain(ErrChecksum),
                                CDiagnostic::WithLetter(WarnDuplicateOption, 'V'),
                            }));
}

TEST(DiagnosticText, EveryKindOfArgument) {
    EXPECT_EQ(DiagnosticText(CDiagnostic::Plain(ErrNoSources)),
              "Error e0004: No source files supplied\n\n");
    EXPECT_EQ(DiagnosticText(CDiagnostic::WithText(WarnSourceFile, "X.OBJ")),
              "Warning w4097: Could not open source file 'X.OBJ'\n\n");
    EXPECT_EQ(DiagnosticText(CDiagnostic::WithLetter(ErrOption, 'q')),
              "Error e0008: Unrecognized option in command line: -q\n\n");
    EXPECT_EQ(DiagnosticText(CDiagnostic::WithNumber(ErrNameTooLong, 127, "_n")),
              "Error e4096: Exported name greater than 127 characters\n_n\n\n");
}

// What each code means for the message, the exit status and the output
// file: the last error and the first warning on both sides of the boundary.
TEST(DiagnosticCodes, ErrorsFailuresAndLostSources) {
    // The three answers are independent of each other. WarnSourceFile is a warning, yet it fails
    // the run and loses a source; ErrNameTooLong is an error that fails the run but loses none.
    // The boundary lies between these two codes, 4096 and 4097.
    struct Case {
        int code;
        bool error;
        bool fails;
        bool loses;
    } cases[] = {
        {ErrInputFile, true, true, true},          {ErrOutputFile, true, true, false},
        {ErrChecksum, true, true, true},           {ErrFormat, true, true, true},
        {ErrOutputKept, true, true, false},        {ErrNoOrdinalLeft, true, true, false},
        {ErrNothingRead, true, true, true},        {ErrNameTooLong, true, true, false},
        {WarnSourceFile, false, true, true},       {WarnHeaderFile, false, false, false},
        {WarnFormatMismatch, false, false, false}, {WarnPassedOver, false, false, false},
        {WarnUnwritableName, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsError(c.code), c.error) << c.code;
        // Plain gives no arguments even to codes whose message takes some, so only the prefix is
        // compared.
        EXPECT_EQ(DiagnosticText(CDiagnostic::Plain(c.code)).starts_with("Error e"), c.error)
            << c.code;
        EXPECT_EQ(FailsRun(c.code), c.fails) << c.code;
        EXPECT_EQ(LosesSource(c.code), c.loses) << c.code;
    }
}

TEST(DiagnosticText, NamesShowTheirBytesEscaped) {
    // Blanks, control bytes, 0x7F and the backslash become \x and two uppercase hex digits; 0xE9
    // and quotes stay as they are. Escaping the backslash keeps names apart: a literal \x41 shows
    // as \x5Cx41 and cannot be read as an escaped byte.
    struct Case {
        std::string name;
        const char* shown;
    } cases[] = {
        {"", "''"},
        {"has blank@@", "'has\\x20blank@@'"},
        {"tab\tx\x01\x1F\x7F", "'tab\\x09x\\x01\\x1F\\x7F'"},
        {"back\\x41", "'back\\x5Cx41'"},
        {"caf\xE9;=\"'", "'caf\xE9;=\"''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiagnosticText(CDiagnostic::WithName(WarnUnwritableName, "A.OBJ", c.name)),
                  std::string("Warning w4113: Passed over in 'A.OBJ': a name no .DEF file can "
                              "hold: ") +
                      c.shown + "\n\n");
}

TEST(DiagnosticText, PassedOverCountsEachKindAboveZero) {
    // Kinds with a count of zero are left out, and the wording follows each count: 1 gives
    // "object, which has", 3 gives "objects, which have". The code picks the opening, so five
    // import members read differently under WarnImportLibrary.
    struct Case {
        int code;
        std::vector<int> counts;
        const char* text;
    } cases[] = {
        {WarnPassedOver,
         {0, 1, 0, 0},
         "Warning w4102: Passed over in 'A.LIB': 1 LLVM bitcode object compiled for link-time "
         "optimisation, which has no COFF symbol table to read\n\n"},
        {WarnPassedOver,
         {2, 3, 4, 5},
         "Warning w4102: Passed over in 'A.LIB': 2 import members, 3 LLVM bitcode objects "
         "compiled for link-time optimisation, which have no COFF symbol table to read, 4 "
         "objects of another machine, 5 anonymous objects, which have no COFF symbol table to "
         "read\n\n"},
        {WarnPassedOver,
         {0, 0, 1, 0},
         "Warning w4102: Passed over in 'A.LIB': 1 object of another machine\n\n"},
        {WarnPassedOver,
         {0, 0, 0, 1},
         "Warning w4102: Passed over in 'A.LIB': 1 anonymous object, which has no COFF symbol "
         "table to read\n\n"},
        {WarnImportLibrary,
         {5, 0, 0, 0},
         "Warning w4103: Passed over import library 'A.LIB': 5 import members\n\n"},
        {WarnImportLibrary,
         {1, 0, 0, 0},
         "Warning w4103: Passed over import library 'A.LIB': 1 import member\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiagnosticText(CDiagnostic::WithCounts(c.code, "A.LIB", c.counts)), c.text);
}

} // namespace
