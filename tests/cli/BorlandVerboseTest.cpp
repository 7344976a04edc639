// /V over OMF objects whose publics are Borland-scheme names: every comment
// line holds the declaration the name decodes to, as far as it decodes.
#include "CliHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(BorlandVerbose, CommentsOfBorlandSchemeNames) {
    // borland.obj comes from the assembler's own object output, templates.obj
    // (names with "%") from records written byte by byte; see make.sh there.
    const std::filesystem::path folder = TestDataDir() / "borland";
    const CliRun run =
        RunProgram(Program::Ordsmt32, {"/B", "/V", "borland.obj", "templates.obj"}, folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, ReadExpectedText(folder / "verbose.expected"));
}

} // namespace
