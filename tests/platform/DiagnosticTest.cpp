// Diagnostics kept in memory, and the text that standard output gets.
#include "platform/Diagnostic.h"
#include "app/Diagnostics.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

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

} // namespace
